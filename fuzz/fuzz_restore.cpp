// Restores arbitrary save-file bytes into the standard adventure through the
// real App (LOAD runs token 58), then plays on: the inventory, a look, a walk,
// a save of the restored state and a second restore of what was saved. Input:
// the save file's bytes; the first byte also chooses the width (bit 0) and
// whether the restore is done from a name of other letter case (bit 1).

#include <cstddef>
#include <cstdint>
#include <exception>

#include "FuzzSupport.h"
#include "app/App.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view saved(reinterpret_cast<const char*>(data), size);
    const std::uint8_t flags = saved.empty() ? 0 : byteAt(saved, 0);

    writeAdventureOnce();
    clearScratch({"GAME.DAT", "GAME.REF"});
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
