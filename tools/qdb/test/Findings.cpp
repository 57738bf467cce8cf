/*
 * Compares a finished play with what its script and the kept transcript ask for, and returns the
 * differences in play order. Outputs cuts the transcript into one stretch per typed key line, plus
 * one before the first, and the checks use it to go from a key line to its output or from a byte
 * offset back to a key line. Each check appends to one shared list, with a transcript offset as
 * the sort key. Expectations below a key line that was never typed are passed over, since
 * unreadLines reports the early end once for all of them.
 */
#include "test/Findings.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "common/Words.h"

namespace quorvan::qdb {
namespace {

constexpr std::string_view REPORT_START = "<*** ERROR ";
constexpr std::size_t SHOWN_LINES = 12;  // of the output an expectation missed

// The views point into text, which must outlive them. Empty lines in the middle are kept, but a
// final line end adds no empty line: "a\n\nb" gives three lines, while "a" and "a\n" both give
// one.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A key line as the player typed it, control keys as \xHH.
std::string typed(const std::string& keys) {
    std::string shown;
    for (const char c : keys) {
        // char may be signed, so the byte is made unsigned before the comparison; otherwise bytes
        // from 128 up could count as negative and be shown as control keys.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127) {
            shown += c;
        } else {
            // Room for the backslash, the x, two digits and the closing null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        }
    }
    return shown;
}

// The report must have passed isErrorReport, since its start is cut off by length alone. What
// follows, up to the next blank, is parsed as the number: "<*** ERROR 5 has" leaves "5".
std::optional<int> failureOf(std::string_view report) {
    const std::string rest(report.substr(REPORT_START.size()));
    return parseInteger(rest.substr(0, rest.find(' ')));
}

std::string endOf(std::optional<ProgramEnd::Reason> reason) {
    if (!reason) return "ended";
    switch (*reason) {
        case ProgramEnd::Reason::GAME_OVER: return "ended in game over";
        case ProgramEnd::Reason::COUNT_MISMATCH: return "ended at the loader's count mismatch";
        case ProgramEnd::Reason::BREAK: return "ended at Break";
        case ProgramEnd::Reason::FATAL_REPORT: return "ended after the fatal error report";
        case ProgramEnd::Reason::END_OF_INPUT: return "ran out of keys";
        case ProgramEnd::Reason::SIGNAL: return "was stopped by a signal";
    }
    return "ended";
}

// The output of each key line: from where it begins to where the next
// line's begins. Index -1 is the output before the first key line.
class Outputs {
public:
    // Counts the typed lines at the front, so that the search in of never meets NOT_TYPED. Both
    // arguments are held by reference and must outlive this object.
    Outputs(const KeysScript& script, const ScriptedPlay& play) : script_(script), play_(play) {
        while (typed_ < play.typedFrom.size() && play.typedFrom[typed_] != NOT_TYPED) ++typed_;
    }

