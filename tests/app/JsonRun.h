#pragma once
// Whole-program runs of the JSON display for the tests: the real App on a
// JsonTerminal in a folder holding the demo adventure, its input given as
// message lines, its output read back line by line; and the same keys on
// the memory terminal, handed over one message at a time, with the screen
// at each wait where it has none left.

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/Key.h"
#include "console/Screen.h"
#include "support/GameHarness.h"

namespace quorvan::testing {

using Json = nlohmann::json;

// A folder of its own with DEMO.DAT and DEMO.REF, as the build made them.
class DemoFolder {
public:
    DemoFolder();
    const std::filesystem::path& path() const { return harness_.directory(); }

private:
    GameHarness harness_;
};

// The walkthrough of the demo, one command line an element (the name and
// the space bar first).
std::vector<std::string> demoWalkthrough();

// Message lines: a line typed and entered, a text typed, a key by name.
std::string lineMessage(std::string_view text);
std::string textMessage(std::string_view text);
std::string keyMessage(std::string_view name);

struct JsonRunResult {
    std::vector<std::string> lines;  // the output as written, one message a line
    std::vector<Json> messages;      // the same, parsed (a line that is no JSON object fails the test)
    std::size_t heldInput = 0;       // what the display's reader held at the end

    std::vector<Json> ofType(std::string_view type) const;
    const Json& end() const;  // the last message, which must be the end
};

// Plays input (each element one line, the line feed added) through the JSON
// display in folder, handed over in reads of at most chunk bytes; the running
// text goes to transcript too when one is named (--transcript).
JsonRunResult playJson(const std::filesystem::path& folder, const std::vector<std::string>& input,
                       std::size_t chunk = 4096, const std::filesystem::path& transcript = {});

// What the memory terminal shows at a wait where no key is left.
struct Shown {
    Screen screen;
    int bells = 0;
    std::string wait;  // "line" or "key"
};

// Plays batches on the memory terminal, one batch at each wait where none is
// left, and hands back what was shown at each such wait, the last screen last.
std::vector<Shown> playStepped(const std::filesystem::path& folder, std::deque<std::vector<Key>> batches);

// The keys of typed text (ASCII) and Enter.
std::vector<Key> lineKeys(std::string_view text);

// The plain stream's transcript of bytes played in folder.
std::string plainTranscript(const std::filesystem::path& folder, std::string_view bytes);

// The rows of a screen as the JSON display writes them, and its cursor.
Json rowsOf(const Screen& screen);
Json cursorOf(const Screen& screen);

// Row 25 of an update or end message.
std::string statusRow(const Json& message);

}  // namespace quorvan::testing
