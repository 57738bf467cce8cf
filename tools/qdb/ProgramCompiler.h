#pragma once
// Token programs from their steps to bytes: the token byte with its negation
// mark, then the argument bytes, then the closing zero byte. Refuses what the
// interpreter would read otherwise than written: a zero byte before the end
// (it ends the program there), and in an auto action (data file) byte 26 or
// a first byte 255.

#include <optional>
#include <vector>

#include "Adventure.h"
#include "Diagnostics.h"
#include "Symbols.h"

namespace quorvan::qdb {

class ProgramCompiler {
public:
    ProgramCompiler(Symbols& symbols, Diagnostics& diagnostics) : symbols_(symbols), d_(diagnostics) {}

    std::optional<Bytes> compile(const std::vector<ProgramStep>& steps, bool autoAction, int line);

private:
    struct Origin {
        const ProgramStep* step = nullptr;
        int arg = -1;  // -1 for the token byte itself
    };
    void emit(const ProgramStep& step);
    std::string describe(const ProgramStep& step) const;
    void zeroFault(const Origin& origin, bool autoAction);
    void byte26Fault(const Origin& origin);

    Symbols& symbols_;
    Diagnostics& d_;
    Bytes bytes_;
    std::vector<Origin> origins_;
    bool failed_ = false;
};

}  // namespace quorvan::qdb