    // The key line whose output holds the transcript's byte at: the line
    // it was typed on, its echo and what followed, up to the line the next
    // key line is typed on. The lines typed come first, in the order of the
    // transcript.
    int of(std::size_t at) const {
        // Finds how many typed lines begin at or before at; the last of them is the answer. With
        // lines beginning at 40, 90 and 150, byte 100 ends the search at low = 2 and gives index
        // 1, and byte 10 gives -1. Where two key lines begin on the same transcript line, the
        // later one gets the output.
        std::size_t low = 0;
        std::size_t high = typed_;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (lineStart(play_.typedFrom[middle]) <= at) low = middle + 1;
            else high = middle;
        }
        return static_cast<int>(low) - 1;
    }
    bool typed(int i) const { return i < 0 || play_.typedFrom[static_cast<std::size_t>(i)] != NOT_TYPED; }
    // Where the output of key line i (or of the start) begins.
    std::size_t begin(int i) const { return i < 0 ? 0 : lineStart(play_.typedFrom[static_cast<std::size_t>(i)]); }
    // The lines of that output, without the line that shows it typed.
    std::vector<std::string_view> lines(int i) const {
        // For the start, i is -1 and next is 0, the first key line. If the next line was never
        // typed, the output runs to the end of the transcript.
        const auto next = static_cast<std::size_t>(i + 1);
        std::size_t end = play_.transcript.size();
        if (next < play_.typedFrom.size() && play_.typedFrom[next] != NOT_TYPED) end = lineStart(play_.typedFrom[next]);
        // The start has no echo; NOT_TYPED equals no offset reached in the loop, so nothing is
        // left out.
        const std::size_t echo = i < 0 ? NOT_TYPED : play_.echoLine[static_cast<std::size_t>(i)];
        std::vector<std::string_view> found;
        const std::string_view transcript = play_.transcript;
        for (std::size_t at = begin(i); at < end;) {
            // A last line without a line end makes find return npos, which min turns into the
            // transcript's size.
            const std::size_t lineEnd = std::min(transcript.find('\n', at), transcript.size());
            if (at != echo) found.push_back(transcript.substr(at, lineEnd - at));
            at = lineEnd + 1;
        }
        return found;
    }
    // "after \"take key\"" or "at the start".
    std::string command(int i) const {
        return i < 0 ? "at the start" : "after \"" + qdb::typed(script_.keys[static_cast<std::size_t>(i)].text) + "\"";
    }
    // The KEYS line to name for the output of key line i.
    int line(int i) const {
        if (i >= 0) return script_.keys[static_cast<std::size_t>(i)].line;
        return script_.keys.empty() ? 1 : script_.keys.front().line;
    }

private:
    std::size_t lineStart(std::size_t at) const {
        // The search begins one byte before at, so an offset just after a line end stays where it
        // is: in "ab\ncd", 3 and 5 both give 3, and 2 gives 0. Zero is handled apart because at -
        // 1 would wrap round and search the whole text.
        const std::size_t end = at == 0 ? std::string::npos : play_.transcript.rfind('\n', at - 1);
        return end == std::string::npos ? 0 : end + 1;
    }

