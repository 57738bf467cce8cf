// Tokens 57 and 58: the dialogue, the exact file, round trips, restores that
// fail without changing the game, and saves that fail without losing an
// earlier save file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TokenTestbed.h"
#include "support/FileIdentity.h"
#include "support/RuntimeFailure.h"
#include "tokens/SaveFile.h"

namespace quorvan::testing {
namespace {

namespace fs = std::filesystem;

// The tests compare these words with `std::string_view`, so `token == SAVE` compares text, not
// pointers. The marked forms, such as "else save-game", are written out where they are needed.
constexpr const char* SAVE = "save-game";
constexpr const char* RESTORE = "restore-game";

// A file that cannot be opened gives an empty string rather than an error, so a comparison with
// expected contents then fails by itself. Binary mode keeps each CR LF as it stands in the file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes can be read by whatever
// comes next. An existing file is cut to nothing first. A failed write is not reported here.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names that begin with a dot are listed too, so a leftover temporary file shows up in every
// comparison made with this set. Folders and links count as entries of their own.
std::set<std::string> filesIn(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

// Everything a restore may change, and the health it must not.
std::string gameState(const World& world) {
    // Comparing the save text covers just the fields that are written to a file. A change to
    // lastDescribedRoom, for one, does not show in this string.
    return saveFileText(captureSavedGame(world)) + "health " + std::to_string(world.health);
}

// Gives the header fields other than the light values that differ from one another, so that two
// swapped fields would show. The first and last flag words and counters are set to catch an array
// cut short or shifted by one, and -32768 is the lowest 16-bit value.
void playSomeMoves(World& world) {
    world.lastWeight = 7;
    world.spareSaveValue = -3;
    world.currentRoom = 2;
    world.score = -100;
    world.visited[0] = 'Y';
    world.flagWords[0] = 5;
    world.flagWords[32] = -1;
    world.counters[MOVE_COUNTER] = 12;
    world.counters[255] = -32768;
    world.restoreLocation(4, CARRIED);
    world.load = 12;
}

// Each item ends with CR LF, the last one included, as a save writes them.
std::string lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += item + "\r\n";
    return text;
}

// A save file for the testbed (objectEnd 5) with every item on its own line.
std::string saveFileWith(const std::vector<std::string>& locations, const std::string& counter9 = "0") {
    // The header holds seven values: last weight 1, spare value 2, light -1, room 3, load 0, score
    // 4 and the visited string. Other tests edit this text by searching for the first "-1" (the
    // light) and the first ",3," (the room), so new header values must not put either pattern
    // earlier.
    std::vector<std::string> items = {"1,2,-1,3,0,4,\"" + std::string(255, 'N') + "\""};
    for (int i = 0; i < 33; ++i) items.push_back(i == 1 ? "2" : "0");
    for (int i = 0; i < 256; ++i) items.push_back(i == 9 ? counter9 : "0");
    // The locations come last, one for each object from object 1 on, and the fifth belongs to the
    // end mark. A short list therefore makes a file that ends too early, and a long one stands for
    // an adventure with more objects.
    items.insert(items.end(), locations.begin(), locations.end());
    return lines(items);
}

TEST(SaveGame, WritesTheExactFile) {
    TokenTestbed bed;
    playSomeMoves(bed.world);
    bed.terminal.type("GAME\r");
    bed.run({SAVE});

    // The header order is last weight, spare value, light, room, load, score, visited. The light
    // is -1 because playSomeMoves leaves it on, and only the first room of the 255 in the string
    // is marked visited.
    std::vector<std::string> expected = {"7,-3,-1,2,12,-100,\"Y" + std::string(254, 'N') + "\""};
    for (int i = 0; i < 33; ++i) expected.push_back(i == 0 ? "5" : i == 32 ? "-1" : "0");
    for (int i = 0; i < 256; ++i) expected.push_back(i == 0 ? "12" : i == 255 ? "-32768" : "0");
    // Object 4 is at 255 because playSomeMoves had it carried, and the fifth entry is the end
    // mark, which is also written as 255. The count is 1 header line + 33 flag words + 256
    // counters + 5 locations = 295.
    for (const char* location : {"1", "2", "255", "255", "255"}) expected.push_back(location);
    EXPECT_EQ(expected.size(), 295u);
    EXPECT_EQ(readFile(bed.directory.path() / "GAME.SAV"), lines(expected));

    // The typed name follows the prompt without a space, and the added ".SAV" is not shown.
    EXPECT_EQ(bed.row(1), "Save fileGAME");
    EXPECT_EQ(bed.console.cursorRow(), 2);
    EXPECT_TRUE(bed.runner.doneFlag);
    // TEST.REF belongs to the testbed. Anything beyond it and the save would be a temporary file
    // left behind.
    EXPECT_EQ(filesIn(bed.directory.path()), (std::set<std::string>{"GAME.SAV", "TEST.REF"}));
}

// ".SAV" is added only when the typed name has no dot, so "GAME." keeps its bare final dot. The
// count of 2 is the save and TEST.REF, which shows that no second spelling was written as well.
TEST(SaveGame, NameRule) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GAME", "GAME.SAV"}, {"GAME.X", "GAME.X"}, {"GAME.", "GAME."}, {"my game", "my game.SAV"}};
    for (const auto& [typed, file] : cases) {
        SCOPED_TRACE(typed);
        TokenTestbed bed;
        bed.terminal.type(typed + "\r");
        bed.run({SAVE});
        EXPECT_TRUE(fs::exists(bed.directory.path() / file));
        EXPECT_EQ(filesIn(bed.directory.path()).size(), 2u);
    }
}

// The second save types GAME but must write into Game.SAV, the file the first one made. The score
// of 3, sixth in the header, proves that the old file took the new contents.
TEST(SaveGame, AnExistingFileIsFoundWhateverTheLetterCase) {
    TokenTestbed bed;
    bed.terminal.type("Game\rGAME\r");
    bed.run({SAVE});
    bed.world.score = 3;
    bed.run({SAVE});
    EXPECT_EQ(filesIn(bed.directory.path()), (std::set<std::string>{"Game.SAV", "TEST.REF"}));
    EXPECT_EQ(readFile(bed.directory.path() / "Game.SAV").substr(0, 12), "0,0,-1,1,5,3");

    writeFile(bed.directory.path() / "GAME.sav", "");  // two variants: the name as typed only
    bed.terminal.type("game\r");
    // "game" becomes "game.SAV", which equals neither Game.SAV nor GAME.sav letter for letter.
    // With two candidates neither is picked, and the failure is the one for a missing file.
    EXPECT_EQ(bed.failureOf({RESTORE}), 53);
}

TEST(SavedGames, AnEmptyNameDoesNothingButTheMessageAndTheFold) {
    // Each view covers a whole literal, so token.data() below ends in a null and can be passed on
    // as a plain C string.
    const std::vector<std::pair<std::string_view, std::string>> cases = {
        {SAVE, "No Save file given. Save not done."}, {RESTORE, "No Load file given. Restore not done."}};
    for (const auto& [token, message] : cases) {
        SCOPED_TRACE(token);
        TokenTestbed bed;
        const std::string before = gameState(bed.world);
        bed.terminal.type("\r");
        // After a failed clause the last result is FALSE: the fold makes the
        // new clause false, so the marked action runs and the plain one not.
        bed.run({"in-room", 9, "end", token.data(), "add-score", 1, "else add-score", 2});
        EXPECT_EQ(bed.row(1), token == SAVE ? "Save file" : "Load file");
        EXPECT_EQ(bed.row(2), message);
        EXPECT_EQ(bed.console.cursorRow(), 3);
        EXPECT_EQ(bed.world.score, 2);
        // The score is part of gameState, so the 2 points from the fold test are taken off before
        // the comparison.
        bed.world.score = 0;
        EXPECT_EQ(gameState(bed.world), before);
        EXPECT_EQ(filesIn(bed.directory.path()), std::set<std::string>{"TEST.REF"});
    }
}

// All five keys, G, A, M, E and Return, must still be waiting: a skipped action may neither prompt
// nor read input, nor set the done flag.
TEST(SavedGames, MarkedInATrueClauseAsksNothing) {
    TokenTestbed bed;
    bed.terminal.type("GAME\r");
    bed.run({"else save-game", "else restore-game"});
    EXPECT_EQ(bed.text(), "");
    EXPECT_EQ(bed.terminal.keysWaiting(), 5u);
    EXPECT_FALSE(bed.runner.doneFlag);
}

TEST(SavedGames, RestoreBringsBackEverySavedFieldButNotHealth) {
    TokenTestbed bed;
    playSomeMoves(bed.world);
    // The light is saved as off because "light-on" below turns it on. Left on from the start, a
    // restore that forgot the light would pass unnoticed.
    bed.world.lightOn = 0;
    bed.terminal.type("GAME\r");
    bed.run({SAVE});
    const std::string saved = saveFileText(captureSavedGame(bed.world));

    bed.run({"add-score", 9, "set-counter", 0, 99, "set-flag", 200, "light-on", "move", 1, 255, "go-to", 5,
             "add-health", 200});
    // These fields are set directly, alongside the changes made by tokens above. lastDescribedRoom
    // is not in the save file, so its 5 must outlive the restore.
    bed.world.lastWeight = 1;
    bed.world.spareSaveValue = 2;
    bed.world.visited = std::string(255, 'Y');
    bed.world.lastDescribedRoom = 5;
    // Guards the test itself: if the moves had changed nothing, the comparison after the restore
    // would prove nothing.
    ASSERT_NE(saveFileText(captureSavedGame(bed.world)), saved);

    // The name has a dot, so it is used as typed, and it finds GAME.SAV by ignoring letter case.
    bed.terminal.type("game.sav\r");
    bed.run({RESTORE});
    EXPECT_EQ(saveFileText(captureSavedGame(bed.world)), saved);
    EXPECT_EQ(bed.world.health, 28);
    EXPECT_EQ(bed.world.lastDescribedRoom, 5);
    EXPECT_EQ(bed.row(2), "Load filegame.sav");
}

TEST(RestoreGame, ItemsMayBeSeparatedByCommasAndExtraItemsAreNotRead) {
    // Read in header order this is last weight 5, spare value 6, light 0, room 4, load 3, score 2.
    // The visited string may be shorter than 255 characters and is taken as it is.
    std::string file = "5,6,0,4,3,2,\"YN\"";
    for (int i = 0; i < 33 + 256; ++i) file += ",1";
    // The testbed reads five locations, 0, 0, 0, 255 and 255, so 77 and 88 are left over and must
    // cause no failure.
    file += ",0,0,0,255,255,77,88\r\n";
    TokenTestbed bed;
    writeFile(bed.directory.path() / "COMMAS.SAV", file);
    bed.terminal.type("COMMAS\r");
    bed.run({RESTORE});
    EXPECT_EQ(bed.world.currentRoom, 4);
    EXPECT_EQ(bed.world.visited, "YN");
    EXPECT_EQ(bed.world.flagWords[32], 1);
    EXPECT_EQ(bed.world.counters[255], 1);
    EXPECT_EQ(bed.world.location(1), 0);
    EXPECT_EQ(bed.world.location(4), CARRIED);
    EXPECT_EQ(bed.world.lightOn, 0);
}

TEST(RestoreGame, AnyLightValueOtherThanZeroIsOnAndSavesAsRead) {
    std::string file = saveFileWith({"1", "2", "255", "0", "255"});
    // The first "-1" in the file is the light, so the header becomes "1,2,5,3,0,4". The 5 must
    // count as on in the "lit" test and be written back as 5, not turned into -1.
    file.replace(file.find("-1"), 2, "5");
    TokenTestbed bed;
    writeFile(bed.directory.path() / "LIGHT.SAV", file);
    bed.terminal.type("LIGHT\rAGAIN\r");
    bed.run({RESTORE, "lit", "add-score", 1, SAVE});
    EXPECT_EQ(bed.world.score, 5);  // 4 restored, 1 from the light test
    EXPECT_EQ(readFile(bed.directory.path() / "AGAIN.SAV").substr(0, 8), "1,2,5,3,");
}

// A save file whose player stands in the given room (the testbed has rooms 1 to 5).
std::string saveFileInRoom(const std::string& room) {
    // The first ",3," is the room in the header. Room 6 gives "1,2,-1,6,0,4", with every other
    // item left valid, so the room alone can cause the failure.
    std::string file = saveFileWith({"1", "2", "255", "0", "255"});
    return file.replace(file.find(",3,"), 3, "," + room + ",");
}

// A save file whose visited string is written as given, without quotes.
std::string saveFileWithVisited(const std::string& visited) {
    std::string file = saveFileWith({"1", "2", "255", "0", "255"});
    // Both quotes are replaced along with the text between them, so the reader meets an unquoted
    // string.
    const std::size_t open = file.find('"');
    const std::size_t close = file.find('"', open + 1);
    return file.replace(open, close - open + 1, visited);
}

TEST(RestoreGame, AFailedRestoreLeavesTheGameUnchangedAndSavingWorks) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no such file
        std::string typed;
        int failure;
    };
    // The cut at 600 characters falls inside the counters: the header line takes 272 and the 33
    // flag words 99, which leaves 229, or 76 whole counters of 3 characters and the digit of the
    // next. 40000 is above 32767, the highest 16-bit value. The bad locations stand at the very
    // end of the file, after every other item has been read.
    const std::vector<Case> cases = {
        {"no such file", std::nullopt, "MISSING", 53},
        {"a directory that does not exist", std::nullopt, "nodir/GAME", 76},
        {"empty file", "", "BAD", 62},
        {"fewer objects", saveFileWith({"1", "2", "255"}), "BAD", 62},
        {"cut in the counters", saveFileWith({}).substr(0, 600), "BAD", 62},
        {"a counter beyond 16 bits", saveFileWith({"1", "2", "255", "0", "255"}, "40000"), "BAD", 6},
        {"a location above 255", saveFileWith({"1", "2", "256", "0", "255"}), "BAD", 5},
        {"a negative location", saveFileWith({"1", "-1", "255", "0", "255"}), "BAD", 5},
        // A player in a room the adventure lacks could never be described.
        {"the room of the end mark", saveFileInRoom("6"), "BAD", 5},
        {"room 0", saveFileInRoom("0"), "BAD", 5},
        {"a negative room", saveFileInRoom("-2"), "BAD", 5},
        // Saved again, such a visited string would shift every later item.
        {"a quote in an unquoted visited string", saveFileWithVisited("NNY\"N"), "BAD", 5},
        // The end mark in a room would fail every description of that room.
        {"the end mark moved into a room", saveFileWith({"1", "2", "255", "0", "3"}), "BAD", 5},
        {"the end mark moved nowhere", saveFileWith({"1", "2", "255", "0", "0"}), "BAD", 5},
        {"a larger adventure's object at the end mark", saveFileWith({"1", "2", "255", "0", "2", "255"}), "BAD", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        // The game is moved away from the values in the bad files, so a restore that applied items
        // as it read them would show up as a changed state.
        playSomeMoves(bed.world);
        if (c.file) writeFile(bed.directory.path() / "BAD.SAV", *c.file);
        const std::string before = gameState(bed.world);
        bed.terminal.type(c.typed + "\r");
        EXPECT_EQ(bed.failureOf({RESTORE}), c.failure);
        EXPECT_EQ(gameState(bed.world), before);
        EXPECT_TRUE(bed.runner.doneFlag);

        // The two names answer the save prompt and then the restore prompt. The save writes over
        // the bad file where there is one, and the round trip must end in the same state.
        bed.terminal.type("BAD\rBAD\r");
        EXPECT_EQ(bed.failureOf({SAVE, RESTORE}), std::nullopt);
        EXPECT_EQ(gameState(bed.world), before);
    }
}

