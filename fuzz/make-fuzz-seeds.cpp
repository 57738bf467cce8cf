// Writes the seed corpus of the fuzz targets: a few tiny valid inputs made
// with the fixture builder, each in DIRECTORY/<target>/. (The qdb targets'
// other seeds are sources and databases made by qdb itself.) Run by hand when the
// input layout of a target changes:  make-fuzz-seeds fuzz/corpus

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "tokens/SaveFile.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

// Set once in main() before the first seed function runs; seed() puts each target's directory
// below it.
std::filesystem::path root;

// Makes the target's directory first, with its missing parents, so the run can start from a
// DIRECTORY that does not exist yet.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const std::filesystem::path dir = root / target;
    std::filesystem::create_directories(dir);
    writeFile(dir / name, bytes);
}

// Each value becomes one byte, so 200 is stored as 0xC8. Zeros survive because the bytes are
// appended one at a time; a string literal turned into a std::string would stop at its first zero.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

void loadAndPlaySeeds() {
    const testing::DatabaseFixture::Files standard = standardFixture().build();
    const std::string keys = "LOOK\rI\rN\rS\rOPEN DOOR\rTAKE LAMP\rECHO it\rE\rD\r\r";
    // The flag byte is built with std::string(1, '\0') because the literal "\0" would convert to
    // an empty string and shift everything after it. The lengths in front of both files show where
    // each one ends, as the keys follow without a mark of their own.
    seed("load_and_play", "standard", std::string(1, '\0') + lengthPrefixed(standard.dat) +
                                           lengthPrefixed(standard.ref) + keys);
    seed("load_and_play", "standard-40", std::string(1, '\1') + lengthPrefixed(standard.dat) +
                                              lengthPrefixed(standard.ref) + "SAVE\rA\rLOAD\rA\rQUIT\r");
    testing::DatabaseFixture bare;  // no objects, one room, no auto actions
    bare.rooms.push_back({{0, 0, 0, 0, 0, 0}, "Cell", "A bare cell."});
    const testing::DatabaseFixture::Files small = bare.build();
    seed("load_and_play", "bare", std::string(1, '\0') + lengthPrefixed(small.dat) + lengthPrefixed(small.ref) + "L\rX\r\r");
    // The same fixture is built again with only this count changed, so "mismatch" holds the
    // one-room adventure of "bare" with a count that its empty object list does not bear out.
    bare.objectEndOverride = 3;  // a count mismatch
    const testing::DatabaseFixture::Files wrong = bare.build();
    seed("load_and_play", "mismatch", std::string(1, '\0') + lengthPrefixed(wrong.dat) + lengthPrefixed(wrong.ref));
}

void restoreSeeds() {
    LoadedWorld loaded(standardFixture(), "SEEDGAME");
    World& world = loaded.world();
    // Taken before the World is changed below, since the "named" seeds at the end put this same
    // text behind their file names.
    const std::string fresh = saveFileText(captureSavedGame(world));
    seed("restore", "fresh", fresh);
    world.currentRoom = 2;
    world.score = -7;
    world.lightOn = 0;
    world.counters[MOVE_COUNTER] = 12;
    world.setVisited(1, 'Y');
    world.setFlag(9, true);
    world.restoreLocation(1, 255);
    world.load = 10;
    seed("restore", "played", saveFileText(captureSavedGame(world)));
    // One line with commas throughout: six numbers, a quoted string of 255 letters, then 33 + 256
    // = 289 zeros, five ones and 255. That makes 295 numbers after the string, and a change in the
    // saved fields has to be matched in these counts.
    std::string commas = "0,0,-1,3,0,0,\"" + std::string(255, 'N') + "\"";
    for (int i = 0; i < 33 + 256; ++i) commas += ",0";
    for (int i = 0; i < 5; ++i) commas += ",1";
    commas += ",255\r\n";
    seed("restore", "commas", commas);
    // Stops two numbers after the string, where the "commas" seed has 295, so a reader runs out of
    // text in the middle of the game.
    seed("restore", "short", "0,0,-1,1,0,0,\"NNNY\"\r\n1\r\n2\r\n");
    // Flag byte 4: a typed name, up to CR, in front of the save file.
    seed("restore", "named-deep", "\x04saves/deep/IN\r" + fresh);
    // Two steps down and two up lead back to the starting directory, while the "../IN" of the next
    // seed ends one level above it. A name that begins with a hex digit, such as "a" or "4", must
    // not directly follow \x04 in the same literal: the escape would swallow it.
    seed("restore", "named-back-up", "\x04saves/deep/../../IN.SAV\r" + fresh);
    seed("restore", "named-outside", "\x04../IN\r" + fresh);
    seed("restore", "named-device", "\x04/dev/zero\r" + fresh);
}

