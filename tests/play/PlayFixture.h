#pragma once
// A small adventure and a game loaded from it through the real loader, played
// on the in-memory terminal with scripted keys.

#include <filesystem>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "displays/MemoryTerminal.h"
#include "database/World.h"
#include "play/TurnCycle.h"
#include "support/DatabaseFixture.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"

namespace quorvan::testing {

// Rooms, objects and words of the test adventure, by number.
namespace mill {
inline constexpr int OLD_MILL = 1;    // lit start room: exits N, E, D (down leads back here)
inline constexpr int CELLAR = 2;      // exit S; holds the coin
inline constexpr int GREAT_HALL = 3;  // 26-character name, no objects; exit W
inline constexpr int STAIR = 4;       // its up exit names room 9, which does not exist
inline constexpr int LAMP = 1, BOX = 2, ROCK = 3, COIN = 4, FEATHER = 5, PEBBLE = 6;
// The whole name field of the great hall; the heading shows all but the last letter.
inline constexpr std::string_view HALL_NAME = "Hall of the Mountain Kingz";
}  // namespace mill

// Verbs: TAKE 1, DROP 2, GO 3, EXAMINATI 4, GET (= 1), NORTH (= 3), OPEN, PUT,
// SNUFF (light off), LIGHT (light on), XYZZY (to the great hall), WAIT (empty
// program), PRAY (no program), CARRY (= 1, synonym byte 33), EXAMINE (= 4)
// and JUMP as word 28 in the second chunk. Nouns: 1 empty, LAMP, BOX, ROCK,
// COIN, NORTH, DOOR, FEATHER, PEBBLE, GHOST (object 12, which does not
// exist). Programs: TAKE BOX and EXAMINE LAMP print their own messages. An
// auto action prints "A cold wind blows." in the cellar.
DatabaseFixture millAdventure();

class PlayGame {
public:
    explicit PlayGame(const DatabaseFixture& fixture = millAdventure(), int width = 80);
    ~PlayGame();
    PlayGame(const PlayGame&) = delete;
    PlayGame& operator=(const PlayGame&) = delete;

    // Types the keys and plays until they run out.
    void play(std::string_view keys);
    // Types the line and Enter and runs one command step.
    CommandOutcome enter(std::string_view line);
    // Types the keys and runs command steps until they run out.
    void commands(std::string_view keys);

    std::string row(int r) const { return console.screen().rowBytes(r); }
    // Row r without its trailing blanks.
    std::string text(int r) const;
    // The rows 1..24 that hold text, trailing blanks removed, joined by '\n'.
    std::string transcript() const;

    std::filesystem::path dir;
    MemoryTerminal terminal;
    Console console;
    World world;
    ParsedCommand command;
    ProgramRunner runner;
    TurnCycle turnCycle;
};

}  // namespace quorvan::testing
