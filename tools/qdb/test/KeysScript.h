#pragma once
// The KEYS file of a walkthrough test: the lines the plain stream reads after
// the adventure's name (the space bar line first), one a line, and among them
// the lines that say what the output must hold:
//
//     # a comment
//     take key
//     ? The key taken.        the output since "take key" holds this text
//     pull lever
//     ! error 5               ... and an error report of failure 5 (or any
//                             failure, for "! error" alone)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan::qdb {

struct KeyLine {
    int line = 0;      // 1-based, in the KEYS file
    std::string text;  // the keys, without the line end
};

struct Expectation {
    enum class Kind { TEXT, ERROR };
    Kind kind = Kind::TEXT;
    int line = 0;
    int after = -1;              // the key line before it (an index of keys); -1: the output before the first
    std::string text;            // TEXT: what a line of the output must hold
    std::optional<int> failure;  // ERROR: the failure number, or any
};

struct ScriptFault {
    int line = 0;
    std::string why;
};

struct KeysScript {
    std::vector<KeyLine> keys;
    std::vector<Expectation> expectations;
    std::vector<ScriptFault> faults;  // lines that look like expectations and are not
};

// A line end is LF or CR LF; a last line without one counts.
KeysScript readKeysScript(std::string_view text);

}  // namespace quorvan::qdb
