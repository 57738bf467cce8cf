/*
 * Turns a reference from a source into the one byte that stands for it, or reports an error at the
 * reference's position and gives nothing. Control enters through resolve, which picks by the
 * argument kind: a raw value goes to raw, a name is looked up in the map of its kind, and a number
 * is checked against a count or a fixed range. The maps, counts and filler flags must be filled
 * before the first call, since a lookup sees just what has been entered by then.
 */
#include "build/Symbols.h"

#include "common/Suggestions.h"
#include "database/FileFormat.h"

namespace quorvan::qdb {

// Each half falls back by itself: a verb 7 without a known word and a noun LAMP give "verb 7
// LAMP".
std::string Symbols::programName(int verb, int noun) const {
    const auto v = verbWords.find(verb);
    const std::string verbName = v != verbWords.end() ? v->second : "verb " + std::to_string(verb);
    if (noun == 1) return verbName;  // column 1: the command without a noun
    const auto n = nounWords.find(noun);
    return verbName + " " + (n != nounWords.end() ? n->second : "noun " + std::to_string(noun));
}

// Searches declared by its "KIND NAME" keys, so 'oil' wanted as a flag is found under "counter
// oil". True means the error is already reported and the caller must not add another; the order of
// kinds decides which one is told.
bool Symbols::otherKind(const Ref& ref, const char* kind) {
    static const char* const kinds[] = {"room", "object", "message", "counter", "flag"};
    for (const char* other : kinds) {
        if (std::string(other) == kind) continue;
        const auto at = declared.find(std::string(other) + " " + ref.name);
        if (at == declared.end()) continue;
        const char* article = std::string(kind) == "object" ? "an " : "a ";
        d.error(ref.position(), "'" + ref.name + "' is " + (std::string(other) == "object" ? "an " : "a ") + other +
                                    ", not " + article + kind);
        d.note(at->second, "the " + std::string(other) + " '" + ref.name + "' is declared here");
        return true;
    }
    return false;
}

// The numbers in the map must fit a byte, as the cast does not check them.
std::optional<std::uint8_t> Symbols::named(const Ref& ref, const std::map<std::string, int>& names, const char* kind) {
    const auto found = names.find(ref.name);
    if (found != names.end()) return static_cast<std::uint8_t>(found->second);
    // Asked before the spelling hint: a name declared under another kind would otherwise bring the
    // advice to declare it.
    if (otherKind(ref, kind)) return std::nullopt;
    std::vector<std::string> known;
    for (const auto& [name, number] : names) known.push_back(name);
    const std::string hint = didYouMean(ref.name, known);
    d.error(ref.position(), std::string("no ") + kind + " is named '" + ref.name + "'" +
                                (hint.empty() ? " (declare it with '" + std::string(kind) + " " + ref.name + "')" : hint));
    return std::nullopt;
}

std::optional<std::uint8_t> Symbols::numbered(const Ref& ref, int count, bool filler, const char* kind,
                                              const std::string& what) {
    // Numbers are positions from 1, and count includes the filler. With 30 objects and a filler,
    // 25 and 27 pass and 26 is refused; without a filler 26 is a number like the others.
    if (ref.value < 1 || ref.value > count || (filler && ref.value == FILLER_NUMBER)) {
        d.error(ref.position(), what + ": there is no " + kind + " " + std::to_string(ref.value) +
                              (filler && ref.value == FILLER_NUMBER ? " (qdb keeps number 26 free)" : "") +
                              " (write =" + std::to_string(ref.value) + " for the raw byte)");
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(ref.value);
}

// A raw byte as it stands; for an object, room, location or message it must
// name one that exists (as qdb check demands), unless the source is as-found.
std::optional<std::uint8_t> Symbols::raw(const Ref& ref, ArgKind kind, const std::string& what) {
    const int v = ref.value;
    // Stays true for the kinds the switch does not list, so a counter, flag or plain number is
    // never refused here. The filler's number passes too: with 30 objects =26 is taken, though
    // numbered refuses a plain 26.
    bool names = true;
    const char* kindName = "";
    switch (kind) {
        case ArgKind::OBJECT: names = v >= 1 && v <= objectCount; kindName = "object"; break;
        case ArgKind::ROOM: names = v >= 1 && v <= roomCount; kindName = "room"; break;
        case ArgKind::LOCATION: names = v == 0 || v == 255 || (v >= 1 && v <= roomCount); kindName = "location"; break;
        case ArgKind::MESSAGE: names = v >= 1 && v <= messageCount; kindName = "message"; break;
        default: break;
    }
    if (!names && !asFound) {
        d.error(ref.position(), what + ": =" + std::to_string(v) + " names no " + kindName +
                              " (only a source marked as-found keeps such a value, as qdb dump writes it for a "
                              "damaged database)");
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(v);
}

std::optional<std::uint8_t> Symbols::resolve(const Ref& ref, ArgKind kind, const std::string& what) {
    if (ref.kind == Ref::Kind::RAW) return raw(ref, kind, what);
    const bool isName = ref.kind == Ref::Kind::NAME;
    const auto byteNumber = [&](int low, int high) -> std::optional<std::uint8_t> {
        if (ref.value < low || ref.value > high) {
            d.error(ref.position(), what + ": " + std::to_string(ref.value) + " lies outside " + std::to_string(low) + ".." +
                                  std::to_string(high));
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(ref.value);
    };
    switch (kind) {
        case ArgKind::OBJECT:
            return isName ? named(ref, objects, "object") : numbered(ref, objectCount, objectFiller, "object", what);
        case ArgKind::ROOM:
            return isName ? named(ref, rooms, "room") : numbered(ref, roomCount, roomFiller, "room", what);
        case ArgKind::LOCATION:
            // The two reserved words come before the room map, so as a location they never mean a
            // room of that name.
            if (isName && ref.name == "carried") return CARRIED;
            if (isName && ref.name == "nowhere") return std::uint8_t{0};
            // Must come before numbered, which starts at 1 and would refuse 0.
            if (!isName && (ref.value == 0 || ref.value == CARRIED)) return static_cast<std::uint8_t>(ref.value);
            return isName ? named(ref, rooms, "room") : numbered(ref, roomCount, roomFiller, "room", what);
        case ArgKind::MESSAGE:
            return isName ? named(ref, messages, "message")
                          : numbered(ref, messageCount, messageFiller, "message", what);
        case ArgKind::COUNTER:
            return isName ? named(ref, counters, "counter") : byteNumber(0, 255);
        case ArgKind::FLAG:
            return isName ? named(ref, flags, "flag") : byteNumber(0, 255);
        case ArgKind::NUMBER:
        case ArgKind::IGNORED:
            // A name leaves the switch here and meets the error at the end, as these kinds have no
            // names to look up.
            if (isName) break;
            return byteNumber(0, 255);
        case ArgKind::SIGNED:
            if (isName) break;
            // Called for its range check and its error alone; the byte itself comes from
            // signedByteOf. The range is even on both sides, so -127 passes and -128 does not.
            if (!byteNumber(-127, 127)) return std::nullopt;
            return signedByteOf(ref.value);
    }
    d.error(ref.position(), what + " is a number, not the name '" + ref.name + "'");
    return std::nullopt;
}

}  // namespace quorvan::qdb
