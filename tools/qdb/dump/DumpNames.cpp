/*
 * Turns the numbers of a database into the words a dump writes for them. The constructor makes a
 * name for each room, object and message once, and the reference methods then look numbers up,
 * falling back to the raw form =N. Counters and flags have no names to look up; they are recorded
 * as they are mentioned, so their sets are complete only after everything that refers to them has
 * been written.
 */
#include "dump/DumpNames.h"

#include <cctype>

#include "common/Words.h"
#include "dump/SourceWriter.h"
#include "source/Adventure.h"

namespace quorvan::qdb {
namespace {

constexpr std::size_t FILLER = FILLER_NUMBER;

std::string str(long value) { return std::to_string(value); }
std::string raw(int value) { return std::string("=").append(str(value)); }

// Both the record and the zero text pointer must match; a room that merely has the filler's number
// keeps its name.
bool roomFillerOf(const Image& image) {
    return image.rooms.size() >= FILLER && image.rooms[FILLER - 1] == fillerRoomRecord() &&
           image.roomText(FILLER) == Int16{0};
}

bool objectFillerOf(const Image& image) {
    return image.objects.size() >= FILLER && image.objects[FILLER - 1] == fillerObjectRecord() &&
           image.objectText(FILLER) == Int16{0};
}

bool messageFillerOf(const Image& image) {
    return image.header().messageCount >= FILLER && image.messageText(FILLER) == Int16{0};
}

// The first three words of a message's text, letters only.
std::string firstWords(const Bytes& text) {
    std::string words;
    int count = 0;
    for (std::size_t i = 0; i < text.size() && count < 3; ++i) {
        const bool letter = std::isalpha(static_cast<unsigned char>(text[i])) && static_cast<unsigned char>(text[i]) < 128;
        if (letter) words += text[i];
        // A run of other characters ends a word once, however long it is. An apostrophe ends one
        // too: "It's a lamp" gives "It s a " with its trailing blank.
        if (!letter && !words.empty() && words.back() != ' ') {
            words += ' ';
            ++count;
        }
    }
    return words;
}

Bytes withoutArticle(Bytes name) {
    // The loop goes on after a match, so articles in this order can all be removed: "a the lamp"
    // becomes "lamp".
    for (const char* article : {"a ", "an ", "the ", "some "}) {
        const std::string a = article;
        if (lowerCase(name.substr(0, a.size())) == a) name = name.substr(a.size());
    }
    return name;
}

// The name of entry value (1-based) of names, unless it is the filler.
std::string nameOr(const std::vector<std::string>& names, int value, bool filler) {
    if (value >= 1 && value <= static_cast<int>(names.size()) && !(value == FILLER_NUMBER && filler)) {
        return names[static_cast<std::size_t>(value - 1)];
    }
    return raw(value);
}

}  // namespace

DumpNames::DumpNames(const Image& image) {
    // These are the two words locationRef writes for places that are not rooms, so a room must not
    // be confused with them.
    NameMaker roomNames({"carried", "nowhere"});
    for (std::size_t r = 1; r <= image.rooms.size(); ++r) {
        rooms_.push_back(roomNames.make(roomNameField(image.rooms[r - 1]), "room" + str(static_cast<long>(r))));
    }
    NameMaker objectNames;
    for (std::size_t n = 1; n <= image.objects.size(); ++n) {
        const Bytes name = withoutArticle(withoutTrailingBlanks(objectNameField(image.objects[n - 1])));
        objects_.push_back(objectNames.make(name, "object" + str(static_cast<long>(n))));
    }
    NameMaker messageNames;
    for (std::size_t m = 1; m <= image.header().messageCount; ++m) {
        // A message without a text entry is read through pointer 0, and its number supplies the
        // fallback name, such as message7.
        const Bytes text = textOf(image, image.messageText(m).value_or(0));
        messages_.push_back(messageNames.make(firstWords(text), "message" + str(static_cast<long>(m))));
    }
    // The order is fixed: roomRef, objectRef and messageRef pick their flag by index.
    fillers_ = {roomFillerOf(image), objectFillerOf(image), messageFillerOf(image)};
}

std::string DumpNames::roomRef(int value) const { return nameOr(rooms_, value, fillers_[0]); }

std::string DumpNames::locationRef(int value) const {
    // Both special values are tested before the room lookup, which would otherwise write 0 as
    // "=0".
    if (value == 0) return "nowhere";
    if (value == CARRIED) return "carried";
    return roomRef(value);
}

std::string DumpNames::objectRef(int value) const { return nameOr(objects_, value, fillers_[1]); }
std::string DumpNames::messageRef(int value) const { return nameOr(messages_, value, fillers_[2]); }

std::string DumpNames::counterRef(int value) {
    // Counter 0 has a fixed word and is not noted, so it does not appear among the counters to
    // declare.
    if (value == 0) return "moves";
    counters_.insert(value);
    return "counter" + str(value);
}

std::string DumpNames::flagRef(int value) {
    flags_.insert(value);
    return "flag" + str(value);
}

std::string DumpNames::argument(ArgKind kind, std::uint8_t value) {
    switch (kind) {
        case ArgKind::OBJECT: return objectRef(value);
        case ArgKind::LOCATION: return locationRef(value);
        case ArgKind::ROOM: return roomRef(value);
        case ArgKind::COUNTER: return counterRef(value);
        case ArgKind::FLAG: return flagRef(value);
        case ArgKind::MESSAGE: return messageRef(value);
        case ArgKind::NUMBER: return str(value);
        // Zero is written raw as "=0", while other values go through signedValueOf and are written
        // as plain numbers.
        case ArgKind::SIGNED: return value == 0 ? "=0" : str(signedValueOf(value));
        // An empty result means that there is nothing to write for this argument; other values
        // must be kept raw or they would be lost.
        case ArgKind::IGNORED: return value == IGNORED_DEFAULT ? "" : raw(value);
    }
    return raw(value);
}

}  // namespace quorvan::qdb
