// Parses and dispatches arbitrary command lines against a loaded adventure,
// as the command step does: each line is typed at the ">" prompt, and a
// command that passes a turn is followed by the description step. A failure
// is handled as the trap would: checked, then play goes on at the description
// step. Input: a byte choosing the adventure (bit 0: the standard one, or the
// same with a narrow action table whose nouns spill into the next verb's row),
// then the lines, separated by LF. Bytes below 32 are dropped: the line editor
// never stores them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "console/Console.h"
#include "play/TurnCycle.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

constexpr int MAX_STEPS = 64;

LoadedWorld& adventure(bool narrow) {
    static LoadedWorld standard(standardFixture(), "GAME");
    static LoadedWorld cramped = [] {
        testing::DatabaseFixture fixture = standardFixture();
        fixture.nounsPerVerb = 3;
        fixture.actionEntryCountOverride = 20;
        return LoadedWorld(fixture, "NARROW");
    }();
    return narrow ? cramped : standard;
}

std::string typedLines(std::string_view text) {
    std::string keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t byte = byteAt(text, i);
        if (byte == '\n') keys += '\r';
        else if (byte >= 32 && byte != '/') keys += static_cast<char>(byte);
    }
    return keys + '\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input({reinterpret_cast<const char*>(data), size});
    const std::uint8_t choice = input.byte();
    LoadedWorld& loaded = adventure((choice & 1) != 0);
    loaded.reset();
    World& world = loaded.world();
    clearScratch({"GAME.DAT", "GAME.REF", "NARROW.DAT", "NARROW.REF"});

    CheckingTerminal terminal((choice & 2) != 0 ? 40 : 80);
    terminal.type(typedLines(input.rest()));
    Console console(terminal);
    console.setWidth(terminal.columns());
    console.clearScreen();
    ParsedCommand command;
    ProgramRunner runner(world, console, command, scratchDirectory());
    TurnCycle cycle(world, console, command, runner);

    bool describe = true;
    for (int step = 0; step < MAX_STEPS; ++step) {
        try {
            if (describe) {
                cycle.describeRoom();
                cycle.runAutoActions();
            }
            describe = cycle.commandStep() == CommandOutcome::TURN;
        } catch (const RuntimeFailure& failure) {
            if (!isKnownFailure(failure.number())) violation("unknown failure number", failure.number());
            describe = true;
        } catch (const ProgramEnd&) {
            break;
        }
    }
    return 0;
}
