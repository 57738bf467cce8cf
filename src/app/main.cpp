// The quorvan interpreter: no arguments, no configuration; the adventure is
// chosen at the "Adventure name " prompt from the current directory.

#include <cstdio>
#include <exception>
#include <memory>

#include "app/App.h"
#include "app/OpenTerminal.h"

// stdio rather than iostreams: including the streams makes every run set up
// their locale facets at start, a cost paid for a message seldom printed.
int main() {
    try {
        const quorvan::Display display = quorvan::openDisplay(false);
        quorvan::App(*display.terminal, ".", display.transcriptReader).run();
    } catch (const std::exception& unexpected) {
        // App::run has restored the terminal on its way out.
        std::fprintf(stderr, "quorvan: %s\n", unexpected.what());
    } catch (...) {
        std::fputs("quorvan: unexpected error\n", stderr);
    }
    return 0;
}
