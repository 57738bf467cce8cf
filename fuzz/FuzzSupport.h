#pragma once
// Shared pieces of the fuzz targets: a scratch directory reused across runs,
// the set of failure numbers the interpreter may raise, a memory terminal that
// checks every error report it is shown, the checks and set-ups the targets
// have in common, the adventure they play, and a reader that splits one fuzz
// input into parts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/Key.h"
#include "displays/MemoryTerminal.h"
#include "database/World.h"
#include "support/Bytes.h"
#include "support/DatabaseFixture.h"

namespace quorvan::fuzzing {

// One directory per process (quorvan-fuzz-PID, under /dev/shm when it is
// there), made at the first call and removed when the process ends, or by a
// later process when it ended without running its exit handlers.
const std::filesystem::path& scratchDirectory();

// Removes every file in the scratch directory but those named in keep.
void clearScratch(std::initializer_list<std::string_view> keep = {});

void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The failure numbers of support/RuntimeFailure.h.
bool isKnownFailure(int number);

// Reports a broken rule and aborts, so that the fuzzer keeps the input.
[[noreturn]] void violation(std::string_view what, long value = 0);

// Checks every screen it is shown: an error report ("<*** ERROR n has occured
// in line m ***>") must carry a known failure number.
class CheckingTerminal : public MemoryTerminal {
public:
    using MemoryTerminal::MemoryTerminal;
    void present(const Screen& screen) override;
    void finish(const Screen& screen) override;
};

// Breaks a rule unless the cursor is on the screen, both as the screen holds
// it and as the console's cursor queries answer.
void checkCursor(const Console& console);

// A terminal and a console of 80 columns as the loader finds them: the screen
// cleared, and the space bar that ends the introduction typed ahead.
struct LoadingConsole {
    LoadingConsole();
    MemoryTerminal terminal;
    Console console;
};

// Loads a database (the data file's bytes, the text file at refPath) into world
// as the interpreter does, past the space bar; a failure or a count mismatch
// breaks the rule "<rule> the loader fails on" or "... stops on".
void loadWithoutFault(World& world, Console& console, const std::filesystem::path& refPath,
                      const Bytes& dat, std::string_view rule);

// The key that starts at bytes[i]: a byte 0 and the byte after it make one
// extended key (that scan code, and i moves on to it), every other byte one
// character key.
Key keyAt(std::string_view bytes, std::size_t& i);

// Queues bytes as keys, read by keyAt; a byte 0 at the end is no key. Save and
// file names stay inside the scratch directory: a "/" is never typed.
void typeKeys(MemoryTerminal& terminal, std::string_view bytes);

// Runs the real App on terminal in the scratch directory: no exception may
// escape it, and it must end by a ProgramEnd.
void playToTheEnd(Terminal& terminal);

// The adventure the targets play: three rooms (one with an exit to a room the
// adventure lacks), objects of every weight class and one shortened by blank
// removal, messages, auto actions, and verbs for save (SAVE), restore (LOAD),
// the echo tokens, game over (QUIT), and programs that move things about.
testing::DatabaseFixture standardFixture();

// An adventure loaded once by the real loader, with its starting play state
// kept so that every fuzz run starts from the same World.
class LoadedWorld {
public:
    // Writes the fixture as NAME in the scratch directory and loads it.
    LoadedWorld(const testing::DatabaseFixture& fixture, const std::string& name);
    World& world() { return world_; }
    void reset();  // back to the state right after loading

private:
    World world_;
    std::vector<Bytes> objects_;
    std::vector<Bytes> autoActions_;
    Int16 currentRoom_ = 0;
    Int16 lastDescribedRoom_ = 0;
    std::string visited_;
    Int16 lightOn_ = 0;
    Int16 health_ = 0;
    Int16 load_ = 0;
    Int16 score_ = 0;
    std::array<Int16, 256> counters_{};
    std::array<Int16, 33> flagWords_{};
    Int16 lastWeight_ = 0;
    Int16 spareSaveValue_ = 0;
};

// Splits one fuzz input: a part with a two-byte length in front, a byte, or
// whatever remains.
class InputReader {
public:
    explicit InputReader(std::string_view data) : data_(data) {}
    std::string_view part();  // two bytes of length (big-endian), then that many bytes
    std::uint8_t byte();      // 0 when nothing is left
    std::string_view rest();
    bool empty() const { return data_.empty(); }

private:
    std::string_view take(std::size_t count);
    std::string_view data_;
};

// The length-prefixed form InputReader::part reads (for the seed generator).
std::string lengthPrefixed(std::string_view bytes);

}  // namespace quorvan::fuzzing
