#pragma once
// Reads a program's steps one at a time from a cursor: "not" or "else", a
// token name and its arguments, or "byte N". A step with a fault is reported
// and passed over; the steps are handed out as they are read, never kept.

#include "common/Diagnostics.h"
#include "source/Adventure.h"
#include "source/Cursor.h"

namespace quorvan::qdb {

class ProgramReader {
public:
    ProgramReader(Cursor& cursor, Diagnostics& diagnostics) : c_(cursor), d_(diagnostics) {}

    // The next step into step; false at the program's end.
    bool next(ProgramStep& step);

private:
    bool token(ProgramStep& step, const std::string& word, Position wordAt);

    Cursor& c_;
    Diagnostics& d_;
};

}  // namespace quorvan::qdb
