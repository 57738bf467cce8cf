// The numbers of the names a source declares.
#include <map>
#include <set>

#include "build/Parts.h"

namespace quorvan::qdb::parts {
namespace {

// Numbers the name, or reports it as declared twice with where the first stands.
template <typename Decl>
void declare(BuildState& s, std::map<std::string, int>& names, const Decl& decl, const char* kind, int n) {
    // All kinds share the one map of declared places, so the kind is part of the key: a room and
    // an object may both be named lamp.
    const std::string key = std::string(kind) + " " + decl.name;
    if (names.emplace(decl.name, n).second) {
        s.symbols.declared.emplace(key, decl.position());
        return;
    }
    s.d.error(decl.position(), std::string("a ") + kind + " named " + quoted(decl.name) + " is already declared");
    const auto first = s.symbols.declared.find(key);
    // A name can be taken without a declaration: moves is put among the counters directly, so a
    // second one gets the fault but no note.
    if (first != s.symbols.declared.end()) s.d.note(first->second, std::string("the first ") + kind + " " + quoted(decl.name) + " is here");
}

// Puts the declarations at index number - 1. Without use26, the 26th declaration finds 25 entries
// in the list, so a null goes in first and the declaration gets number 27. With 25 declarations or
// fewer there is no null, and the list never ends in one.
template <typename Decl>
std::vector<const Decl*> positions(const std::vector<Decl>& decls, bool use26) {
    std::vector<const Decl*> list;
    for (const Decl& decl : decls) {
        if (!use26 && list.size() + 1 == FILLER_NUMBER) list.push_back(nullptr);
        list.push_back(&decl);
    }
    return list;
}

template <typename Decl>
void number(BuildState& s, const std::vector<const Decl*>& list, std::map<std::string, int>& names, const char* kind,
            int max) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Decl* decl = list[i];
        if (!decl) continue;
        const int n = static_cast<int>(i) + 1;
        // One fault stands for all entries past the limit; the names after it get no number.
        if (n > max) {
            s.d.error(decl->position(), std::string("more than ") + std::to_string(max) + " " + kind +
                                      "s (counting the unused number 26): the tables hold no more");
            return;
        }
        declare(s, names, *decl, kind, n);
    }
}

// Works in two passes, the given numbers first, so that an unnumbered entry cannot take a number
// that a later one asks for. For the counters a, b with number 1, and c, the first pass gives b 1;
// the second finds 0 and 1 used and gives a 2 and c 3.
void numberList(BuildState& s, const std::vector<NumberedName>& list, std::map<std::string, int>& names,
                const char* kind) {
    std::set<int> used;
    // Numbers handed out before count as taken: for counters this is the 0 of moves.
    for (const auto& [name, n] : names) used.insert(n);
    for (const NumberedName& entry : list) {
        if (!entry.number) continue;
        if (!isByte(*entry.number)) {
            s.d.error(entry.position(), std::string("a ") + kind + " number lies in 0..255");
        } else if (!used.insert(*entry.number).second) {
            s.d.error(entry.position(), std::string(kind) + " number " + std::to_string(*entry.number) + " is already taken");
        } else {
            declare(s, names, entry, kind, *entry.number);
        }
    }
    int next = 1;
    for (const NumberedName& entry : list) {
        // Only this automatic numbering passes over the filler number; a number given in the
        // source may be 26.
        if (entry.number) continue;
        while (next == FILLER_NUMBER || used.count(next)) ++next;
        if (!isByte(next)) {
            s.d.error(entry.position(), std::string("more than 255 ") + kind + "s");
            return;
        }
        declare(s, names, entry, kind, next);
        used.insert(next);
    }
}

}  // namespace

void numberEntries(BuildState& s) {
    const Adventure& a = s.a;
    Symbols& symbols = s.symbols;
    s.rooms = positions(a.rooms, a.use26Rooms);
    s.objects = positions(a.objects, a.use26Objects);
    s.messages = positions(a.messages, a.use26Messages);
    number(s, s.rooms, symbols.rooms, "room", MAX_REAL_ENTRIES);
    number(s, s.objects, symbols.objects, "object", MAX_REAL_ENTRIES);
    number(s, s.messages, symbols.messages, "message", MAX_MESSAGES);
    for (const RoomDecl& room : a.rooms) {
        if (room.name == "carried" || room.name == "nowhere") {
            s.d.error(room.position(), "a room cannot be named " + quoted(room.name) + ": the word stands for a location");
        }
    }
    // The counts take in the filler: 26 declared rooms without use26 make a roomCount of 27.
    symbols.roomCount = static_cast<int>(s.rooms.size());
    symbols.objectCount = static_cast<int>(s.objects.size());
    symbols.messageCount = static_cast<int>(s.messages.size());
    // The filler is added only together with a declaration after it, so a list that reaches 26
    // with the option off has its null at number 26.
    symbols.roomFiller = !a.use26Rooms && s.rooms.size() >= FILLER_NUMBER;
    symbols.objectFiller = !a.use26Objects && s.objects.size() >= FILLER_NUMBER;
    symbols.messageFiller = !a.use26Messages && s.messages.size() >= FILLER_NUMBER;
}

void numberCountersAndFlags(BuildState& s) {
    s.symbols.counters.emplace("moves", 0);
    numberList(s, s.a.counters, s.symbols.counters, "counter");
    numberList(s, s.a.flags, s.symbols.flags, "flag");
}

}  // namespace quorvan::qdb::parts
