/*
 * Builds a small playable world without a database file and gives tests short ways to run programs
 * in it and read the result. The constructor writes the messages to a text file in a temporary
 * directory, opens it, sizes the world's tables and only then fills them with made-up records and
 * message pointers. Afterwards programs act on the same world and console, so state carries over
 * from run to run until the testbed is destroyed.
 */
#include "TokenTestbed.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "support/RuntimeFailure.h"

namespace quorvan::testing {
namespace {

// Four leading bytes and a 28-character name make 32 bytes. The name is padded with blanks, as in
// "OBJECT 2".
Bytes objectRecord(const TestObject& object, int number) {
    Bytes record;
    record += toChar(object.location);
    record += toChar(object.home);
    record += toChar(object.weight);
    record += '\0';
    Bytes name = "OBJECT " + std::to_string(number);
    name.resize(28, ' ');
    return record + name;
}

// Rooms are 32 bytes too, here with six leading zero bytes and 26 characters of name.
Bytes roomRecord(int number) {
    Bytes record(6, '\0');
    Bytes name = "ROOM " + std::to_string(number);
    name.resize(26, ' ');
    return record + name;
}

// Records 1 and 2 are the text file's own; each message gets whole records
// from record 3 on, blank-padded.
std::vector<Int16> writeMessages(const std::filesystem::path& file,
                                 const std::vector<std::string>& messages) {
    Bytes bytes(64, '\0');
    std::vector<Int16> pointers;
    for (const std::string& message : messages) {
        // Rounds up to whole 32-byte records: 33 characters take two. An empty message still gets
        // one blank record.
        const std::size_t records = std::max<std::size_t>(1, (message.size() + 31) / 32);
        const auto first = static_cast<int>(bytes.size() / 32) + 1;
        Bytes padded = message;
        padded.resize(records * 32, ' ');
        bytes += padded;
        // A pointer packs the first record times 8 plus the record count less one. A 70-character
        // message at record 3 takes three records and gives 3 * 8 + 2 = 26. The count has three
        // bits, so a message may take at most 8 records, or 256 characters.
        pointers.push_back(static_cast<Int16>(first * 8 + static_cast<int>(records) - 1));
    }
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the constructor opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    return pointers;
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvan-tokens-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so afterwards pattern holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code error;
    // The overload with an error code reports a failed removal there, so it does not throw out of
    // the destructor.
    std::filesystem::remove_all(path_, error);
}

// The runner is declared last in the class, so the directory, world, console and command it is
// given are already built.
TokenTestbed::TokenTestbed(const TestbedSetup& setup)
    : runner(world, console, command, directory.path()) {
    const auto textFile = directory.path() / "TEST.REF";
    const std::vector<Int16> pointers = writeMessages(textFile, setup.messages);
    world.textFile = TextFile::open(textFile);

    DatabaseHeader header;
    // The end numbers are one past the last entry: four objects give 5, where the END_MARK record
    // is stored below.
    header.objectEnd = static_cast<std::uint8_t>(setup.objects.size() + 1);
    header.roomEnd = static_cast<std::uint8_t>(setup.rooms + 1);
    header.messageCount = static_cast<std::uint8_t>(pointers.size());
    world.sizeTables(header);
    for (std::size_t i = 0; i < setup.objects.size(); ++i) {
        world.storeObject(static_cast<int>(i + 1), objectRecord(setup.objects[i], static_cast<int>(i + 1)));
    }
    world.storeObject(header.objectEnd, Bytes(1, toChar(END_MARK)));
    for (int r = 1; r <= setup.rooms; ++r) world.storeRoom(r, roomRecord(r));
    world.storeRoom(header.roomEnd, Bytes(1, toChar(END_MARK)));
    for (std::size_t m = 0; m < pointers.size(); ++m) {
        // Message 1 sits one position after the base, hence the + 1 on the 0-based index.
        world.textPointers()[static_cast<std::size_t>(world.messageTextBase()) + m + 1] = pointers[m];
    }

    world.currentRoom = setup.currentRoom;
    for (std::size_t i = 0; i < setup.objects.size(); ++i) {
        // Keeps the load in step with the objects placed as carried; by default that is object 3
        // with weight 5.
        if (setup.objects[i].location == CARRIED) {
            world.load = add16(world.load, setup.objects[i].weight);
        }
    }
    console.setWidth(80);
}

// Changes a copy of the entry and stores it back. A position beyond the entry throws from at().
void TokenTestbed::setObjectByte(int n, std::size_t at, std::uint8_t value) {
    Bytes entry = world.objectEntry(n);
    entry.at(at) = toChar(value);
    world.storeObject(n, entry);
}

void TokenTestbed::shortenObject(int n, std::size_t length) {
    Bytes entry = world.objectEntry(n);
    entry.resize(length);
    world.storeObject(n, entry);
}

// Only RuntimeFailure becomes a number; whatever the program did before failing stays in the world
// and on the screen.
std::optional<int> TokenTestbed::failureOf(const Bytes& bytes) {
    try {
        runner.run(bytes);
    } catch (const RuntimeFailure& failure) {
        return failure.number();
    }
    return std::nullopt;
}

std::string TokenTestbed::row(int r) const {
    std::string bytes = console.screen().rowBytes(r);
    // In a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return bytes;
}

std::string TokenTestbed::text() const {
    // Only blank rows at the bottom are dropped; one between texts stays as an empty piece, as in
    // "One||Two". A blank screen gives "".
    int last = 24;
    while (last > 0 && row(last).empty()) --last;
    std::string joined;
    for (int r = 1; r <= last; ++r) {
        if (r > 1) joined += '|';
        joined += row(r);
    }
    return joined;
}

}  // namespace quorvan::testing
