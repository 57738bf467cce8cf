#pragma once
// What a trace calls the numbers of a database: the names of its source when
// one is given, plain numbers otherwise. The numbers the source's names stand
// for are learned from qdb's own build of that source, so that they always
// agree with the database it made.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/Diagnostics.h"
#include "image/Image.h"
#include "tokens/ParsedCommand.h"
#include "tokens/TokenTable.h"

namespace quorvan::qdb {

class TraceNames {
public:
    TraceNames() = default;  // numbers only
    // The names of a source; nothing, with the reasons in diagnostics, when
    // the source does not build. built, when given, receives the database
    // the source builds into.
    static std::optional<TraceNames> fromSource(const std::string& source, Diagnostics& diagnostics,
                                                Image* built = nullptr);

    // An argument byte as a source writes it: a name, or the number.
    std::string argument(ArgKind kind, std::uint8_t byte) const;
    // A location in a change line: carried, nowhere, a room's name or "room N".
    std::string place(int location) const;
    std::string object(int n) const;   // "key", or "2"
    std::string counter(int n) const;  // "oil", "moves", or "3"
    std::string flag(int n) const;
    // "auto 2", with the label the source gives it.
    std::string autoAction(int k) const;
    // The action entry a command reached: "unlock door" (the source's first
    // word of the verb and of the noun's line; no noun for column 1), or by
    // numbers "verb 5 noun 3" with the words as typed.
    std::string actionEntry(const ParsedCommand& command) const;

    // The source's noun declarations, their words in upper case.
    const std::vector<std::vector<std::string>>& nounLines() const noexcept { return nounLines_; }

private:
    using Names = std::map<int, std::string>;
    static std::string nameOr(const Names& names, int n);
    static std::string firstWordOf(const std::vector<std::vector<std::string>>& lines, const std::string& word);

    bool fromSource_ = false;
    Names rooms_, objects_, messages_, flags_;
    Names counters_{{0, "moves"}};
    std::vector<std::string> autoLabels_;
    std::vector<std::vector<std::string>> verbLines_, nounLines_;  // upper case, as declared
};

}  // namespace quorvan::qdb
