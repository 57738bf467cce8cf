/*
 * Turns a described adventure into the bytes of its two files. build() lays the texts out in the
 * second file first, because the first file lists the pointers that this layout yields. It then
 * appends the sections of the first file in a fixed order, and last fills in the header kept free
 * at the front of the second. Overrides let the header disagree with what was really written.
 */
#include "support/DatabaseFixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace quorvan::testing {
namespace {

// Gives exactly size bytes: a shorter text is filled at its end, a longer one loses its tail
// without an error.
std::string padded(std::string text, std::size_t size, char fill) {
    text.resize(std::max(text.size(), size), fill);
    text.resize(size);
    return text;
}

// Eight chunks of 25 ten-byte slots, each chunk closed by five blanks, so 255 bytes a chunk: word
// 26 starts at byte 255, not 250. The leading blank leaves nine characters for a word, and words
// after the 200th are dropped.
std::string wordTable(const std::vector<std::string>& words) {
    std::string table;
    for (int chunk = 0; chunk < 8; ++chunk) {
        std::string bytes;
        for (int slot = 0; slot < 25; ++slot) {
            const std::size_t index = static_cast<std::size_t>(chunk * 25 + slot);
            const std::string word = index < words.size() ? words[index] : "";
            bytes += padded(" " + word, 10, ' ');
        }
        bytes += "     ";
        table += bytes;
    }
    return table;
}

// Byte n - 1 holds the value for word n, raised by 32, so the blank of an unmapped word reads as 0
// and value 1 is stored as 33. A word outside 1 to 255 makes at() throw.
std::string wordMap(const std::map<int, int>& entries) {
    std::string map(255, ' ');
    for (const auto& [word, value] : entries) {
        map.at(static_cast<std::size_t>(word - 1)) = static_cast<char>(value + 32);
    }
    return map;
}

// Lays texts out in the text file from record 3 on.
class TextLayout {
public:
    TextLayout() {
        ref_ = padded("QUORVAN TEST FIXTURE", 32, ' ');
        ref_ += std::string(32, '\0');  // the header, filled in later
    }
    int add(const std::string& text, char fill) {
        if (text.empty()) return 0;
        const std::size_t records = (text.size() + 31) / 32;
        if (records > 8) throw std::invalid_argument("fixture text longer than eight records");
        // Records count from 1: with only the two opening records present, 64 / 32 + 1 gives 3.
        const int first = static_cast<int>(ref_.size() / 32) + 1;
        ref_ += padded(text, records * 32, fill);
        return textPointer(first, text.size());
    }
    std::string& bytes() { return ref_; }

private:
    std::string ref_;
};

}  // namespace

// Packs the first record and the record count less one into one number: 40 bytes at record 3 take
// two records, giving 3 * 8 + 1 = 25. The count must stay within 8 or it would spill into the
// record number.
int textPointer(int firstRecord, std::size_t textLength) {
    const int records = static_cast<int>(std::max<std::size_t>(1, (textLength + 31) / 32));
    return firstRecord * 8 + records - 1;
}

DatabaseFixture::Files DatabaseFixture::build() const {
    TextLayout layout;
    std::vector<int> pointers;
    for (const auto& object : objects) pointers.push_back(layout.add(object.text, ' '));
    pointers.push_back(0);  // the object end mark's pointer
    for (const auto& room : rooms) pointers.push_back(layout.add(room.text, ' '));
    pointers.push_back(0);  // the room end mark's pointer
    for (const auto& message : messages) pointers.push_back(layout.add(message, ' '));

    int highestVerb = static_cast<int>(verbs.size());
    for (const auto& [key, program] : programs) highestVerb = std::max(highestVerb, key.first);
    // Verb numbers start at 1 but rows at 0, hence the extra row: with three verbs and ten nouns
    // there are 40 entries, and verb 2 with noun 3 is entry 23.
    const int entryCount = actionEntryCountOverride.value_or((highestVerb + 1) * nounsPerVerb);
    std::vector<int> entries(static_cast<std::size_t>(std::max(entryCount, 0)), 0);
    for (const auto& [key, program] : programs) {
        const int position = key.first * nounsPerVerb + key.second;
        // Programs that fall outside an overridden count are left out, text and all, so the table
        // never grows past the count in the header.
        if (position >= 1 && position <= entryCount) {
            entries[static_cast<std::size_t>(position - 1)] = layout.add(program, '\0');
        }
    }

    std::string dat = introduction;
    dat += wordTable(verbs);
    dat += wordMap(verbSynonyms);
    dat += wordTable(nouns);
    dat += wordMap(nounObjects);
    for (const auto& object : objects) {
        dat += static_cast<char>(object.location);
        dat += static_cast<char>(object.home);
        dat += static_cast<char>(object.weight);
        dat += static_cast<char>(object.points);
        dat += padded(object.name, 28, ' ');
    }
    // As long as one object record (4 + 28 bytes); the room mark below likewise matches 6 + 26.
    dat += std::string(32, '\xFF');
    dat += static_cast<char>(startRoom);
    for (const auto& room : rooms) {
        for (auto exit : room.exits) dat += static_cast<char>(exit);
        dat += padded(room.name, 26, ' ');
    }
    dat += std::string(32, '\xFF');
    for (const auto& action : autoActions) dat += action;
    dat += '\xFF';
    for (int pointer : pointers) dat += std::to_string(pointer) + "\r\n";
    for (int pointer : entries) dat += std::to_string(pointer) + "\r\n";

    std::string& ref = layout.bytes();
    // The end values are one past the last object, room or auto action, while messages are a plain
    // count.
    const int objectEnd = objectEndOverride.value_or(static_cast<int>(objects.size()) + 1);
    const int roomEnd = roomEndOverride.value_or(static_cast<int>(rooms.size()) + 1);
    const int messageCount = messageCountOverride.value_or(static_cast<int>(messages.size()));
    const int autoActionEnd = autoActionEndOverride.value_or(static_cast<int>(autoActions.size()) + 1);
    ref[32] = 0;
    ref[33] = static_cast<char>(nounsPerVerb);
    ref[34] = static_cast<char>(objectEnd);
    ref[35] = static_cast<char>(roomEnd);
    ref[36] = static_cast<char>(messageCount);
    ref[37] = static_cast<char>(autoActionEnd);
    ref[38] = 0;
    ref[39] = 0;
    // High byte first: 300 entries are written as 1 and 44.
    ref[40] = static_cast<char>((entryCount >> 8) & 0xFF);
    ref[41] = static_cast<char>(entryCount & 0xFF);
    return Files{dat, ref};
}

// Binary mode keeps the line ends and raw bytes as built; dir must already exist.
void DatabaseFixture::writeTo(const std::filesystem::path& dir, const std::string& name) const {
    const Files files = build();
    std::ofstream(dir / (name + ".DAT"), std::ios::binary) << files.dat;
    std::ofstream(dir / (name + ".REF"), std::ios::binary) << files.ref;
}

}  // namespace quorvan::testing
