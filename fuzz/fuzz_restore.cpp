// Restores arbitrary save-file bytes into the standard adventure, first
// directly (a restore is all or nothing: a failure, numbered 5, 6 or 62,
// leaves the World exactly as it was), then through the real App (LOAD runs
// token 58) and plays on: the inventory, a look, a walk, a save of the
// restored state and a second restore of what was saved. Input: the save
// file's bytes; the first byte also chooses the width (bit 0) and whether the
// restore is done from a name of other letter case (bit 1).

#include <cstddef>
#include <cstdint>
#include <exception>

#include "FuzzSupport.h"
#include "app/App.h"
#include "database/DataFile.h"
#include "support/RuntimeFailure.h"
#include "tokens/SaveFile.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

void writeAdventureOnce() {
    static const bool written = [] {
        standardFixture().writeTo(scratchDirectory(), "GAME");
        return true;
    }();
    (void)written;
}

bool sameGame(const SavedGame& a, const SavedGame& b) {
    return a.lastWeight == b.lastWeight && a.spareSaveValue == b.spareSaveValue && a.lightOn == b.lightOn &&
           a.currentRoom == b.currentRoom && a.load == b.load && a.score == b.score && a.visited == b.visited &&
           a.flagWords == b.flagWords && a.counters == b.counters && a.locations == b.locations;
}

void restoresAllOrNothing(std::string_view saved) {
    static LoadedWorld loaded(standardFixture(), "DIRECT");
    loaded.reset();
    World& world = loaded.world();
    const SavedGame before = captureSavedGame(world);
    DataFile file = DataFile::fromBytes(Bytes(saved));
    SavedGame game;
    try {
        game = readSavedGame(file, world.objectEnd());
        restoreSavedGame(world, game);
    } catch (const RuntimeFailure& failure) {
        const int n = failure.number();
        if (n != failure::ILLEGAL_FUNCTION_CALL && n != failure::OVERFLOW && n != failure::INPUT_PAST_END) {
            violation("a restore failed with an unexpected number", n);
        }
        if (!sameGame(before, captureSavedGame(world))) violation("a failed restore changed the World");
        return;
    }
    if (!sameGame(game, captureSavedGame(world))) violation("a restore did not store what it read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view saved(reinterpret_cast<const char*>(data), size);
    const std::uint8_t flags = saved.empty() ? 0 : byteAt(saved, 0);

    writeAdventureOnce();
    restoresAllOrNothing(saved);
    clearScratch({"GAME.DAT", "GAME.REF", "DIRECT.DAT", "DIRECT.REF"});
    writeFile(scratchDirectory() / "IN.SAV", saved);

    CheckingTerminal terminal((flags & 1) != 0 ? 40 : 80);
    terminal.type("GAME\r ");
    // Each Enter after a command also answers an error report, when one comes.
    terminal.type((flags & 2) != 0 ? "load\rin\r\r" : "LOAD\rIN\r\r");
    terminal.type("I\r\rL\r\rN\r\rE\r\rSAVE\rOUT\r\rLOAD\rOUT.SAV\r\rTAKE LAMP\r\rI\r\r");
    App app(terminal, scratchDirectory());
    try {
        app.run();
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    if (!app.endReason()) violation("the run ended without a ProgramEnd");
    return 0;
}
