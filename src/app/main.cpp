// The quorvan interpreter: no arguments, no configuration; the adventure is
// chosen at the "Adventure name " prompt from the current directory.

#include <exception>
#include <iostream>
#include <memory>

#include "app/App.h"
#include "console/Terminal.h"

int main() {
    try {
        auto terminal = quorvan::openTerminal();
        quorvan::App(*terminal, ".").run();
    } catch (const std::exception& unexpected) {
        // App::run has restored the terminal on its way out.
        std::cerr << "quorvan: " << unexpected.what() << '\n';
    } catch (...) {
        std::cerr << "quorvan: unexpected error\n";
    }
    return 0;
}