void tokenSeeds() {
    // The target subtracts 32 from the first two bytes, so the noun is object 1 and the third word
    // object 3; the 0 picks the first name script and 80 columns. From the 13 letters of "wave the
    // lamp" it cuts the verb "wave", the noun from offset 6 ("he lamp") and the third word from
    // the last 13 / 3 = 4 letters ("lamp").
    const std::string head = bytes({32 + 1, 32 + 3, 0}) + lengthPrefixed("wave the lamp");
    seed("tokens", "move-and-print", head + bytes({2, 1, 25, 1, 255, 46, 1, 56, 46, 2, 0}));
    seed("tokens", "conditions", head + bytes({1, 3, 8, 10, 11, 1, 15, 50, 16, 0, 0, 17, 1, 0, 20, 9, 21, 1, 22, 23, 4, 24, 3, 56, 0}));
    seed("tokens", "actions", head + bytes({40, 5, 41, 138, 42, 7, 129, 43, 8, 3, 44, 9, 45, 9, 48, 49, 50, 51, 200, 52, 53, 54, 55, 0}));
    seed("tokens", "objects", head + bytes({27, 2, 28, 3, 29, 5, 30, 1, 3, 31, 2, 32, 2, 33, 34, 35, 36, 1, 37, 38, 2, 39, 3, 0}));
    // Has its own head: the second byte is a bare 32, which gives object 0 for the third word, and
    // script 0 answers each file-name prompt with F.
    seed("tokens", "save-restore", bytes({32 + 1, 32, 0}) + lengthPrefixed("save") + bytes({57, 38, 3, 58, 0}));
    seed("tokens", "negated", head + bytes({129, 175, 56, 22, 184, 200, 47}));
    seed("tokens", "cut-short", head + bytes({4, 1}));
}

// Lines end in \n here, not in \r as the keys of load_and_play do. The last line of "walk" and of
// "narrow" has no line end, so the end of the input has to finish it.
void commandSeeds() {
    seed("command", "walk", std::string(1, '\0') + "LOOK\nI\nN\nS\nE\nW\nU\nD\nGO NORTH\nNORTH\nGO\nGO XYZZY");
    seed("command", "objects", std::string(1, '\0') +
                                   "TAKE THE LAMP\nTAKE LAMP\nDROP LAMP\nDROP\nTAKE DOOR\nGET KEY\nTAKE GHOST\nTAKE BLANK\n"
                                   "OPEN DOOR\nWAVE LAMP\nWAVE\nECHO THE LAMP INTO DOOR\nXYZZY now\n  \nA\n");
    seed("command", "narrow", std::string(1, '\1') + "OPEN DOOR\nOPEN KEY\nWAVE LAMP\nSAVE\nF\nLOAD\nF\nQUIT");
}

void lineEditorSeeds() {
    seed("line_editor", "typing", bytes({0, 5, 0}) + lengthPrefixed(">") + "take lamp\r" +
                                      bytes({'a', 'b', 0, 75, 0, 75, 'X', 0, 82, 'Y', 0, 71, 0, 83, 13}));
    seed("line_editor", "words", bytes({1, 24, 30}) + lengthPrefixed("Save file") +
                                     bytes({'o', 'n', 'e', ' ', 't', 'w', 'o', 0, 115, 0, 116, 0, 117, 9, 8, 27, 'q', 13}));
    // The 300 letters fill more than three rows of 80 columns, so the typed line cannot stay on
    // the row where it began.
    seed("line_editor", "bottom-row", bytes({0, 24, 70}) + lengthPrefixed("Adventure name ") +
                                          std::string(300, 'x') + "\r" + bytes({0, 72, 0, 80, 0, 59, 0, 0}));
    seed("line_editor", "break", bytes({0, 0, 0}) + lengthPrefixed(">") + "go" + bytes({3}));
}

