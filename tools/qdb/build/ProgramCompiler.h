#pragma once
// Token programs from their source to bytes: the token byte with its negation
// mark, then the argument bytes, then the closing zero byte. The steps are
// read again from the source and turned into bytes one at a time, so that a
// long program costs its bytes and no more. Refuses what the interpreter
// would read otherwise than written: a zero byte before the end (it ends the
// program there), and in an auto action (data file) byte 26 or a first byte
// 255.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "build/Symbols.h"
#include "common/Diagnostics.h"
#include "source/Adventure.h"

namespace quorvan::qdb {

class ProgramCompiler {
public:
    ProgramCompiler(Symbols& symbols, Diagnostics& diagnostics) : symbols_(symbols), d_(diagnostics) {}

    std::optional<Bytes> compile(const ProgramSource& program, bool autoAction, int line);

private:
    using Report = std::pair<Position, std::string>;

    void emit(const ProgramStep& step);
    void put(std::uint8_t byte, const ProgramStep& step, int arg);
    std::string describe(const ProgramStep& step) const;
    std::string zeroFault(const ProgramStep& step, int arg) const;
    std::string byte26Fault(const ProgramStep& step, int arg) const;

    Symbols& symbols_;
    Diagnostics& d_;
    bool autoAction_ = false;
    Bytes bytes_;
    // The faults of the bytes, reported after those of the arguments: the
    // first zero byte that another byte follows, and every byte 26.
    std::optional<Report> zeroCandidate_;
    std::optional<Report> zeroFault_;
    std::vector<Report> byte26Faults_;
    bool failed_ = false;
};

}  // namespace quorvan::qdb
