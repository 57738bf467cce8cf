// qdb check and qdb dump on arbitrary database files: qdb's reader of a
// database (the core of both) directly, then both commands on the files.
// Input: the data file (with a two-byte length in front), then the text file.
// The rule: no crash; check answers 0, 1 or 2; a database that check finds
// clean loads in the interpreter, and its first room is described without a
// failure; when dump writes the source of a loadable database, qdb build
// accepts it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "commands/Commands.h"
#include "console/Console.h"
#include "database/DataFile.h"
#include "database/Loader.h"
#include "database/TextFile.h"
#include "database/World.h"
#include "image/ImageReader.h"
#include "play/TurnCycle.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

// What check calls clean, the interpreter loads, and it shows the first room.
void playsInTheInterpreter(const std::filesystem::path& refPath, const Bytes& dat) {
    LoadingConsole screen;
    World world;
    loadWithoutFault(world, screen.console, refPath, dat, "qdb check finds no fault in a database");
    ParsedCommand command;
    ProgramRunner runner(world, screen.console, command, scratchDirectory());
    TurnCycle cycle(world, screen.console, command, runner);
    try {
        cycle.describeRoom();
    } catch (const RuntimeFailure& failure) {
        violation("qdb check finds no fault in a database whose first room fails", failure.number());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input({reinterpret_cast<const char*>(data), size});
    const Bytes dat(input.part());
    const Bytes ref(input.rest());
    const std::filesystem::path dir = scratchDirectory();
    clearScratch();
    writeFile(dir / "IN.DAT", dat);
    writeFile(dir / "IN.REF", ref);
    try {
        const qdb::ReadReport report = qdb::readImage(dat, ref);
        if (report.loadable && !report.complete) violation("loadable but not completely read");

        std::ostringstream out, err;
        const int checked = qdb::runCommand({"check", (dir / "IN").string()}, out, err);
        if (checked < 0 || checked > 2) violation("qdb check exit status", checked);
        if (checked == qdb::EXIT_OK) playsInTheInterpreter(dir / "IN.REF", dat);
        const std::string source = (dir / "dumped.qdb").string();
        if (qdb::runCommand({"dump", (dir / "IN").string(), "-o", source}, out, err) == qdb::EXIT_OK &&
            report.loadable) {
            if (qdb::runCommand({"build", source, "-o", (dir / "AGAIN").string()}, out, err) != qdb::EXIT_OK) {
                violation("the source qdb dump wrote of a loadable database does not build");
            }
        }
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    return 0;
}
