// Loads an adventure made of arbitrary data-file and text-file bytes and plays
// a few commands on it through the real App. Input: a flag byte (bit 0: a
// 40-column display), the data file and the text file (each with a two-byte
// length in front), then the keys typed after the name and the space bar.
// The rule: every failure is reported by the trap with a known number, and
// the run ends by a ProgramEnd; when the keys run out it ends with END_OF_INPUT.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input({reinterpret_cast<const char*>(data), size});
    const std::uint8_t flags = input.byte();
    const std::string_view dat = input.part();
    const std::string_view ref = input.part();
    const std::string_view keys = input.rest();

    clearScratch();
    writeFile(scratchDirectory() / "GAME.DAT", dat);
    writeFile(scratchDirectory() / "GAME.REF", ref);

    CheckingTerminal terminal((flags & 1) != 0 ? 40 : 80);
    terminal.type("GAME\r ");
    typeKeys(terminal, keys);
    playToTheEnd(terminal);
    if (!terminal.finished()) violation("the terminal was not restored");
    return 0;
}
