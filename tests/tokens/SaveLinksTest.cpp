// Saves and restores through symbolic links: the name is looked up once, so a
// link swapped while a save runs can never lead it onto the adventure's own
// files, and in a folder that others may write a link is followed only when
// the player or the folder's owner made it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TokenTestbed.h"
#include "support/FileIdentity.h"
#include "tokens/SaveFile.h"

namespace quorvan::testing {
namespace {

namespace fs = std::filesystem;

constexpr int SAVE = 57;
constexpr int RESTORE = 58;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// GAME.SAV is swapped, as fast as the system allows, between a link to a save
// file and a link to the data file while the player saves again and again.
// Each save may be refused or may write the save file; none may write the
// data file.
TEST(SaveLinks, ALinkSwappedDuringTheSaveNeverLeadsItOntoTheDataFile) {
    TokenTestbed bed;
    const fs::path dir = bed.directory.path();
    writeFile(dir / "TEST.DAT", "the data file");
    bed.world.dataFileIdentity = identityOf(dir / "TEST.DAT");
    writeFile(dir / "PLAIN.SAV", "plain");
    fs::create_symlink("PLAIN.SAV", dir / "GAME.SAV");

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const std::string next = (dir / "NEXT").string();
        const std::string game = (dir / "GAME.SAV").string();
        for (bool toData = true; !stop; toData = !toData) {
            ::unlink(next.c_str());
            if (::symlink(toData ? "TEST.DAT" : "PLAIN.SAV", next.c_str()) == 0) ::rename(next.c_str(), game.c_str());
        }
    });
    int written = 0;
    for (int round = 0; round < 400 && readFile(dir / "TEST.DAT") == "the data file"; ++round) {
        bed.terminal.type("GAME\r");
        const std::optional<int> failure = bed.failureOf({SAVE});
        if (failure) {
            EXPECT_EQ(*failure, 64);
        } else {
            ++written;
        }
    }
    stop = true;
    swapper.join();

    EXPECT_EQ(readFile(dir / "TEST.DAT"), "the data file");
    EXPECT_EQ(identityOf(dir / "TEST.DAT"), bed.world.dataFileIdentity);
    EXPECT_GT(written, 0);
    EXPECT_EQ(readFile(dir / "PLAIN.SAV").substr(0, 6), "0,0,-1");
}

constexpr uid_t STRANGER = 54321;
constexpr uid_t FOLDER_OWNER = 43210;

struct SharedFolderCase {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;  // 0: the player's own
    uid_t linkOwner;
    bool followed;
};

// Run as root (the player), with links handed to other owners by lchown.
const std::vector<SharedFolderCase> SHARED_FOLDER_CASES = {
    {"a stranger's link in a sticky folder", 01777, 0, STRANGER, false},
    {"a stranger's link in a folder all may write", 0777, 0, STRANGER, false},
    {"a stranger's link in a folder the group may write", 0770, 0, STRANGER, false},
    {"a stranger's link in another's sticky folder", 01777, FOLDER_OWNER, STRANGER, false},
    {"the player's own link in a sticky folder", 01777, 0, 0, true},
    {"the folder owner's link in a sticky folder", 01777, FOLDER_OWNER, FOLDER_OWNER, true},
    {"a stranger's link in the player's private folder", 0755, 0, STRANGER, true},
};

// shared/GAME.SAV links to shared/MINE, a file of the player's own.
struct SharedFolder {
    explicit SharedFolder(const fs::path& dir, const SharedFolderCase& c) : folder(dir / "shared"), mine(folder / "MINE") {
        fs::create_directory(folder);
        writeFile(mine, "mine");
        ::chmod(mine.c_str(), 0600);
        fs::create_symlink("MINE", folder / "GAME.SAV");
        EXPECT_EQ(::lchown((folder / "GAME.SAV").c_str(), c.linkOwner, c.linkOwner), 0);
        EXPECT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
        EXPECT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    }
    fs::path folder;
    fs::path mine;
};

TEST(SaveLinks, InAFolderOthersMayWriteOnlyThePlayersOrTheOwnersLinksAreFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "handing a link to another owner needs the superuser";
    for (const SharedFolderCase& c : SHARED_FOLDER_CASES) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        const SharedFolder shared(bed.directory.path(), c);
        bed.terminal.type("shared/GAME\r");
        const std::optional<int> failure = bed.failureOf({SAVE});
        EXPECT_TRUE(fs::is_symlink(shared.folder / "GAME.SAV"));
        if (c.followed) {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(readFile(shared.mine), saveFileText(captureSavedGame(bed.world)));
        } else {
            EXPECT_EQ(failure, 64);
            EXPECT_EQ(readFile(shared.mine), "mine");
            EXPECT_EQ(fs::read_symlink(shared.folder / "GAME.SAV"), "MINE");
        }
    }
}

TEST(SaveLinks, ARestoreFollowsTheSameLinksAsASave) {
    if (::geteuid() != 0) GTEST_SKIP() << "handing a link to another owner needs the superuser";
    for (const SharedFolderCase& c : SHARED_FOLDER_CASES) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        const SharedFolder shared(bed.directory.path(), c);
        bed.world.currentRoom = 4;
        writeFile(shared.mine, saveFileText(captureSavedGame(bed.world)));
        bed.world.currentRoom = 2;
        bed.terminal.type("shared/GAME\r");
        EXPECT_EQ(bed.failureOf({RESTORE}), c.followed ? std::nullopt : std::optional<int>(64));
        EXPECT_EQ(bed.world.currentRoom, c.followed ? 4 : 2);
    }
}

// A link in the middle of the name is held to the same rule as the last one.
TEST(SaveLinks, AStrangersLinkToAFolderIsNotFollowedEither) {
    if (::geteuid() != 0) GTEST_SKIP() << "handing a link to another owner needs the superuser";
    TokenTestbed bed;
    const fs::path dir = bed.directory.path();
    fs::create_directories(dir / "shared");
    fs::create_directories(dir / "mine");
    fs::create_symlink("../mine", dir / "shared" / "saves");
    ASSERT_EQ(::lchown((dir / "shared" / "saves").c_str(), STRANGER, STRANGER), 0);
    ::chmod((dir / "shared").c_str(), 01777);
    bed.terminal.type("shared/saves/GAME\r");
    EXPECT_EQ(bed.failureOf({SAVE}), 64);
    EXPECT_FALSE(fs::exists(dir / "mine" / "GAME.SAV"));
}

}  // namespace
}  // namespace quorvan::testing
