#pragma once
// Runs one token program: calls, for each token byte it meets, the step
// function made of the byte's row in the token table (StepRules.h: the action
// gate, the result fold and token 56 around the row's handler), and stops at
// token 0, at the end of the program or at the first clause still true at
// its token 56.

#include <filesystem>

#include "console/Console.h"
#include "database/World.h"
#include "support/Bytes.h"
#include "tokens/ParsedCommand.h"
#include "tokens/RunObserver.h"
#include "tokens/TokenRun.h"

namespace quorvan {

using TokenProgram = Bytes;

class ProgramRunner : private TokenRun {
public:
    // directory: where save files are written and read (the current directory).
    ProgramRunner(World& world, Console& console, const ParsedCommand& command, std::filesystem::path directory);

    // Runs program from its first byte with clauseTruth and lastResult TRUE.
    // Token 47 throws ProgramEnd(GAME_OVER); a failure throws RuntimeFailure;
    // otherwise it returns when the program ends.
    void run(const TokenProgram& program);
    // The same run, reported to observer as it goes.
    void run(const TokenProgram& program, RunObserver& observer);
    // Runs every real auto action of the World in data-file order, each as
    // run would: the auto actions of one description step, in one call.
    void runAutoActions();

    // Set by every action that takes effect; the turn cycle clears and tests it.
    using TokenRun::doneFlag;

private:
    // The step loop, through the step function of each byte, or through the
    // one step that tells the watch. Inlined into each caller, so that the
    // auto actions of a turn enter it once.
    template <bool WATCHED>
    [[gnu::always_inline]] inline void steps(const TokenProgram& program);
    class ClauseWatch;
};

}  // namespace quorvan
