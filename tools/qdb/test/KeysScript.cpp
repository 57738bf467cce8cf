/*
 * Sorts the lines of a KEYS text into key lines, expectations and faults in a single pass. The
 * first characters decide: comments are dropped, the two expectation prefixes are parsed, and the
 * rest, empty lines included, are keys. Each expectation is tied to the last key line read before
 * it.
 */
#include "test/KeysScript.h"

#include "common/Words.h"

namespace quorvan::qdb {
namespace {

// The blank belongs to the prefix, so "?" alone or "?x" is a key line.
constexpr std::string_view EXPECT_TEXT = "? ";
constexpr std::string_view EXPECT_ERROR = "! ";

std::string withoutTrailingBlanks(std::string text) {
    const std::size_t last = text.find_last_not_of(" \t");
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// "! error" or "! error N".
std::optional<Expectation> errorMarker(const std::string& rest) {
    std::string words = withoutTrailingBlanks(rest);
    const std::size_t first = words.find_first_not_of(' ');
    words.erase(0, first == std::string::npos ? words.size() : first);
    Expectation e;
    e.kind = Expectation::Kind::ERROR;
    if (words == "error") return e;
    if (words.rfind("error ", 0) != 0) return std::nullopt;
    // Trailing blanks are already gone, so something other than a blank must follow "error " and
    // the search cannot fail. "error   7" gives 7.
    e.failure = parseInteger(words.substr(words.find_first_not_of(' ', 6)));
    if (!e.failure || *e.failure < 0) return std::nullopt;
    return e;
}

}  // namespace

KeysScript readKeysScript(std::string_view text) {
    KeysScript script;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        start = end + 1;
        ++number;
        // Takes off the CR of a CR LF line end, which would otherwise become a key.
        if (!line.empty() && line.back() == '\r') line.pop_back();

        // The index of the last key line so far; -1 while there is none.
        const int after = static_cast<int>(script.keys.size()) - 1;
        if (line.rfind('#', 0) == 0) continue;
        if (line.rfind(EXPECT_TEXT, 0) == 0) {
            std::string wanted = withoutTrailingBlanks(line.substr(EXPECT_TEXT.size()));
            if (wanted.empty()) script.faults.push_back({number, "\"?\" with a blank is an expectation: give the text the output must hold"});
            else script.expectations.push_back({Expectation::Kind::TEXT, number, after, std::move(wanted), std::nullopt});
        } else if (line.rfind(EXPECT_ERROR, 0) == 0) {
            std::optional<Expectation> marker = errorMarker(line.substr(EXPECT_ERROR.size()));
            if (!marker) {
                // A faulty marker is not kept as a key line either, so the indexes in after stay
                // right.
                script.faults.push_back({number, "\"" + line + "\" is no marker: write \"! error\" or \"! error N\""});
                continue;
            }
            marker->line = number;
            marker->after = after;
            script.expectations.push_back(*marker);
        } else {
            script.keys.push_back({number, std::move(line)});
        }
    }
    return script;
}

}  // namespace quorvan::qdb
