// The terminal edition's side of the browser tests: plays a key script
// against the memory terminal and prints the 25 rows at each check, so that
// the page's rows can be compared with them.
//
//     play-keys SCRIPT FOLDER [COLUMNS]
//     play-keys --constants
//
// FOLDER holds the adventures; the run plays in a copy of it. The script has
// one step a line: "type TEXT" (each character one key), "press NAME" (a key
// by its browser name, such as Enter, F1 or Control+ArrowLeft) and "check"
// (the rows as they stand when the program next waits for a key with every
// earlier key taken). Lines starting with # are comments.
// Output: for each check, "check N", the 25 rows and a line "cursor ROW
// COLUMN shown|hidden bells COUNT"; then "end". With --constants it prints
// the key codes and the save size the page must share (printConstants).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/App.h"
#include "console/Terminal.h"
#include "displays/CodePage437.h"
#include "displays/CursesKeys.h"
#include "support/ProgramEnd.h"
#include "tokens/SaveFile.h"

// For the key codes of ncurses alone.
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

namespace {

using quorvan::Key;
namespace keys = quorvan::keys;

struct Check {};
using Step = std::variant<Key, Check>;

// The PC keys the terminal edition gives for the browser's key names, by its
// own conversions (cursesKeys) and the codes of console/Key.h. Scripts press
// them, and the page's table is checked against them (keys.test.mjs).
std::map<std::string, Key> terminalKeys() {
    using namespace quorvan::cursesKeys;
    std::map<std::string, Key> named = {
        {"Enter", *functionKey(KEY_ENTER)}, {"Backspace", *functionKey(KEY_BACKSPACE)},
        {"Tab", *characterKey('\t')}, {"Escape", *characterKey(keys::ESC)},
        {"ArrowUp", *functionKey(KEY_UP)}, {"ArrowDown", *functionKey(KEY_DOWN)},
        {"ArrowLeft", *functionKey(KEY_LEFT)}, {"ArrowRight", *functionKey(KEY_RIGHT)},
        {"Home", *functionKey(KEY_HOME)}, {"End", *functionKey(KEY_END)},
        {"PageUp", *functionKey(KEY_PPAGE)}, {"PageDown", *functionKey(KEY_NPAGE)},
        {"Insert", *functionKey(KEY_IC)}, {"Delete", *functionKey(KEY_DC)},
        // The terminal learns the codes of these from terminfo as it starts.
        {"Control+ArrowLeft", Key::extended(keys::SCAN_CTRL_LEFT)},
        {"Control+ArrowRight", Key::extended(keys::SCAN_CTRL_RIGHT)},
        {"Control+End", Key::extended(keys::SCAN_CTRL_END)},
        {"Control+Cancel", Key::extended(keys::SCAN_BREAK)},
    };
    for (int n = 1; n <= 12; ++n) named["F" + std::to_string(n)] = *functionKey(KEY_F(n));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string key = std::string("Key") + letter;
        named["Control+" + key] = *characterKey(static_cast<unsigned long>(letter - '@'));  // what a terminal sends
        named["Alt+" + key] = altKey(static_cast<unsigned long>(letter));
    }
    for (char digit = '0'; digit <= '9'; ++digit) named[std::string("Alt+Digit") + digit] = altKey(static_cast<unsigned long>(digit));
    return named;
}

const std::map<std::string, Key>& namedKeys() {
    static const std::map<std::string, Key> table = terminalKeys();
    return table;
}

// The figures the page must share with the terminal edition: each named
// key as "key NAME CODE" (code | scan << 8, the page's form), and the
// largest save a restore reads.
void printConstants() {
    for (const auto& [name, key] : namedKeys()) std::printf("key %s %d\n", name.c_str(), key.code | key.scan << 8);
    std::printf("save-size-limit %llu\n", static_cast<unsigned long long>(quorvan::SAVE_FILE_SIZE_LIMIT));
}

std::deque<Step> readScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::deque<Step> steps;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line == "check") {
            steps.emplace_back(Check{});
        } else if (line.rfind("type ", 0) == 0) {
            for (char c : line.substr(5)) steps.emplace_back(Key::character(static_cast<std::uint8_t>(c)));
        } else if (line.rfind("press ", 0) == 0) {
            const auto found = namedKeys().find(line.substr(6));
            if (found == namedKeys().end()) throw std::runtime_error("unknown key: " + line.substr(6));
            steps.emplace_back(found->second);
        } else {
            throw std::runtime_error("unknown step: " + line);
        }
    }
    return steps;
}

// The memory terminal with checks in its key queue.
class ScriptTerminal : public quorvan::Terminal {
public:
    ScriptTerminal(std::deque<Step> steps, int columns) : steps_(std::move(steps)), columns_(columns) {}

    int columns() override { return columns_; }
    void present(const quorvan::Screen& screen) override { screen_ = screen; }
    std::optional<Key> readKey(bool wait) override {
        while (!steps_.empty() && std::holds_alternative<Check>(steps_.front())) {
            printCheck();
            steps_.pop_front();
        }
        if (steps_.empty()) {
            if (wait) throw quorvan::ProgramEnd(quorvan::ProgramEnd::Reason::END_OF_INPUT);
            return std::nullopt;
        }
        const Key key = std::get<Key>(steps_.front());
        steps_.pop_front();
        return key;
    }
    // Keys typed ahead are those up to the next check, as in the page.
    void discardTypedKeys() override {
        while (!steps_.empty() && std::holds_alternative<Key>(steps_.front())) steps_.pop_front();
    }
    void bell() override { ++bells_; }
    void finish(const quorvan::Screen& screen) override {
        screen_ = screen;
        // Checks after the end see the last screen, as the page keeps it.
        for (const Step& step : steps_) {
            if (std::holds_alternative<Check>(step)) printCheck();
        }
        steps_.clear();
    }

private:
    void printCheck() {
        std::string out = "check " + std::to_string(++checks_) + "\n";
        for (int row = 1; row <= quorvan::Screen::ROWS; ++row) {
            for (int column = 1; column <= screen_.width; ++column) {
                out += quorvan::codePage437Utf8(screen_.at(row, column).byte);
            }
            out += "\n";
        }
        out += "cursor " + std::to_string(screen_.row) + " " + std::to_string(screen_.column) + " " +
               (screen_.cursorVisible ? "shown" : "hidden") + " bells " + std::to_string(bells_) + "\n";
        std::fputs(out.c_str(), stdout);
    }

    std::deque<Step> steps_;
    int columns_;
    quorvan::Screen screen_{};
    int checks_ = 0;
    int bells_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--constants") {
        printConstants();
        return 0;
    }
    if (argc < 3 || argc > 4) {
        std::fputs("usage: play-keys SCRIPT FOLDER [COLUMNS] | play-keys --constants\n", stderr);
        return 2;
    }
    try {
        namespace fs = std::filesystem;
        const fs::path work = fs::temp_directory_path() / ("quorvan-play-keys-" + std::to_string(::getpid()));
        fs::create_directories(work);
        for (const auto& entry : fs::directory_iterator(argv[2])) {
            if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
        }
        ScriptTerminal terminal(readScript(argv[1]), argc == 4 ? std::atoi(argv[3]) : 80);
        quorvan::App(terminal, work).run();
        fs::remove_all(work);
        std::fputs("end\n", stdout);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "play-keys: %s\n", failure.what());
        return 1;
    }
    return 0;
}
