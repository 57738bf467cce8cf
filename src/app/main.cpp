// The quorvan interpreter: the adventure is chosen at the "Adventure name "
// prompt from the current directory; the arguments only choose how the
// screen is shown (Arguments.h).

#include <cstdio>
#include <exception>
#include <span>

#include "app/App.h"
#include "app/Arguments.h"
#include "app/JsonPlay.h"
#include "app/OpenTerminal.h"

namespace {

int print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

// stdio rather than iostreams: including the streams makes every run set up
// their locale facets at start, a cost paid for a message seldom printed.
int main(int argc, char** argv) {
    const auto arguments =
        quorvan::Arguments::parse(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (arguments.help) return print(quorvan::HELP_TEXT);
    if (arguments.version) return print(quorvan::VERSION_TEXT);
    try {
        if (arguments.json) {
            quorvan::playThroughJson(*quorvan::openJsonDisplay(), ".");
            return quorvan::JSON_RUN_STATUS;
        }
        const quorvan::Display display = quorvan::openDisplay(arguments.plain);
        quorvan::App(*display.terminal, ".", display.transcriptReader).run();
    } catch (const std::exception& unexpected) {
        // App::run has restored the terminal on its way out.
        std::fprintf(stderr, "quorvan: %s\n", unexpected.what());
    } catch (...) {
        std::fputs("quorvan: unexpected error\n", stderr);
    }
    return 0;
}
