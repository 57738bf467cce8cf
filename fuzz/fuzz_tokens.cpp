// Runs an arbitrary token program against the loaded standard adventure,
// first as the player's action program and then, on the World it left, as
// the first auto action of a description step, followed by the status line.
// Input: the noun's object and the third word's object (each a byte, less
// 32, as the noun map gives them), a byte choosing the names typed at the
// save and restore prompts, the words "as typed" (with a two-byte length in
// front) for the echo tokens, then the program.
// The rule: a run ends normally, by a ProgramEnd, or by a RuntimeFailure with
// a known number; health stays within 0..100; and the World a program left
// reads back from its own save file field for field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "FuzzSupport.h"
#include "console/Console.h"
#include "database/DataFile.h"
#include "play/TurnCycle.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"
#include "tokens/SaveFile.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

LoadedWorld& adventure() {
    static LoadedWorld loaded(standardFixture(), "GAME");
    return loaded;
}

constexpr std::array<std::string_view, 4> NAME_SCRIPTS = {
    "F\rF\rF\r", "\rG.X\rG.X\r", "F.SAV\rf\rQ\r", "G\r\rF\r",
};

template <typename Work>
void guarded(Work&& work) {
    try {
        work();
    } catch (const RuntimeFailure& failure) {
        if (!isKnownFailure(failure.number())) violation("unknown failure number", failure.number());
    } catch (const ProgramEnd&) {
        // Game over, or the keys ran out at a file-name prompt.
    }
}

void checkHealth(const World& world) {
    if (world.health < 0 || world.health > 100) violation("health outside 0..100", world.health);
}

bool sameGame(const SavedGame& a, const SavedGame& b) {
    return a.lastWeight == b.lastWeight && a.spareSaveValue == b.spareSaveValue && a.lightOn == b.lightOn &&
           a.currentRoom == b.currentRoom && a.load == b.load && a.score == b.score && a.visited == b.visited &&
           a.flagWords == b.flagWords && a.counters == b.counters && a.locations == b.locations;
}

void savesAndReadsBack(const World& world) {
    const SavedGame game = captureSavedGame(world);
    DataFile file = DataFile::fromBytes(saveFileText(game));
    SavedGame read;
    try {
        read = readSavedGame(file, world.objectEnd());
    } catch (const RuntimeFailure& failure) {
        violation("a save file the interpreter wrote does not read back", failure.number());
    }
    if (!sameGame(game, read)) violation("a save file read back differs from the game saved");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input({reinterpret_cast<const char*>(data), size});
    LoadedWorld& loaded = adventure();
    loaded.reset();
    World& world = loaded.world();
    clearScratch({"GAME.DAT", "GAME.REF"});

    ParsedCommand command;
    command.nounObject = static_cast<Int16>(input.byte() - 32);
    command.secondObject = static_cast<Int16>(input.byte() - 32);
    const std::uint8_t script = input.byte();
    const std::string_view typed = input.part();
    command.commandLine = std::string(typed);
    command.verbTyped = std::string(typed.substr(0, typed.find(' ')));
    command.nounTyped = std::string(typed.substr(typed.size() / 2));
    command.thirdTyped = std::string(typed.substr(typed.size() - typed.size() / 3));
    const TokenProgram program(input.rest());

    CheckingTerminal terminal((script & 0x80) != 0 ? 40 : 80);
    typeKeys(terminal, NAME_SCRIPTS[script % NAME_SCRIPTS.size()]);
    Console console(terminal);
    console.setWidth(terminal.columns());
    console.clearScreen();
    ProgramRunner runner(world, console, command, scratchDirectory());
    TurnCycle cycle(world, console, command, runner);

    guarded([&] { cycle.runActionProgram(program); });
    checkHealth(world);
    if (world.autoActionEntries().size() > 1) world.storeAutoAction(1, program);
    guarded([&] {
        cycle.describeRoom();
        cycle.runAutoActions();
    });
    guarded([&] { cycle.showStatusLine(); });
    checkHealth(world);
    savesAndReadsBack(world);
    return 0;
}
