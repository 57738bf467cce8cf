/*
 * Finds the single best replacement for a mistyped name by measuring its edit distance to each
 * candidate. Letter case counts as a difference.
 */
#include "common/Suggestions.h"

#include <algorithm>

namespace quorvan::qdb {

int editDistance(std::string_view a, std::string_view b) {
    // Three rows of the optimal string alignment distance.
    std::vector<int> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) last[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            // Two swapped neighbours cost one edit on top of the distance two rows up: "ab" to
            // "ba" gives 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // The two swaps rotate the rows without copying, leaving the row just filled in last; the
        // old before is overwritten next.
        before.swap(last);
        last.swap(row);
    }
    return last[b.size()];
}

std::optional<std::string> closestName(std::string_view word, const std::vector<std::string>& names) {
    const int limit = std::max(1, static_cast<int>(word.size()) / 3);
    std::optional<std::string> best;
    // Starting one past the limit makes the first accepted name lie within it: 7 letters allow 2
    // edits, 2 letters allow 1.
    int bestDistance = limit + 1;
    bool tie = false;
    for (const std::string& name : names) {
        if (name == word) continue;
        const int distance = editDistance(word, name);
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance && best && *best != name) {
            tie = true;
        }
    }
    if (tie) return std::nullopt;
    return best;
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& names) {
    const auto name = closestName(word, names);
    return name ? " (did you mean '" + *name + "'?)" : std::string();
}

}  // namespace quorvan::qdb
