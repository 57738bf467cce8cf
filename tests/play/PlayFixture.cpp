/*
 * Builds the mill adventure, writes it to a temporary directory, loads it and drives the resulting
 * game with scripted keys. The constructor does the writing and loading in a fixed order; after
 * that, play(), enter() and commands() queue keys on the terminal and hand control to the turn
 * cycle, and text() and transcript() read the screen back. Keys running out is the normal end of a
 * script and is reported by a ProgramEnd exception, which play() and commands() absorb.
 */
#include "PlayFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "database/DataFile.h"
#include "database/Loader.h"
#include "support/ProgramEnd.h"
#include "support/TokenPrograms.h"

namespace quorvan::testing {
namespace {

std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvan-play-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name afterwards. Each
    // game gets its own directory, and games never share files.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Returns the directory so that the constructor can write the files while it initialises dir. The
// name MILL must match the files opened there.
std::filesystem::path writeFixture(const DatabaseFixture& fixture, const std::filesystem::path& dir) {
    fixture.writeTo(dir, "MILL");
    return dir;
}

std::string trimmed(std::string text) {
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void untilEndOfInput(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramEnd& end) {
        // Any other reason for ending, and any other exception, still reaches the test.
        if (end.reason() != ProgramEnd::Reason::END_OF_INPUT) throw;
    }
}

}  // namespace

DatabaseFixture millAdventure() {
    DatabaseFixture f;
    f.verbs = {"TAKE", "DROP", "GO", "EXAMINATI", "GET", "NORTH", "OPEN", "PUT",
               "SNUFF", "LIGHT", "XYZZY", "WAIT", "PRAY", "CARRY", "EXAMINE"};
    // Words 16 to 27 stay empty. With 25 words to a chunk, number 28 falls in the second chunk at
    // 28 - 25 = 3.
    f.verbs.resize(27);
    f.verbs.push_back("JUMP");  // word 28: chunk 2, slot 3
    f.verbSynonyms = {{5, 1}, {6, 3}, {14, 1}, {15, 4}};
    f.nouns = {"", "LAMP", "BOX", "ROCK", "COIN", "NORTH", "DOOR", "FEATHER", "PEBBLE", "GHOST"};
    // Pairs of noun number and object number. NORTH and DOOR have no pair and so no object.
    f.nounObjects = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {8, 5}, {9, 6}, {10, 12}};
    f.objects = {
        {1, 1, 10, 5, "brass lamp", "A brass lamp lies on the floor. There is oil in it."},
        {1, 1, 20, 0, "wooden box", "A wooden box stands here."},
        {1, 1, 255, 0, "huge rock", "A huge rock blocks the way."},
        {2, 2, 1, 10, "gold coin", "A gold coin glints."},
        {255, 1, 5, 2, "feather", "A feather."},
        {0, 0, 6, 0, "pebble", "A pebble."},
    };
    f.startRoom = 1;
    // The six exits stand in the order N, S, E, W, U, D, and 0 means no passage: the mill leads
    // north to 2, east to 3 and down to 1.
    f.rooms = {
        {{2, 0, 3, 0, 0, 1}, "Old Mill", "You are in an old mill. Flour dust hangs in the air.    "},
        {{0, 1, 0, 0, 0, 0}, "Dark Cellar", "A damp cellar."},
        {{0, 0, 0, 1, 0, 0}, std::string(mill::HALL_NAME), "A vast hall."},
        {{0, 0, 0, 0, 9, 0}, "Broken Stair", "A stair ends in the air."},
    };
    f.messages = {"The door creaks open.\r", "You see nothing special.\r", "A cold wind blows.\r",
                  "The box is nailed down.\r", "The lamp is dented.\r"};
    f.autoActions = {program({"in-room", 2, "print", 3, 0})};
    // Keys are verb and noun numbers, and noun 1 is the entry used when the noun has no program of
    // its own. Print takes a message number counted from 1.
    f.programs = {
        {{1, 3}, program({"print", 4, 0})},             // TAKE BOX
        {{4, 1}, program({"print", 2, 0})},             // EXAMINE
        {{4, 2}, program({"print", 5, 0})},             // EXAMINE LAMP
        {{7, 7}, program({"print", 1, 0})},             // OPEN DOOR
        {{8, 1}, program({"print", 0, "print", 1, 0})},  // PUT: cut short by its zero argument
        {{9, 1}, program({"light-off", 0})},            // SNUFF
        {{10, 1}, program({"light-on", 0})},            // LIGHT
        {{11, 1}, program({"go-to", 3, 0})},            // XYZZY: to the great hall
        {{12, 1}, program({0})},                        // WAIT: the empty program
    };
    return f;
}

// Members are initialised in the order the class declares them, so world and command exist before
// runner and turnCycle take them. Keep that order when adding members.
PlayGame::PlayGame(const DatabaseFixture& fixture, int width)
    : dir(writeFixture(fixture, makeTempDir())),
      terminal(width),
      console(terminal),
      runner(world, console, command, dir),
      turnCycle(world, console, command, runner) {
    console.setWidth(width);
    console.clearScreen();
    world.textFile = TextFile::open(dir / "MILL.REF");
    DataFile dataFile = DataFile::open(dir / "MILL.DAT");
    // Queued before load() and used up by it; a blank left over would become part of the first
    // command line.
    terminal.type(" ");
    Loader(world, console, dataFile, width).load();
}

PlayGame::~PlayGame() {
    // The text file stays open for the whole game, so it is closed before its directory goes. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    world.textFile.close();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void PlayGame::play(std::string_view keys) {
    terminal.type(keys);
    untilEndOfInput([this] { turnCycle.play(); });
}

// Does not absorb exceptions, so tests can check for a RuntimeFailure raised by the command.
CommandOutcome PlayGame::enter(std::string_view line) {
    terminal.type(line);
    terminal.type("\r");
    return turnCycle.commandStep();
}

void PlayGame::commands(std::string_view keys) {
    terminal.type(keys);
    untilEndOfInput([this] {
        // The loop has no exit of its own; the exception raised when the keys run out ends it. The
        // keys must hold their own carriage returns.
        for (;;) turnCycle.commandStep();
    });
}

std::string PlayGame::text(int r) const { return trimmed(row(r)); }

std::string PlayGame::transcript() const {
    std::string all;
    int last = 0;
    // Finds the last row with text first, so that blank rows between texts are kept as empty lines
    // and those below are dropped. The status line on row 25 is left out.
    for (int r = 1; r <= 24; ++r) {
        if (!text(r).empty()) last = r;
    }
    for (int r = 1; r <= last; ++r) {
        if (r > 1) all += '\n';
        all += text(r);
    }
    return all;
}

}  // namespace quorvan::testing
