#pragma once
// The parts of a build, in the order buildImage runs them. Each reports its
// faults and goes on, so that one run names every fault of a source.

#include <optional>
#include <string_view>
#include <vector>

#include "build/BuildState.h"

namespace quorvan::qdb::parts {

// Rooms, objects and messages numbered in their order (26 left free unless
// use-26 says otherwise); counters and flags numbered as given, or from 1.
void numberEntries(BuildState& s);
void numberCountersAndFlags(BuildState& s);
// The word tables and maps, as laid out from the verbs and nouns or given raw.
void vocabulary(BuildState& s);
// The object and room records, and the start room.
void objects(BuildState& s);
void rooms(BuildState& s);
void autoActions(BuildState& s);

// An entry of the action table as the actions declare it: a program, a text,
// a raw pointer, or nothing (line 0).
struct Entry {
    std::optional<int> rawPointer;
    Bytes program;
    std::optional<Bytes> text;  // stored as a text, not a program
    int line = 0;
    int column = 1;
    const ProgramSource* source = nullptr;  // a program's, for the warnings' places
    Position position() const noexcept { return {line, column}; }
};
struct ActionTable {
    std::vector<Entry> entries;
    int nounsPerVerb = 1;
};
ActionTable actionTable(BuildState& s);

void introduction(BuildState& s);
// The text file: the signature, the header record, then every text, each
// placed once; and the pointer list that names them.
void texts(BuildState& s, const std::vector<Entry>& entries);

// The warnings of the built database at their places in the source.
void warnings(BuildState& s, const std::vector<Entry>& entries, std::string_view source);

}  // namespace quorvan::qdb::parts
