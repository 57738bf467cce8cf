#pragma once
// The one decoder of token programs. From a program and the offset of a token
// byte it finds the token's row in the table, whether all of the token's
// argument bytes are there, and where the next token begins, exactly as the
// runner meets them: the runner reads every program through a ProgramView
// (its limit, holdsArguments, the rows), and so may anything that reads
// programs the way they run (qdb's dump, check and trace).
//
//     for (StepCursor cursor(program); const auto step = cursor.next();) {
//         step->token          // the row, nullptr for an undefined number
//         step->negated        // the negation mark
//         step->args           // the argument bytes, step->argCount of them
//         step->status         // TOKEN, or CUT_SHORT for the last one
//     }
//     cursor.ending()          // how a run would end: STOP, END, TOO_LONG, CUT_SHORT
//
// ProgramView::locate is the decoding itself; decodeStep and StepCursor copy
// what it found into a DecodedStep. Decoding never fails: a program cut
// short or too long is reported as the status the runner turns into
// failure 5.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tokens/TokenTable.h"

namespace quorvan {

// The runner counts its place in a program in 16 bits: it reads no byte past
// this many.
inline constexpr std::size_t MAX_PROGRAM_POSITION = 32767;

enum class StepStatus : std::uint8_t {
    TOKEN,      // a token with all of its argument bytes (an undefined one has none)
    CUT_SHORT,  // the program, or the position limit, ends before its last argument byte: failure 5
    STOP,       // token 0 (byte 0 or 128): the run ends at this byte
    END,        // no byte left at the offset: the run ends after the program's last byte
    TOO_LONG,   // the token byte lies past MAX_PROGRAM_POSITION: failure 5
};

// The token a handler runs: a view of its bytes in the program, every one of
// which the decoder has found present. Handlers read their arguments here,
// with no checks of their own.
class TokenStep {
public:
    explicit constexpr TokenStep(const std::uint8_t* bytes) noexcept : bytes_(bytes) {}
    constexpr std::uint8_t token() const noexcept { return bytes_[0] & TOKEN_BITS; }
    constexpr bool marked() const noexcept { return (bytes_[0] & NEGATION_MARK) != 0; }
    // Argument byte i, 0-based, of the token's row's count.
    constexpr std::uint8_t arg(std::size_t i) const noexcept { return bytes_[1 + i]; }

private:
    const std::uint8_t* bytes_;
};

// Where a step lies in its program (never STOP: see ProgramView::locate).
struct StepPlace {
    StepStatus status = StepStatus::END;
    std::size_t next = 0;  // one past its last byte: where the next token begins
    const TokenRow* row = nullptr;  // for TOKEN and CUT_SHORT
};

// A program with the limit of its run worked out once.
class ProgramView {
public:
    ProgramView() noexcept = default;  // the empty program
    explicit ProgramView(std::string_view program) noexcept
        : bytes_(reinterpret_cast<const std::uint8_t*>(program.data())),
          size_(program.size()),
          limit_(program.size() < MAX_PROGRAM_POSITION ? program.size() : MAX_PROGRAM_POSITION) {}

    std::size_t size() const noexcept { return size_; }
    // The run reads no byte at or past this offset.
    std::size_t limit() const noexcept { return limit_; }
    std::uint8_t byteAt(std::size_t offset) const noexcept { return bytes_[offset]; }
    TokenStep stepAt(std::size_t offset) const noexcept { return TokenStep(bytes_ + offset); }
    // Whether the token at offset (below the limit) has all count of its
    // argument bytes where the run can read them.
    bool holdsArguments(std::size_t offset, std::size_t count) const noexcept { return offset + 1 + count <= limit_; }

    // The step whose token byte is at offset. Token 0 is a TOKEN here, of
    // the row kind STOP. A cut-short token's next is the end of what can be
    // read; END's and TOO_LONG's the offset itself.
    StepPlace locate(std::size_t offset) const noexcept {
        if (offset >= limit_) return {offset >= size_ ? StepStatus::END : StepStatus::TOO_LONG, offset, nullptr};
        const TokenRow& row = TOKEN_ROWS[bytes_[offset]];
        if (!holdsArguments(offset, row.argCount)) return {StepStatus::CUT_SHORT, limit_, &row};
        return {StepStatus::TOKEN, offset + 1 + row.argCount, &row};
    }

private:
    const std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t limit_ = 0;
};

// One step, copied out of its program.
struct DecodedStep {
    StepStatus status = StepStatus::END;
    std::size_t offset = 0;  // 0-based offset of the token byte
    std::size_t next = 0;    // as StepPlace::next
    std::uint8_t byte = 0;   // the token byte as it stands
    std::uint8_t number = 0; // byte AND 127
    bool negated = false;    // bit 7
    const TokenInfo* token = nullptr;  // nullptr for 0 and the undefined numbers
    std::array<std::uint8_t, MAX_ARGUMENTS> args{};  // the bytes read; 0 beyond argCount
    int argCount = 0;        // argument bytes read: the row's count, fewer when cut short

    // A token that a run reaches and hands to its handler, or fails on.
    bool isToken() const noexcept { return status == StepStatus::TOKEN || status == StepStatus::CUT_SHORT; }
};

inline DecodedStep decodeStep(std::string_view program, std::size_t offset) noexcept {
    const ProgramView view(program);
    const StepPlace place = view.locate(offset);
    DecodedStep d;
    d.status = place.status;
    d.offset = offset;
    d.next = place.next;
    if (place.row == nullptr) return d;
    d.byte = view.byteAt(offset);
    d.number = d.byte & TOKEN_BITS;
    d.negated = (d.byte & NEGATION_MARK) != 0;
    d.token = tokenByNumber(d.number);
    if (place.row->kind == RowKind::STOP) d.status = StepStatus::STOP;
    d.argCount = static_cast<int>(place.next - offset - 1);
    for (std::size_t i = 0; i < static_cast<std::size_t>(d.argCount); ++i) d.args[i] = view.byteAt(offset + 1 + i);
    return d;
}

// The tokens of a program in the order a run meets them, up to where the run
// ends: a token 0, the end of the program, the position limit, or a token
// cut short (which is handed out, and ends the walk).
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
