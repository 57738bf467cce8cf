#pragma once
// The numbers qdb gave to the names of a source, and the resolution of a
// reference of some argument kind into the byte that stands for it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "source/Adventure.h"

namespace quorvan::qdb {

struct Symbols {
    explicit Symbols(Diagnostics& diagnostics) : d(diagnostics) {}

    std::map<std::string, int> rooms, objects, messages, counters, flags;
    std::map<std::string, int> verbs;               // word -> verb number
    std::map<std::string, std::vector<int>> nouns;  // word -> the noun columns of its declaration
    int roomCount = 0;  // positions, the filler included
    int objectCount = 0;
    int messageCount = 0;
    bool roomFiller = false;
    bool objectFiller = false;
    bool messageFiller = false;
    bool asFound = false;  // raw values may name nothing
    // Where each name was declared, by "KIND NAME" ("room hall", "verb GET").
    std::map<std::string, Position> declared;
    // The first word of each verb number and of each noun column: how
    // messages name a program.
    std::map<int, std::string> verbWords, nounWords;

    // A program by its words: "LOOK LAMP", or the numbers where no word is known.
    std::string programName(int verb, int noun) const;

    // The byte for ref as an argument of kind; reports and gives nothing when
    // the name is undefined or the number names nothing of that kind.
    std::optional<std::uint8_t> resolve(const Ref& ref, ArgKind kind, const std::string& what);

private:
    std::optional<std::uint8_t> raw(const Ref& ref, ArgKind kind, const std::string& what);
    std::optional<std::uint8_t> named(const Ref& ref, const std::map<std::string, int>& names, const char* kind);
    // "'oil' is a counter, not a flag" where the name is of another kind.
    bool otherKind(const Ref& ref, const char* kind);
    std::optional<std::uint8_t> numbered(const Ref& ref, int count, bool filler, const char* kind,
                                         const std::string& what);
    Diagnostics& d;
};

}  // namespace quorvan::qdb
