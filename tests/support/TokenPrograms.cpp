/*
 * Builds the byte strings of test programs: each braced item becomes a ProgramPart, whose
 * constructor turns a name or a number into one byte, and program() joins these bytes in order. A
 * bad name or number throws while the list is being built.
 */
#include "TokenPrograms.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "tokens/TokenTable.h"

namespace quorvan::testing {

std::uint8_t tokenByte(const char* name) {
    std::string_view rest(name);
    std::uint8_t mark = 0;
    for (const std::string_view prefix : {"not ", "else "}) {
        if (rest.starts_with(prefix)) {
            rest.remove_prefix(prefix.size());
            mark = NEGATION_MARK;
        }
    }
    const TokenInfo* token = tokenByName(rest);
    if (token == nullptr) throw std::invalid_argument("no token is named " + std::string(rest));
    return static_cast<std::uint8_t>(token->number | mark);
}

ProgramPart::ProgramPart(const char* name) : byte_(tokenByte(name)) {}

// The member is narrowed first, so the check must read the parameter: 256 is already 0 in byte_.
ProgramPart::ProgramPart(int byte) : byte_(static_cast<std::uint8_t>(byte)) {
    if (byte < 0 || byte > 255) throw std::invalid_argument("a program byte is 0..255: " + std::to_string(byte));
}

Bytes program(std::initializer_list<ProgramPart> parts) {
    Bytes bytes;
    for (const ProgramPart& part : parts) bytes += toChar(part.byte());
    return bytes;
}

}  // namespace quorvan::testing
