/*
 * Small helpers that parse whole integers, fold letter case and shorten text for messages.
 */
#include "common/Words.h"

#include <cctype>
#include <charconv>

namespace quorvan::qdb {

std::optional<int> parseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // The sign is skipped by hand because from_chars does not accept a leading '+'.
    const std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size()) return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + start, end, value);
    // Stopping before the end rejects text such as "12x"; the error code catches a value too large
    // for int.
    if (stop != end || error != std::errc()) return std::nullopt;
    return text[0] == '-' ? -value : value;
}

std::string lowerCase(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string shortened(std::string_view text) {
    constexpr std::size_t SHOWN = 60;
    return text.size() <= SHOWN ? std::string(text) : std::string(text.substr(0, SHOWN)) + "...";
}

bool isWordInAnyCase(std::string_view text, std::string_view lower) noexcept {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only text is folded, so a capital in lower can never match.
        if (std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(lower[i])) return false;
    }
    return true;
}

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return text;
}

}  // namespace quorvan::qdb
