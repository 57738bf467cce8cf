// The browser edition's entry: the same App as the terminal edition, with the
// page as its terminal. Adventures and saves live in the page's folder /play,
// which the page fills before this runs and keeps in the browser's storage.

#include <sys/stat.h>

#include <cstdio>
#include <exception>

#include "app/App.h"
#include "displays/BrowserTerminal.h"

int main() {
    // emscripten's C library starts with a umask of 0777, which would give a
    // save file no permissions at all (not even for reading it back).
    umask(022);
    try {
        quorvan::BrowserTerminal terminal;
        quorvan::App(terminal, "/play", &terminal).run();
    } catch (const std::exception& unexpected) {
        std::fprintf(stderr, "quorvan: %s\n", unexpected.what());
    } catch (...) {
        std::fputs("quorvan: unexpected error\n", stderr);
    }
    return 0;
}
