/*
 * Walks the arguments once, front to back, and sets a field for each word it knows; when
 * --transcript is repeated, the last one counts.
 */
#include "app/Arguments.h"

namespace quorvan {

Arguments Arguments::parse(std::span<const char* const> arguments) {
    Arguments parsed;
    constexpr std::string_view TRANSCRIPT = "--transcript";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view text = arguments[i] == nullptr ? "" : arguments[i];
        if (text == "--help") parsed.help = true;
        if (text == "--version") parsed.version = true;
        if (text == "--plain") parsed.plain = true;
        if (text == "--json") parsed.json = true;
        if (text == TRANSCRIPT) {
            const bool named = i + 1 < arguments.size() && arguments[i + 1] != nullptr;
            // The next word is taken as the name whatever it looks like: "--transcript --json"
            // names a file "--json" and leaves json false.
            parsed.transcript = named ? arguments[++i] : "";
        } else if (text.starts_with(TRANSCRIPT) && text[TRANSCRIPT.size()] == '=') {
            parsed.transcript = std::string(text.substr(TRANSCRIPT.size() + 1));
        }
    }
    return parsed;
}

}  // namespace quorvan
