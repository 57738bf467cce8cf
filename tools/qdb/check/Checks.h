#pragma once
// The parts of qdb check, in the order it runs them; each adds its faults to
// the context and notes what it finds in use.

#include <string>

#include "check/CheckContext.h"

namespace quorvan::qdb::checks {

// Object records (locations, homes, what the loader's blank removal leaves)
// and room records (exits, the start room).
void objects(CheckContext& c);
void rooms(CheckContext& c);
// Words that can never be matched, and noun map bytes that name no object.
void vocabulary(CheckContext& c);
// A token program; nounZero: why the noun's object may be 0 when it runs, if
// it may.
void program(CheckContext& c, const Bytes& program, const std::string& where, const std::string& nounZero);
void autoActions(CheckContext& c);
// The action table: rows beyond it, nouns beyond nounsPerVerb, and each
// entry's program.
void actionTable(CheckContext& c);
// The texts of every room, object and message in use.
void texts(CheckContext& c);
// Whether the records a pointer names are in the text file, reported when
// not; a program needs only its own bytes there.
bool recordsExist(CheckContext& c, Int16 pointer, const std::string& where, bool program = false);

}  // namespace quorvan::qdb::checks
