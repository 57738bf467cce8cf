/*
 * Decodes one token per call, carrying only the position and the stop offset from call to call.
 */
#include "image/ProgramDecoder.h"

namespace quorvan::qdb {

std::optional<DecodedToken> TokenCursor::next() noexcept {
    if (stop_ || position_ >= program_.size()) return std::nullopt;
    DecodedToken t;
    t.offset = position_;
    t.byte = byteAt(program_, position_++);
    const int number = t.byte & TOKEN_BITS;
    if (number == 0) {
        // Once this is set, every later call returns nothing.
        stop_ = t.offset;
        return std::nullopt;
    }
    t.negated = (t.byte & NEGATION_MARK) != 0;
    t.token = tokenByNumber(number);
    // An undefined token takes no arguments, so the byte after it is read as the next token.
    if (!t.token) return t;
    for (int i = 0; i < t.token->argCount; ++i) {
        if (position_ >= program_.size()) {
            t.cutShort = true;
            break;
        }
        t.argBytes[t.argCount++] = byteAt(program_, position_++);
    }
    return t;
}

bool usesNounObject(int token) noexcept {
    return (token >= 8 && token <= 14) || (token >= 31 && token <= 36);
}

}  // namespace quorvan::qdb
