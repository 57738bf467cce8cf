#pragma once
// The one decoder of token programs: from a program and the offset of a token
// byte it gives the token, its negation mark and its argument bytes, as many
// as the token's row in the table says, and where the next token begins. The
// runner steps through every program with it, and so may anything else that
// reads programs the way the runner runs them (qdb's dump, check and trace):
//
//     for (StepCursor cursor(program); const auto step = cursor.next();) {
//         step->token      // the row, nullptr for an undefined number
//         step->step.args  // the argument bytes, step->argCount of them
//     }
//     cursor.ending()      // STOP, END, TOO_LONG, or CUT_SHORT after the last
//
// Decoding is a pure function of the bytes: it never fails, and reports a
// program cut short or too long as the runner's failure 5 would meet it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "support/Bytes.h"
#include "tokens/TokenTable.h"

namespace quorvan {

// The runner counts its place in a program in 16 bits: it never reads a byte
// past this position (1-based), nor an offset at or past it (0-based).
inline constexpr std::size_t MAX_PROGRAM_POSITION = 32767;

enum class StepStatus : std::uint8_t {
    TOKEN,      // a token with all of its argument bytes (an undefined one has none)
    CUT_SHORT,  // the program, or the position limit, ends before its last argument byte: failure 5
    STOP,       // token 0 (byte 0 or 128): the run ends at this byte
    END,        // no byte left at offset: the run ends after the program's last byte
    TOO_LONG,   // the token byte lies past MAX_PROGRAM_POSITION: failure 5
};

struct DecodedStep {
    StepStatus status = StepStatus::END;
    std::size_t offset = 0;  // 0-based offset of the token byte
    std::size_t next = 0;    // one past the last byte read: where the next token begins
    std::uint8_t byte = 0;   // the token byte as it stands (mark included)
    TokenStep step;          // number, mark and the argument bytes read
    int argCount = 0;        // argument bytes read: the row's count, fewer when cut short
    const TokenInfo* token = nullptr;  // the row of step.token; nullptr for 0 and undefined numbers

    // A token that the runner hands to its handler (TOKEN or CUT_SHORT).
    bool isToken() const noexcept { return status == StepStatus::TOKEN || status == StepStatus::CUT_SHORT; }
};

// The step at offset. STOP, END and TOO_LONG read no argument bytes and have
// next == offset (STOP: offset + 1).
inline DecodedStep decodeStep(std::string_view program, std::size_t offset) noexcept {
    DecodedStep d;
    d.offset = offset;
    const std::size_t limit = program.size() < MAX_PROGRAM_POSITION ? program.size() : MAX_PROGRAM_POSITION;
    if (offset >= limit) {
        d.status = offset >= program.size() ? StepStatus::END : StepStatus::TOO_LONG;
        d.next = offset;
        return d;
    }
    d.byte = byteAt(program, offset);
    d.step.token = d.byte & TOKEN_BITS;
    d.step.marked = (d.byte & NEGATION_MARK) != 0;
    if (d.step.token == 0) {
        d.status = StepStatus::STOP;
        d.next = offset + 1;
        return d;
    }
    const TokenRow& row = TOKEN_ROWS[d.step.token];
    d.token = row.info;
    std::size_t count = row.argCount;
    const std::size_t available = limit - offset - 1;
    d.status = StepStatus::TOKEN;
    if (count > available) {
        d.status = StepStatus::CUT_SHORT;
        count = available;
    }
    for (std::size_t i = 0; i < count; ++i) d.step.args[i] = byteAt(program, offset + 1 + i);
    d.argCount = static_cast<int>(count);
    d.next = offset + 1 + count;
    return d;
}

// The tokens of a program in the order the runner meets them, up to where a
// run of it ends: a token 0, the end of the program, the position limit, or
// a token cut short (which is handed out, and ends the walk).
class StepCursor {
public:
    explicit StepCursor(std::string_view program) noexcept : program_(program) {}

    std::optional<DecodedStep> next() noexcept {
        if (ended_) return std::nullopt;
        last_ = decodeStep(program_, offset_);
        offset_ = last_.next;
        ended_ = last_.status != StepStatus::TOKEN;
        if (!last_.isToken()) return std::nullopt;
        return last_;
    }
    // How the walk ended, once next() has given nothing: STOP, END, TOO_LONG,
    // or CUT_SHORT for the last token handed out.
    StepStatus ending() const noexcept { return last_.status; }
    // Where a token 0 stopped the walk; the bytes after it are never run.
    std::optional<std::size_t> stop() const noexcept {
        if (ended_ && last_.status == StepStatus::STOP) return last_.offset;
        return std::nullopt;
    }

private:
    std::string_view program_;
    std::size_t offset_ = 0;
    DecodedStep last_;
    bool ended_ = false;
};

}  // namespace quorvan
