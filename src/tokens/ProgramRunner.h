#pragma once
// Runs one token program: decodes each token, lets its handler consume its
// argument bytes, keeps the clause truth and the last result, applies the
// action gate and the result fold, and stops at token 0, at the end of the
// program or at the first clause still true at its token 56.

#include <cstdint>
#include <filesystem>

#include "console/Console.h"
#include "database/World.h"
#include "play/ParsedCommand.h"
#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan {

using TokenProgram = Bytes;

class ProgramRunner {
public:
    // directory: where save files are written and read (the current directory).
    ProgramRunner(World& world, Console& console, const ParsedCommand& command,
                  std::filesystem::path directory);

    // Runs program from its first byte with position 0, clauseTruth and
    // lastResult TRUE. Token 47 throws ProgramEnd(GAME_OVER); a failure throws
    // RuntimeFailure; otherwise it returns when the program ends.
    void run(const TokenProgram& program);

    // Set by every action that takes effect; the turn cycle clears and tests it.
    bool doneFlag = false;

private:
    World& world_;
    Console& console_;
    const ParsedCommand& command_;
    std::filesystem::path directory_;
    // The implementation adds position, clauseTruth, lastResult, skip, the
    // random generator and the handlers' services here.
};

}  // namespace quorvan