TEST(RestoreGame, ALargerObjectTableRestoresTheFirstEntries) {
    TokenTestbed bed;
    // Objects 1 to 4 take 5, 4, 3 and 2. The fifth entry must be 255, since that is where this
    // adventure has its end mark, and the 0 and 1 after it are not read.
    writeFile(bed.directory.path() / "BIG.SAV", saveFileWith({"5", "4", "3", "2", "255", "0", "1"}));
    bed.terminal.type("BIG\r");
    bed.run({RESTORE});
    EXPECT_EQ(bed.world.location(1), 5);
    EXPECT_EQ(bed.world.location(4), 2);
    EXPECT_EQ(bed.world.location(5), END_MARK);
}

// Runs a save in a child process under a file-size limit of 100 bytes, so that
// the write fails part-way; the child reports the failure number. The signal
// the limit raises is left at its default, which would end the child: the
// save itself must keep it from doing so.
int saveUnderFileSizeLimit(TokenTestbed& bed, const std::string& typed) {
    // The child works on its own copy of the testbed, so its typing and any change to the world
    // stay there. Only the files are shared with the parent, which is what the callers inspect.
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        bed.terminal.type(typed + "\r");
        const std::optional<int> failure = bed.failureOf({SAVE});
        // _exit runs no destructors or exit handlers, so the child does not tear down the testbed
        // and test framework it copied from the parent. An exit status holds 8 bits, enough for
        // the 61 expected here, and 0 means the save succeeded.
        _exit(failure.value_or(0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // -1 means that a signal ended the child, which no expected failure number can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SaveGame, ADiskFullSaveKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
    TokenTestbed bed;
    bed.terminal.type("GAME\r");
    bed.run({SAVE});
    const std::string earlier = readFile(bed.directory.path() / "GAME.SAV");

    // The child inherits this score, so even the start of a new save would differ from the earlier
    // file.
    bed.world.score = 999;
    EXPECT_EQ(saveUnderFileSizeLimit(bed, "GAME"), 61);
    EXPECT_EQ(readFile(bed.directory.path() / "GAME.SAV"), earlier);
    EXPECT_EQ(filesIn(bed.directory.path()), (std::set<std::string>{"GAME.SAV", "TEST.REF"}));

    // With no earlier file to keep, the failed save must leave no OTHER.SAV at all, not even a
    // short one.
    EXPECT_EQ(saveUnderFileSizeLimit(bed, "OTHER"), 61);
    EXPECT_EQ(filesIn(bed.directory.path()), (std::set<std::string>{"GAME.SAV", "TEST.REF"}));
}

TEST(SaveGame, RefusedNamesFailWithTheOpenFailures) {
    TokenTestbed bed;
    fs::create_directory(bed.directory.path() / "FOLDER.SAV");
    // 76 is for a folder missing from the path, 64 for a name that exists but is a folder. FOLDER
    // gets its ".SAV" first and so meets the folder made above.
    const std::vector<std::pair<std::string, int>> cases = {{"nodir/GAME", 76}, {"FOLDER", 64}};
    for (const auto& [typed, failure] : cases) {
        SCOPED_TRACE(typed);
        bed.terminal.type(typed + "\r");
        EXPECT_EQ(bed.failureOf({SAVE}), failure);
    }
    EXPECT_EQ(filesIn(bed.directory.path()), (std::set<std::string>{"FOLDER.SAV", "TEST.REF"}));

    const std::string before = gameState(bed.world);
    bed.terminal.type("FOLDER\r");
    EXPECT_EQ(bed.failureOf({RESTORE}), 64);
    EXPECT_EQ(gameState(bed.world), before);
}

TEST(SaveGame, NeverReplacesTheAdventuresOwnFiles) {
    TokenTestbed bed;
    const fs::path data = bed.directory.path() / "TEST.DAT";
    writeFile(data, "the data file");
    // The test makes TEST.DAT itself, so it also has to record in the world which file is the data
    // file.
    bed.world.dataFileIdentity = identityOf(data);
    const std::string text = readFile(bed.directory.path() / "TEST.REF");
    // "./TEST.REF" reaches the file by another path and "test.dat" by ignoring letter case, so
    // comparing the typed name with the file's name would not be enough to refuse them.
    for (const std::string typed : {"TEST.DAT", "TEST.REF", "./TEST.REF", "test.dat"}) {
        SCOPED_TRACE(typed);
        bed.terminal.type(typed + "\r");
        EXPECT_EQ(bed.failureOf({SAVE}), 64);
    }
    EXPECT_EQ(readFile(data), "the data file");
    EXPECT_EQ(readFile(bed.directory.path() / "TEST.REF"), text);
    EXPECT_EQ(filesIn(bed.directory.path()), (std::set<std::string>{"TEST.DAT", "TEST.REF"}));
}

TEST(SaveGame, AFileWithoutWritePermissionStaysAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TokenTestbed bed;
    const fs::path file = bed.directory.path() / "LOCKED.SAV";
    writeFile(file, "old");
    chmod(file.c_str(), 0444);
    bed.terminal.type("LOCKED\r");
    // Renaming a new file over an old one needs write permission on the folder only, so the old
    // file's own mode has to be checked for this refusal to happen.
    EXPECT_EQ(bed.failureOf({SAVE}), 70);
    EXPECT_EQ(readFile(file), "old");
}

TEST(SaveGame, ASaveThroughASymbolicLinkReplacesTheFileItNames) {
    TokenTestbed bed;
    const fs::path real = bed.directory.path() / "REAL.SAV";
    writeFile(real, "old");
    // The save must carry mode 0640 over to the new contents: read and write for the owner, read
    // for the group, as checked at the end.
    chmod(real.c_str(), 0640);
    fs::create_symlink("REAL.SAV", bed.directory.path() / "LINK.SAV");
    bed.terminal.type("LINK\r");
    bed.run({SAVE});
    EXPECT_TRUE(fs::is_symlink(bed.directory.path() / "LINK.SAV"));
    EXPECT_EQ(readFile(real), saveFileText(captureSavedGame(bed.world)));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Nothing but a regular file of its own name is ever replaced: each of these
// names is refused and stays what it was, with nothing left beside it.
TEST(SaveGame, ANameThatIsNoRegularFileIsRefusedAndKept) {
    TokenTestbed bed;
    const fs::path dir = bed.directory.path();
    ASSERT_EQ(mkfifo((dir / "FIFO.SAV").c_str(), 0644), 0);
    fs::create_symlink("NOWHERE.SAV", dir / "DANGLING.SAV");
    fs::create_directory(dir / "SUB");
    fs::create_symlink("SUB", dir / "TODIR.SAV");
    // "SUB/.." contains dots, so no ".SAV" is added and it names a folder. DANGLING is refused
    // with 64 here, whereas a restore from such a link fails with 53.
    std::vector<std::string> names = {"FIFO", "DANGLING", "TODIR", "SUB/.."};
    // Making a device node needs the superuser and may be denied even then, so this case is added
    // only when mknod succeeds.
    const bool device = geteuid() == 0 && mknod((dir / "NULLDEV.SAV").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (device) names.push_back("NULLDEV");
    const std::set<std::string> before = filesIn(dir);
    for (const std::string& typed : names) {
        SCOPED_TRACE(typed);
        bed.terminal.type(typed + "\r");
        EXPECT_EQ(bed.failureOf({SAVE}), 64);
    }
    // The equal listing also shows that the save did not create NOWHERE.SAV through the dangling
    // link.
    EXPECT_EQ(filesIn(dir), before);
    EXPECT_TRUE(fs::is_fifo(dir / "FIFO.SAV"));
    EXPECT_TRUE(fs::is_symlink(dir / "DANGLING.SAV"));
    EXPECT_TRUE(fs::is_symlink(dir / "TODIR.SAV"));
    EXPECT_TRUE(!device || fs::is_character_file(dir / "NULLDEV.SAV"));
}

// A FIFO would block the open, a device or an enormous file would keep the
// restore reading: all are refused at once and the game stays as it was.
TEST(RestoreGame, ANameThatCannotHoldASaveIsRefusedAtOnce) {
    TokenTestbed bed;
    const fs::path dir = bed.directory.path();
    ASSERT_EQ(mkfifo((dir / "FIFO.SAV").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "ZERO.SAV");
    writeFile(dir / "HUGE.SAV", saveFileWith({"1", "2", "255", "0", "255"}));
    // Growing the file fills it with zero bytes after a valid save, so its size is the only reason
    // for the refusal. LARGEST is built the same way at exactly the limit and must be accepted,
    // with the filling left unread.
    fs::resize_file(dir / "HUGE.SAV", SAVE_FILE_SIZE_LIMIT + 1);
    writeFile(dir / "LARGEST.SAV", saveFileWith({"1", "2", "255", "0", "255"}));
    fs::resize_file(dir / "LARGEST.SAV", SAVE_FILE_SIZE_LIMIT);
    fs::create_symlink("NOWHERE.SAV", dir / "DANGLING.SAV");
    playSomeMoves(bed.world);
    const std::string before = gameState(bed.world);
    const std::vector<std::pair<std::string, int>> cases = {
        {"FIFO", 64}, {"ZERO", 64}, {"HUGE", 64}, {"DANGLING", 53}};
    for (const auto& [typed, failure] : cases) {
        SCOPED_TRACE(typed);
        bed.terminal.type(typed + "\r");
        EXPECT_EQ(bed.failureOf({RESTORE}), failure);
        EXPECT_EQ(gameState(bed.world), before);
    }
    bed.terminal.type("LARGEST\r");
    EXPECT_EQ(bed.failureOf({RESTORE}), std::nullopt);
    // Room 3 comes from the file's header; playSomeMoves had left the player in room 2.
    EXPECT_EQ(bed.world.currentRoom, 3);
}

// A save killed part-way leaves its temporary file behind. The next save to
// that name removes it, but not one another save still holds open, nor the
// temporary files of other names.
TEST(SaveGame, TheNextSaveRemovesTemporaryFilesOfKilledSaves) {
    TokenTestbed bed;
    const fs::path dir = bed.directory.path();
    // A temporary name ends in six characters after "tmp-". "longer1" has seven, so it is not
    // taken for one and must stay.
    for (const char* name : {".GAME.SAV.tmp-a1B2c3", ".GAME.SAV.tmp-HELD01", ".OTHER.SAV.tmp-a1B2c3",
                             ".GAME.SAV.tmp-longer1"}) {
        writeFile(dir / name, "partial");
    }
    // An flock lock belongs to the open file, not to the process, so this descriptor blocks the
    // save even though both run in the same process. It stays open until the save has finished.
    const int held = open((dir / ".GAME.SAV.tmp-HELD01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    bed.terminal.type("GAME\r");
    bed.run({SAVE});
    close(held);
    // Only .GAME.SAV.tmp-a1B2c3 is gone: it had the right name and form, and nobody held it.
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"GAME.SAV", "TEST.REF", ".GAME.SAV.tmp-HELD01",
                                                   ".OTHER.SAV.tmp-a1B2c3", ".GAME.SAV.tmp-longer1"}));
}

}  // namespace
}  // namespace quorvan::testing
