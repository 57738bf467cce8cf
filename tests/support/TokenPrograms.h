#pragma once
// Token programs written by name, as an author reads them:
//
//     program({"carried", 4, "print", 3, "end", "else add-score", 2, 0})
//
// A name is looked up in the token table and becomes its token byte; "not "
// or "else " in front of it sets the negation mark. A number is one byte as
// it stands: an argument byte, or a token byte the table has no name for
// (0 ends a program, 59 and up are undefined). Nothing checks that a token
// gets its argument bytes, so that programs cut short can be written too.

#include <cstdint>
#include <initializer_list>

#include "support/Bytes.h"

namespace quorvan::testing {

class ProgramPart {
public:
    // Implicit, so that names and numbers mix inside the braces.
    ProgramPart(const char* name);
    ProgramPart(int byte);
    std::uint8_t byte() const noexcept { return byte_; }

private:
    std::uint8_t byte_;
};

Bytes program(std::initializer_list<ProgramPart> parts);

// The token byte of a name ("lit", "not lit"), as program() writes it.
std::uint8_t tokenByte(const char* name);

}  // namespace quorvan::testing
