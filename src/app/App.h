#pragma once
// The wiring of one run: start-up, the loader, the turn cycle, all under the
// error trap. Returns when the program ends (every way ends with status 0).

#include <filesystem>

#include "console/Terminal.h"

namespace quorvan {

class App {
public:
    // directory: where adventure and save files are looked up ("." for the
    // real program; a test's own folder in whole-program tests).
    App(Terminal& terminal, std::filesystem::path directory);
    void run();

private:
    Terminal& terminal_;
    std::filesystem::path directory_;
};

}  // namespace quorvan
