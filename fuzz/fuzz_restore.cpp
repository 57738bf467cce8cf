// Restores arbitrary save-file bytes into the standard adventure, first
// directly (a restore is all or nothing: a failure, numbered 5, 6 or 62,
// leaves the World exactly as it was), then through the real App (LOAD runs
// token 58) and plays on: the inventory, a look, a walk, a save of the
// restored state and a second restore of what was saved. Input: the save
// file's bytes; the first byte also chooses the width (bit 0) and whether the
// restore is done from a name of other letter case (bit 1). With bit 2 set,
// the first byte is only flags: the bytes after it up to the first CR are the
// name typed (with "/" and ".." in it, say), and the save file follows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "database/DataFile.h"
#include "support/RuntimeFailure.h"
#include "tokens/SaveFile.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

void writeAdventureOnce() {
    static const bool written = [] {
        standardFixture().writeTo(scratchDirectory(), "GAME");
        return true;
    }();
    (void)written;
}

bool sameGame(const SavedGame& a, const SavedGame& b) {
    return a.lastWeight == b.lastWeight && a.spareSaveValue == b.spareSaveValue && a.lightOn == b.lightOn &&
           a.currentRoom == b.currentRoom && a.load == b.load && a.score == b.score && a.visited == b.visited &&
           a.flagWords == b.flagWords && a.counters == b.counters && a.locations == b.locations;
}

void restoresAllOrNothing(std::string_view saved) {
    static LoadedWorld loaded(standardFixture(), "DIRECT");
    loaded.reset();
    World& world = loaded.world();
    const SavedGame before = captureSavedGame(world);
    DataFile file = DataFile::fromBytes(Bytes(saved));
    SavedGame game;
    try {
        game = readSavedGame(file, world.objectEnd());
        restoreSavedGame(world, game);
    } catch (const RuntimeFailure& failure) {
        const int n = failure.number();
        if (n != failure::ILLEGAL_FUNCTION_CALL && n != failure::OVERFLOW && n != failure::INPUT_PAST_END) {
            violation("a restore failed with an unexpected number", n);
        }
        if (!sameGame(before, captureSavedGame(world))) violation("a failed restore changed the World");
        return;
    }
    if (!sameGame(game, captureSavedGame(world))) violation("a restore did not store what it read");
}

constexpr std::uint8_t NAMED = 4;
constexpr std::size_t LONGEST_NAME = 40;

struct Names {
    std::string load = "IN";
    std::string save = "OUT";
    std::string_view saved;  // the save file's bytes
};

// Whether the name, read lexically, climbs above the directory it starts from.
bool climbsOut(std::string_view name) {
    int depth = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        if (end == name.size()) return false;
        start = end + 1;
    }
}

// The scratch directory holds no symbolic links, so a relative name none of
// whose prefixes climbs out (the line editor may cut it) stays inside.
bool staysInside(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    for (std::size_t n = 1; n <= name.size(); ++n) {
        if (climbsOut(name.substr(0, n))) return false;
    }
    return true;
}

// Restores only read, so they may name any place. A save goes to the typed
// name only where it cannot leave the scratch directory, to OUT otherwise.
Names namesFrom(std::string_view input) {
    Names names;
    names.saved = input;
    if (input.empty() || (byteAt(input, 0) & NAMED) == 0) return names;
    const std::size_t end = input.find('\r', 1);
    if (end == std::string_view::npos) return names;
    std::string name;
    for (const char c : input.substr(1, std::min(end - 1, LONGEST_NAME))) {
        if (c >= ' ' && c <= '~') name += c;  // what the line editor takes as typed
    }
    names.saved = input.substr(end + 1);
    if (name.empty()) return names;
    names.load = name;
    if (staysInside(name)) names.save = name;
    return names;
}

// The play directory holds the save file at its top and two levels down, so
// that names through "saves/deep" and back up with ".." find it.
void writeSaveFile(std::string_view saved) {
    const std::filesystem::path deep = scratchDirectory() / "saves" / "deep";
    std::filesystem::create_directories(deep);
    writeFile(scratchDirectory() / "IN.SAV", saved);
    writeFile(deep / "IN.SAV", saved);
}

// A save that ended, failed or not, leaves no temporary file behind: no
// hidden ".NAME.tmp-XXXXXX" unless the player typed such a name.
void noTemporaryFilesLeft(const std::string& saveName) {
    if (saveName.find(".tmp-") != std::string::npos) return;
    constexpr std::string_view MARK = ".tmp-";
    constexpr std::size_t RANDOM_PART = 6;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(scratchDirectory(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.size() - std::min(name.size(), RANDOM_PART + MARK.size());
        if (name.front() == '.' && name.compare(mark, MARK.size(), MARK) == 0) {
            violation("a save left its temporary file");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::uint8_t flags = input.empty() ? 0 : byteAt(input, 0);
    const Names names = namesFrom(input);

    writeAdventureOnce();
    restoresAllOrNothing(names.saved);
    clearScratch({"GAME.DAT", "GAME.REF", "DIRECT.DAT", "DIRECT.REF"});
    writeSaveFile(names.saved);

    CheckingTerminal terminal((flags & 1) != 0 ? 40 : 80);
    terminal.type("GAME\r ");
    // Each Enter after a command also answers an error report, when one comes.
    const bool otherCase = (flags & 2) != 0 && (flags & NAMED) == 0;
    terminal.type(otherCase ? "load\rin\r\r" : "LOAD\r" + names.load + "\r\r");
    terminal.type("I\r\rL\r\rN\r\rE\r\rSAVE\r" + names.save + "\r\rLOAD\r" + names.save +
                  "\r\rTAKE LAMP\r\rI\r\r");
    playToTheEnd(terminal);
    noTemporaryFilesLeft(names.save);
    return 0;
}
