// What qdb check promises: a database it finds clean plays. Input: the data
// file (with a two-byte length in front), the text file (likewise), then
// bytes that choose the commands. When check is clean the adventure is
// played through the real App for a hundred commands, each a verb word and
// perhaps a noun word of its own vocabulary, so that its auto actions run
// every turn and its programs run as the player reaches them.
// The rule: no failure of the adventure's own making (5 illegal function
// call, 6 overflow, 62 input past end, 63 bad record number) is reported;
// the failures of files a save or restore names are the player's.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/App.h"
#include "commands/Commands.h"
#include "image/ImageReader.h"
#include "image/WordTables.h"
#include "support/RuntimeFailure.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

constexpr int COMMANDS = 100;

// Fails the rule at the first report of an adventure's own failure.
class PlayWatch : public CheckingTerminal {
public:
    using CheckingTerminal::CheckingTerminal;
    void present(const Screen& screen) override {
        watch(screen);
        CheckingTerminal::present(screen);
    }

private:
    static void watch(const Screen& screen) {
        static const std::string REPORT = "<*** ERROR ";
        for (int r = 1; r <= Screen::ROWS; ++r) {
            const std::string row = screen.rowBytes(r);
            const auto at = row.find(REPORT);
            if (at == std::string::npos) continue;
            const int number = std::atoi(row.c_str() + at + REPORT.size());
            if (number == failure::ILLEGAL_FUNCTION_CALL || number == failure::OVERFLOW ||
                number == failure::INPUT_PAST_END || number == failure::BAD_RECORD_NUMBER) {
                violation("qdb check finds no fault in a database that fails in play", number);
            }
        }
    }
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
