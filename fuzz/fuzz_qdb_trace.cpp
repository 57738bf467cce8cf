// qdb trace on arbitrary database files and keys: the tracer decodes and
// names every program a damaged database runs, follows every change it makes
// to the World, and the failures the error trap reports on the way. Input:
// the data file (with a two-byte length in front), the text file (likewise),
// then the keys after the name (no "/", so that saves stay in the scratch
// directory). The rule: no crash; the trace ends with status 0 whatever the
// database holds; and the transcript it writes beside its trace file (-o) is
// the one the interpreter writes through the plain stream for the name and
// the same keys, byte for byte: tracing never changes play. (qdb types the
// name itself, so the trace is given the keys without it.)

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/App.h"
#include "commands/ExitCodes.h"
#include "commands/TraceCommand.h"
#include "displays/StreamTerminal.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

// A walkthrough's keys are bounded, and so is the run.
constexpr std::size_t MAX_KEYS = 4096;

std::string keysOf(std::string_view typed) {
    std::string keys;
    for (const char c : typed.substr(0, MAX_KEYS)) {
        if (c != '/') keys += c;
    }
    return keys;
}

// The adventure's folder, where its saves go, holding only its two files.
std::filesystem::path freshGame(const std::filesystem::path& dir, std::string_view dat, std::string_view ref) {
    const std::filesystem::path game = dir / "game";
    std::filesystem::remove_all(game);
    std::filesystem::create_directory(game);
    writeFile(game / "GAME.DAT", dat);
    writeFile(game / "GAME.REF", ref);
    return game;
}

// The transcript the interpreter writes through the plain stream for the keys.
std::string playedPlainly(const std::filesystem::path& dir, const std::filesystem::path& game) {
    const int in = ::open((dir / "named").c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open((dir / "played").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    {
        StreamTerminal stream(in, out);
        App(stream, game, &stream).run();
    }
    ::close(in);
    ::close(out);
    std::ifstream file(dir / "played", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input({reinterpret_cast<const char*>(data), size});
    const std::string_view dat = input.part();
    const std::string_view ref = input.part();
    const std::filesystem::path dir = scratchDirectory();
    clearScratch();
    const std::string keys = keysOf(input.rest());
    writeFile(dir / "keys", keys);
    writeFile(dir / "named", "GAME\n" + keys);
    try {
        qdb::TraceRequest request;
        request.base = freshGame(dir, dat, ref) / "GAME";
        request.output = dir / "trace.txt";
        std::ostringstream transcript, err;
        const int typed = ::open((dir / "keys").c_str(), O_RDONLY | O_CLOEXEC);
        const int status = qdb::runTrace(request, typed, transcript, err);
        ::close(typed);
        if (status != qdb::EXIT_OK) violation("qdb trace of files it can read ends with status", status);
        // The interpreter starts where the trace did: no saves of its making.
        if (playedPlainly(dir, freshGame(dir, dat, ref)) != transcript.str()) {
            violation("qdb trace writes another transcript than the interpreter");
        }
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    return 0;
}