void consoleSeeds() {
    // The 12 is the number of escapes in the literal and must change with them: a smaller count
    // drops the last ones, and one above 13 reads past the literal's end.
    seed("console", "texts", bytes({0, 0}) + lengthPrefixed("Hello") + bytes({128}) + lengthPrefixed("Line end") +
                                 bytes({1, 0, 30, 2, 255, 255, 255, 251, 3, 0, 12, 0}) +
                                 lengthPrefixed(std::string("\x07\x09\x0b\x0c\x1c\x1d\x1e\x1f\x0d\x0a\x7f\xff", 12)));
    // Four backslashes in the source are two in the format text.
    seed("console", "formatted", bytes({0, 5, 25, 1, 4}) + lengthPrefixed("Load:##\\\\Moves:#### Score:###") +
                                     bytes({0x32}) + lengthPrefixed("") + bytes({0, 100}) + lengthPrefixed("%") +
                                     bytes({0, 7}) + lengthPrefixed("") + bytes({0xff, 0xfb}));
    seed("console", "narrow", bytes({1, 5, 25, 1, 4}) + lengthPrefixed(" Exits: \\    \\") + bytes({0x11}) +
                                  lengthPrefixed("NSEWUDX") + bytes({0, 0}) + lengthPrefixed("") + bytes({0, 0}) +
                                  lengthPrefixed("") + bytes({0, 0}) + bytes({9}) + lengthPrefixed(std::string(100, 'z')) +
                                  bytes({5, 30, 1, 6, 7, 0x80, 0}));
}

// qdb's reader: databases made by the fixture builder rather than by qdb.
void qdbReadSeeds() {
    const testing::DatabaseFixture::Files standard = standardFixture().build();
    // Only the first file carries a length: the second runs to the end of the input, unlike in
    // load_and_play, where keys follow it.
    seed("qdb_read", "fixture", lengthPrefixed(standard.dat) + standard.ref);
    testing::DatabaseFixture bare;
    bare.rooms.push_back({{0, 0, 0, 0, 0, 0}, "Cell", "A bare cell."});
    // The fixture has no auto actions, so this end value disagrees with what the database holds.
    bare.autoActionEndOverride = 4;
    const testing::DatabaseFixture::Files wrong = bare.build();
    seed("qdb_read", "mismatch", lengthPrefixed(wrong.dat) + wrong.ref);
}

// Flag byte, read size less one, then the lines (see fuzz_json.cpp).
void jsonSeeds() {
    const std::string play =
        "{\"type\":\"line\",\"text\":\"TAKE LAMP\"}\n{\"type\":\"text\",\"text\":\"lo\\u00e9\"}\n"
        "{\"type\":\"key\",\"key\":\"Home\"}\n{\"type\":\"key\",\"key\":\"Del\"}\n"
        "{\"type\":\"key\",\"key\":\"Enter\"}\n{\"type\":\"line\",\"text\":\"N\"}\n"
        "{\"type\":\"line\",\"text\":\"SAVE\"}\n{\"type\":\"line\",\"text\":\"A\"}\n"
        "{\"type\":\"line\",\"text\":\"QUIT\"}\n";
    seed("json", "play", bytes({1, 255}) + play);
    // The 6 means reads of 7 bytes, so the 17 bytes of the first state line, its line end
    // included, are spread over three reads.
    seed("json", "state", bytes({3, 6}) + "{\"type\":\"state\"}\n@\n@" + bytes({128}) + "99999\n"
                          "{\"type\":\"state\"}\n{\"type\":\"key\",\"key\":\"CtrlC\"}\n");
    seed("json", "hostile", bytes({0, 0}) + "{\"type\":\"key\"\n[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]\n"
                            "{\"type\":\"text\",\"text\":\"\u20ac\\u0000\"}\n\xc3(\n{\"type\":\"set-state\"}\n"
                            "{\"type\":\"line\",\"text\":\"GAME\"}\n{\"type\":\"key\",\"key\":\"Space\"}\n");
    seed("json", "long-line", bytes({5, 200}) + "{\"type\":\"line\",\"text\":\"I\"}\n");
    seed("json", "narrow", bytes({9, 31}) + play);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-fuzz-seeds DIRECTORY\n";
        return 2;
    }
    // Must come before the calls below: with an empty root, seed() would write into the current
    // directory.
    root = std::filesystem::absolute(argv[1]);
    loadAndPlaySeeds();
    restoreSeeds();
    tokenSeeds();
    commandSeeds();
    lineEditorSeeds();
    consoleSeeds();
    qdbReadSeeds();
    jsonSeeds();
    return 0;
}
