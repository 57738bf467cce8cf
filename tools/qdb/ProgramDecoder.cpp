/*
 * Splits program bytes into tokens with their offsets and arguments, up to the first byte without
 * token bits.
 */
#include "ProgramDecoder.h"

namespace quorvan::qdb {

DecodedProgram decodeProgram(const Bytes& program) {
    DecodedProgram decoded;
    std::size_t pos = 0;
    while (pos < program.size()) {
        DecodedToken t;
        t.offset = pos;
        t.byte = byteAt(program, pos++);
        const int number = t.byte & TOKEN_BITS;
        if (number == 0) {
            decoded.stop = t.offset;
            break;
        }
        t.negated = (t.byte & NEGATION_MARK) != 0;
        t.token = tokenByNumber(number);
        // An unknown number is kept without arguments, and the byte after it is read as the next
        // token.
        if (t.token) {
            for (int i = 0; i < t.token->argCount; ++i) {
                if (pos >= program.size()) {
                    t.cutShort = true;
                    break;
                }
                t.args.push_back(byteAt(program, pos++));
            }
        }
        decoded.tokens.push_back(t);
    }
    return decoded;
}

// Both ranges include their ends: 14 and 31 hold, 15 and 30 do not.
bool usesNounObject(int token) noexcept {
    return (token >= 8 && token <= 14) || (token >= 31 && token <= 36);
}

}  // namespace quorvan::qdb
