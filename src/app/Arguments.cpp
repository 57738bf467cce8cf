#include "app/Arguments.h"

namespace quorvan {

Arguments Arguments::parse(std::span<const char* const> arguments) {
    Arguments parsed;
    for (const char* argument : arguments) {
        const std::string_view text = argument == nullptr ? "" : argument;
        if (text == "--help") parsed.help = true;
        if (text == "--version") parsed.version = true;
        if (text == "--plain") parsed.plain = true;
        if (text == "--json") parsed.json = true;
    }
    return parsed;
}

}  // namespace quorvan
