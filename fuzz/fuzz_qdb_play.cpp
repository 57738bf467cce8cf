// What qdb check promises: a database it finds clean plays. Input: the data
// file (with a two-byte length in front), the text file (likewise), then
// bytes that choose the commands. When check is clean the adventure is
// played through the real App for a hundred commands, each a verb word and
// perhaps a noun word of its own vocabulary, so that its auto actions run
// every turn and its programs run as the player reaches them.
// The rule: no failure that check rules out is reported. Check looks at the
// database, not at a game: it rules out every failure its bytes alone make
// (an argument that names nothing, a program cut short, a text pointer to no
// record, a load that fails), not one that the play so far brings about. So
// these are the player's and the game's, and allowed: a go-to-object whose
// object is nowhere or carried when it runs, and the failures of files a
// save or restore names (a restore reads its file with the data file's
// reader, so those count once play has begun).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/App.h"
#include "commands/Commands.h"
#include "database/DatabaseLocations.h"
#include "image/ImageReader.h"
#include "image/WordTables.h"
#include "support/RuntimeFailure.h"
#include "tokens/TokenLocations.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

constexpr int COMMANDS = 100;

// A failure that the state of play can bring about in a database check
// finds clean.
bool unforeseeable(int location, bool playing) {
    if (location == tokenLocation::DESTINATION_ROOM) return true;
    if (location >= savedGameLocation::SAVE_CREATE && location <= savedGameLocation::RESTORE_OPEN) return true;
    return playing && location >= databaseLocation::DATA_FILE_OPEN && location <= databaseLocation::DATA_FILE_TOO_LARGE;
}

// Fails the rule at the first report of a failure check rules out.
class PlayWatch : public CheckingTerminal {
public:
    using CheckingTerminal::CheckingTerminal;
    void present(const Screen& screen) override {
        watch(screen);
        CheckingTerminal::present(screen);
    }

private:
    void watch(const Screen& screen) {
        static const std::string REPORT = "<*** ERROR ";
        static const std::string LINE = "in line ";
        static const std::string START = "[Depress space bar to begin play.]";
        bool startShown = false;
        for (int r = 1; r <= Screen::ROWS; ++r) {
            const std::string row = screen.rowBytes(r);
            if (row.find(START) != std::string::npos) startShown = true;
            const auto at = row.find(REPORT);
            const auto line = row.find(LINE, at);
            if (at == std::string::npos || line == std::string::npos) continue;
            const int number = std::atoi(row.c_str() + at + REPORT.size());
            const int location = std::atoi(row.c_str() + line + LINE.size());
            const bool checkRulesOut = number == failure::ILLEGAL_FUNCTION_CALL || number == failure::OVERFLOW ||
                                       number == failure::INPUT_PAST_END || number == failure::BAD_RECORD_NUMBER;
            if (checkRulesOut && !unforeseeable(location, playing_)) {
                violation("qdb check finds no fault in a database that fails in play", number * 1000L + location);
            }
        }
        // Play begins once the loader has asked for the space bar.
        playing_ = playing_ || startShown;
    }

    bool playing_ = false;
};

std::vector<std::string> words(const Bytes& table) {
    std::vector<std::string> found;
    for (const qdb::WordSlot& slot : qdb::effectiveWords(table)) found.push_back(slot.word);
    return found;
}

// A hundred command lines, each chosen by two bytes of choice.
std::string commands(const qdb::Image& image, std::string_view choice) {
    const std::vector<std::string> verbs = words(image.verbTable);
    const std::vector<std::string> nouns = words(image.nounTable);
    std::string keys;
    for (int i = 0; i < COMMANDS && !verbs.empty(); ++i) {
        const auto pick = [&](std::size_t k) { return k < choice.size() ? byteAt(choice, k) : static_cast<std::uint8_t>(static_cast<std::size_t>(i) * 7 + k); };
        const std::uint8_t v = pick(2 * static_cast<std::size_t>(i));
        const std::uint8_t n = pick(2 * static_cast<std::size_t>(i) + 1);
        keys += verbs[v % verbs.size()];
        if (!nouns.empty() && n % 4 != 0) keys += " " + nouns[n % nouns.size()];
        keys += '\r';
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input({reinterpret_cast<const char*>(data), size});
    const Bytes dat(input.part());
    const Bytes ref(input.part());
    const std::string_view choice = input.rest();
    const std::filesystem::path dir = scratchDirectory();
    clearScratch();
    writeFile(dir / "GAME.DAT", dat);
    writeFile(dir / "GAME.REF", ref);
    try {
        std::ostringstream out, err;
        if (qdb::runCommand({"check", (dir / "GAME").string()}, out, err) != qdb::EXIT_OK) return 0;
        const qdb::ReadReport report = qdb::readImage(dat, ref);
        PlayWatch terminal(80);
        terminal.type("GAME\r ");
        terminal.type(commands(report.image, choice));
        App app(terminal, dir);
        app.run();
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    return 0;
}