    const KeysScript& script_;
    const ScriptedPlay& play_;
    std::size_t typed_ = 0;  // the key lines typed
};

// The output a finding is about, without the empty lines at either end.
std::string shownOutput(std::vector<std::string_view> lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    if (lines.empty()) return "\n  output: (none)";
    std::string text;
    for (std::size_t i = 0; i < lines.size() && i < SHOWN_LINES; ++i) {
        const std::string_view indent = i == 0 ? "\n  output: " : "\n          ";
        // An empty line gets its indent without the blanks, so the message has no trailing spaces.
        text.append(lines[i].empty() ? indent.substr(0, indent.find_last_not_of(' ') + 1) : indent).append(lines[i]);
    }
    // With 15 lines, 12 are shown and the note says 3 more.
    if (lines.size() > SHOWN_LINES) {
        text += "\n          ... (" + std::to_string(lines.size() - SHOWN_LINES) + " more lines)";
    }
    return text;
}

void textExpectations(const KeysScript& script, const Outputs& outputs, std::vector<Finding>& found) {
    for (const Expectation& e : script.expectations) {
        if (e.kind != Expectation::Kind::TEXT || !outputs.typed(e.after)) continue;
        const std::vector<std::string_view> lines = outputs.lines(e.after);
        // The text must lie within a single line. The echo is not among these lines, so a command
        // cannot meet an expectation merely by being typed.
        const bool held = std::any_of(lines.begin(), lines.end(),
                                      [&](std::string_view line) { return line.find(e.text) != std::string_view::npos; });
        if (held) continue;
        found.push_back({Finding::Kind::TEXT, outputs.begin(e.after), e.line,
                         outputs.command(e.after) + ": no line of the output holds \"" + e.text + "\"" +
                             shownOutput(lines)});
    }
}

// Every report must be expected by a marker after its command, and every
// marker must find a report there.
void errorReports(const KeysScript& script, const ScriptedPlay& play, const Outputs& outputs,
                  std::vector<Finding>& found) {
    // Runs parallel to script.expectations: met[k] is set once a report has matched marker k.
    std::vector<bool> met(script.expectations.size(), false);
    std::size_t start = 0;
    for (const std::string_view line : linesOf(play.transcript)) {
        const std::size_t at = start;
        // Adding one for the line end keeps start a byte offset into the transcript, which is what
        // outputs.of needs.
        start += line.size() + 1;
        if (!isErrorReport(line)) continue;
        const int command = outputs.of(at);
        const std::optional<int> failure = failureOf(line);
        bool expected = false;
        // No break after a match: one report meets every marker that fits it, so "! error" and "!
        // error 5" below the same command are both met by a single failure 5. One marker likewise
        // covers several reports.
        for (std::size_t k = 0; k < script.expectations.size(); ++k) {
            const Expectation& e = script.expectations[k];
            if (e.kind != Expectation::Kind::ERROR || e.after != command) continue;
            // A marker without a number takes any report; one with a number does not match a
            // report whose number could not be read.
            if (e.failure && e.failure != failure) continue;
            met[k] = true;
            expected = true;
        }
        if (expected) continue;
        const std::string marker = failure ? "! error " + std::to_string(*failure) : "! error";
        found.push_back({Finding::Kind::ERROR, at, outputs.line(command),
                         outputs.command(command) + ": an error report: " + std::string(line) +
                             "\n  (if it is expected there, write \"" + marker + "\" below the command)"});
    }
    // The other direction: markers that no report matched, as long as their key line was typed.
    for (std::size_t k = 0; k < script.expectations.size(); ++k) {
        const Expectation& e = script.expectations[k];
        if (e.kind != Expectation::Kind::ERROR || met[k] || !outputs.typed(e.after)) continue;
        const std::string marker = e.failure ? "! error " + std::to_string(*e.failure) : "! error";
        found.push_back({Finding::Kind::ERROR, outputs.begin(e.after), e.line,
                         outputs.command(e.after) + ": no error report, where \"" + marker + "\" expects one" +
                             shownOutput(outputs.lines(e.after))});
    }
}

void keptTranscript(const KeptTranscript& kept, const ScriptedPlay& play, const Outputs& outputs,
                    std::vector<Finding>& found) {
    if (kept.text == play.transcript) return;
    const std::vector<std::string_view> want = linesOf(kept.text);
    const std::vector<std::string_view> got = linesOf(play.transcript);
    std::size_t n = 0;
    std::size_t at = 0;
    while (n < want.size() && n < got.size() && want[n] == got[n]) at += got[n++].size() + 1;
    // The count adds a line end after each equal line, which the last one may lack. With
    // transcript "ab" and kept text "ab\n", at reaches 3 and is brought back to 2.
    at = std::min(at, play.transcript.size());
    const int command = outputs.of(at);
    std::string text = outputs.command(command) + ": ";
    // The texts differ, yet all their lines are equal, so the difference can only be the final
    // line end that linesOf does not show.
    if (n == want.size() && n == got.size()) {
        text += kept.name + " differs only in the line end after its last line";
    } else {
        text += "line " + std::to_string(n + 1) + " differs from " + kept.name;
        text += "\n  expected: " + (n < want.size() ? std::string(want[n]) : "(" + kept.name + " ends here)");
        text += "\n  output:   " + (n < got.size() ? std::string(got[n]) : std::string("(the transcript ends here)"));
    }
    found.push_back({Finding::Kind::TRANSCRIPT, at, outputs.line(command), text});
}

void unreadLines(const KeysScript& script, const ScriptedPlay& play, const Outputs& outputs,
                 std::vector<Finding>& found) {
    for (std::size_t i = 0; i < script.keys.size(); ++i) {
        if (outputs.typed(static_cast<int>(i))) continue;
        const std::size_t left = script.keys.size() - i;
        // Placed at the transcript's end, so it sorts behind findings about earlier output. With 5
        // key lines and the fourth the first not typed, i is 3 and 2 are left.
        found.push_back({Finding::Kind::UNREAD, play.transcript.size(), script.keys[i].line,
                         "the run " + endOf(play.end) + " before this line was typed (" + std::to_string(left) +
                             (left == 1 ? " key line" : " key lines") + " never played)"});
        // One finding is enough, as the lines after this one were not reached either.
        return;
    }
}

}  // namespace

bool isErrorReport(std::string_view line) { return line.rfind(REPORT_START, 0) == 0; }

std::vector<Finding> findingsOf(const KeysScript& script, const ScriptedPlay& play,
                                const std::optional<KeptTranscript>& kept) {
    std::vector<Finding> found;
    // Offset 0 puts the script's own faults at the front, among any findings about the start, in
    // the order of their lines.
    for (const ScriptFault& fault : script.faults) found.push_back({Finding::Kind::SCRIPT, 0, fault.line, fault.why});
    const Outputs outputs(script, play);
    textExpectations(script, outputs, found);
    errorReports(script, play, outputs, found);
    if (kept) keptTranscript(*kept, play, outputs, found);
    unreadLines(script, play, outputs, found);
    // Findings with equal offset and line keep the order in which the checks added them.
    std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return a.at != b.at ? a.at < b.at : a.line < b.line;
    });
    return found;
}

}  // namespace quorvan::qdb
