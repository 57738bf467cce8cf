/*
 * Gives fuzz targets a private scratch directory, a standard adventure to load, ways to cut input
 * bytes into pieces and keys, and checks on what the interpreter shows. Broken rules end in
 * violation(), which aborts the process. LoadedWorld writes a fixture into the scratch directory,
 * loads it once and keeps a snapshot, so reset() can restore the world between inputs without
 * reading the files again. CheckingTerminal inspects each screen handed to it before passing it on
 * to MemoryTerminal.
 */
#include "FuzzSupport.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <system_error>

#include "app/App.h"
#include "console/Console.h"
#include "database/DataFile.h"
#include "database/Loader.h"
#include "database/TextFile.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"

namespace quorvan::fuzzing {
namespace {

// The process id follows directly: makeScratchDirectory() writes that form and
// removeStaleScratch() reads it back, so the two must change together.
constexpr std::string_view SCRATCH_PREFIX = "quorvan-fuzz-";

// Fuzzer workers can end without running exit handlers, so the scratch
// directories of processes that are gone are removed by the next one.
void removeStaleScratch(const std::filesystem::path& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(SCRATCH_PREFIX, 0) != 0) continue;
        const std::string digits = name.substr(SCRATCH_PREFIX.size());
        // Only a name that is the prefix plus digits is taken as ours; "quorvan-fuzz-12a" is left
        // alone, and stol never sees a non-digit.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::stol(digits);
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
        // gone; a refusal for lack of permission means it is alive, so its directory stays.
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

std::filesystem::path makeScratchDirectory() {
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path();
    removeStaleScratch(base);
    const std::filesystem::path directory = base / (std::string(SCRATCH_PREFIX) + std::to_string(getpid()));
    // Process ids are reused, and the sweep above spares a directory bearing our own id because we
    // are alive. It has to go first, as create_directory returns false for a directory that
    // already exists.
    std::filesystem::remove_all(directory, error);
    if (!std::filesystem::create_directory(directory, error)) violation("cannot make a scratch directory");
    return directory;
}

void removeScratch() {
    std::error_code error;
    std::filesystem::remove_all(scratchDirectory(), error);
}

// The number after "<*** ERROR" at column c of row r, or -1 when no report
// starts there. A report cut by the right edge of a row says nothing more.
long reportedNumber(const Screen& screen, int r, int c) {
    static constexpr std::string_view MARK = "<*** ERROR";
    // The mark is 10 cells long, so on an 80-column screen it can start no later than column 71.
    if (c + static_cast<int>(MARK.size()) - 1 > screen.width) return -1;
    for (std::size_t i = 0; i < MARK.size(); ++i) {
        if (screen.at(r, c + static_cast<int>(i)).byte != static_cast<std::uint8_t>(MARK[i])) return -1;
    }
    int at = c + static_cast<int>(MARK.size());
    while (at <= screen.width && screen.at(r, at).byte == ' ') ++at;
    long number = 0;
    int digits = 0;
    // Stopping after six digits keeps the number at 999999 or below, so it fits the int that
    // checkReports() casts it to.
    for (; at <= screen.width && digits < 6; ++at, ++digits) {
        const std::uint8_t byte = screen.at(r, at).byte;
        if (byte < '0' || byte > '9') break;
        number = number * 10 + (byte - '0');
    }
    // A mark with no digit after it is not treated as a report.
    return digits == 0 ? -1 : number;
}

// Scans the cells themselves: this runs at every key, so it stays cheap.
void checkReports(const Screen& screen) {
    for (int r = 1; r <= Screen::ROWS; ++r) {
        for (int c = 1; c <= screen.width; ++c) {
            if (screen.at(r, c).byte != '<') continue;
            const long number = reportedNumber(screen, r, c);
            if (number >= 0 && !isKnownFailure(static_cast<int>(number))) {
                violation("error report with an unknown failure number", number);
            }
        }
    }
}

}  // namespace

const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path directory = makeScratchDirectory();
    // Registered once the path is built. Exit handlers and static destructors run in reverse
    // order, so removeScratch() still finds the path alive.
    static const bool registered = (std::atexit(removeScratch), true);
    (void)registered;
    return directory;
}

// Names in keep are compared with the whole file name, extension included. Entries are gathered
// first and removed afterwards, because deleting during the walk could disturb the directory
// iterator.
void clearScratch(std::initializer_list<std::string_view> keep) {
    std::error_code error;
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory(), error)) {
        const std::string name = entry.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) doomed.push_back(entry.path());
    }
    for (const auto& path : doomed) std::filesystem::remove_all(path, error);
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so it is caught here too.
    if (!out) violation("cannot write a scratch file");
}

// The failure numbers a screen may report. One missing from this list makes checkReports() abort
// as soon as it is shown, so a new failure number has to be added here as well.
bool isKnownFailure(int number) {
    switch (number) {
        case failure::ILLEGAL_FUNCTION_CALL:
        case failure::OVERFLOW:
        case failure::FILE_NOT_FOUND:
        case failure::FILE_ALREADY_OPEN:
        case failure::DISK_FULL:
        case failure::INPUT_PAST_END:
        case failure::BAD_RECORD_NUMBER:
        case failure::BAD_FILE_NAME:
        case failure::TOO_MANY_FILES:
        case failure::PERMISSION_DENIED:
        case failure::PATH_FILE_ACCESS_ERROR:
        case failure::PATH_NOT_FOUND:
            return true;
        default:
            return false;
    }
}

// The precision in the format is needed because a string_view need not end in a zero byte. abort()
// skips the exit handlers, so this process's scratch directory stays behind until a later process
// sweeps it up.
void violation(std::string_view what, long value) {
    std::fprintf(stderr, "fuzz rule broken: %.*s (%ld)\n", static_cast<int>(what.size()), what.data(), value);
    std::fflush(stderr);
    std::abort();
}

void CheckingTerminal::present(const Screen& screen) {
    checkReports(screen);
    MemoryTerminal::present(screen);
}

void CheckingTerminal::finish(const Screen& screen) {
    checkReports(screen);
    MemoryTerminal::finish(screen);
}

void checkCursor(const Console& console) {
    const Screen& screen = console.screen();
    if (screen.row < 1 || screen.row > Screen::ROWS) violation("cursor row off the screen", screen.row);
    // The stored column may stand one past the edge, 81 on a width of 80, while cursorColumn()
    // below must stay within the width.
    if (screen.column < 1 || screen.column > screen.width + 1) violation("cursor column off the screen", screen.column);
    if (console.cursorRow() < 1 || console.cursorRow() > Screen::ROWS) violation("cursorRow", console.cursorRow());
    if (console.cursorColumn() < 1 || console.cursorColumn() > screen.width) violation("cursorColumn", console.cursorColumn());
}

// The space is queued before any loading so that the start prompt finds a key waiting.
LoadingConsole::LoadingConsole() : console(terminal) {
    terminal.type(" ");
    console.setWidth(80);
    console.clearScreen();
}

// A zero byte and the byte after it form one extended key: 0, 72 gives extended(72). In that case
// i is left on the second byte, so the caller's own increment moves to the next key.
Key keyAt(std::string_view bytes, std::size_t& i) {
    const std::uint8_t byte = byteAt(bytes, i);
    if (byte == 0 && i + 1 < bytes.size()) return Key::extended(byteAt(bytes, ++i));
    return Key::character(byte);
}

void typeKeys(MemoryTerminal& terminal, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = byteAt(bytes, i);
        // A slash is skipped only where a key would start; after a zero byte it is the second half
        // of an extended key and goes through. A lone zero at the end has no second half and is
        // dropped.
        if (byte == '/' || (byte == 0 && i + 1 == bytes.size())) continue;
        terminal.press(keyAt(bytes, i));
    }
}

// A run must end by itself with a reason recorded in the App; a standard exception that escapes
// run() counts as a broken rule.
void playToTheEnd(Terminal& terminal) {
    App app(terminal, scratchDirectory());
    try {
        app.run();
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    if (!app.endReason()) violation("the run ended without a ProgramEnd");
}

// Small but deliberately uneven: besides ordinary entries it has blank names, an empty message, a
// noun whose object does not exist and, in the Attic, an exit to room 9 where there are only three
// rooms.
testing::DatabaseFixture standardFixture() {
    testing::DatabaseFixture f;
    f.introduction = "\"The fuzz adventure. \",\"Mind the gap.\xFF\"\r\n";
    // Verbs 1-3 are the built-in take, drop and go.
    f.verbs = {"TAKE", "DROP", "GO", "SAVE", "LOAD", "OPEN", "ECHO", "QUIT", "NORTH", "WAVE", "GET"};
    f.verbSynonyms = {{9, 3}, {11, 1}};  // NORTH is go, GET is take
    // Numbers count from 1 and the blank noun takes the first, so LAMP is 2 and GHOST is 5.
    f.nouns = {"", "LAMP", "DOOR", "KEY", "GHOST", "BLANK", "NORTH", "SOUTH"};
    f.nounObjects = {{2, 1}, {3, 2}, {4, 3}, {5, 9}, {6, 4}};  // GHOST names an object the adventure lacks
    f.objects = {
        {1, 1, 10, 5, "brass lamp", "A brass lamp lies here."},
        {1, 1, 255, 0, "heavy door", "A heavy door stands shut."},
        {255, 2, 5, 3, "small key", "A small key glints."},
        {2, 2, 32, 32, "", "Something blank is here."},  // shortened to two bytes by blank removal
        {0, 3, 60, 1, "statue", "A statue."},
    };
    f.rooms = {
        {{2, 0, 3, 0, 0, 0}, "Hall", "You are in a long hall. Doors lead north and east."},
        {{0, 1, 0, 0, 3, 0}, "Cellar", "A damp cellar."},
        {{0, 0, 0, 1, 0, 9}, "Attic", "A dusty attic; a hole leads down into nothing."},
    };
    f.messages = {"The door creaks.", "Nothing happens.", "A clock ticks.", ""};
    // The byte strings contain zeros, so each is given its length; without it the string would
    // stop at the first zero. The length must be changed along with the bytes.
    f.autoActions = {
        std::string("\x2a\x01\x01\x10\x01\x03\x2e\x03\x00", 9),  // counter 1 +1; at 3, message 3
        std::string("\x16\xb0\x2e\x02\x38\x14\x05\x2c\x06\x00", 10),
    };
    // Each pair is a verb number and a noun number: {6, 3} is OPEN DOOR, and noun 1 is the blank
    // one.
    f.programs = {
        {{4, 1}, std::string("\x39\x00", 2)},
        {{5, 1}, std::string("\x3a\x00", 2)},
        {{6, 3}, std::string("\x02\x02\x2e\x01\x2c\x05\x38\x2e\x02\x00", 10)},
        {{7, 1}, std::string("\x34\x35\x36\x37\x32\x00", 6)},
        {{8, 1}, std::string("\x2f\x00", 2)},
        {{10, 1}, std::string("\x21\x25\x31\x30\x26\x27", 6)},  // no zero byte: an empty program
        {{10, 2}, std::string("\x08\x1f\x02\x1b\x03\x28\x85\x29\x8a\x00", 10)},
        {{1, 5}, std::string("\x09\x23\x00", 3)},  // TAKE GHOST looks up an object the adventure lacks
    };
    return f;
}

LoadedWorld::LoadedWorld(const testing::DatabaseFixture& fixture, const std::string& name) {
    fixture.writeTo(scratchDirectory(), name);
    LoadingConsole screen;
    world_.textFile = TextFile::open(scratchDirectory() / (name + ".REF"));
    DataFile dataFile = DataFile::open(scratchDirectory() / (name + ".DAT"));
    Loader(world_, screen.console, dataFile, 80).load();
    // The snapshot is taken straight after loading. A World field that play can change must be
    // saved here and restored in reset(), or its value carries over from one input to the next.
    objects_.assign(world_.objectEntries().begin(), world_.objectEntries().end());
    autoActions_.assign(world_.autoActionEntries().begin(), world_.autoActionEntries().end());
    currentRoom_ = world_.currentRoom;
    lastDescribedRoom_ = world_.lastDescribedRoom;
    visited_ = world_.visited;
    lightOn_ = world_.lightOn;
    health_ = world_.health;
    load_ = world_.load;
    score_ = world_.score;
    counters_ = world_.counters;
    flagWords_ = world_.flagWords;
    lastWeight_ = world_.lastWeight;
    spareSaveValue_ = world_.spareSaveValue;
}

void LoadedWorld::reset() {
    // The position in the saved list, from 0, is also the number the entry is stored under.
    for (std::size_t n = 0; n < objects_.size(); ++n) world_.storeObject(static_cast<int>(n), objects_[n]);
    for (std::size_t k = 0; k < autoActions_.size(); ++k) world_.storeAutoAction(static_cast<int>(k), autoActions_[k]);
    world_.currentRoom = currentRoom_;
    world_.lastDescribedRoom = lastDescribedRoom_;
    world_.visited = visited_;
    world_.lightOn = lightOn_;
    world_.health = health_;
    world_.load = load_;
    world_.score = score_;
    world_.counters = counters_;
    world_.flagWords = flagWords_;
    world_.lastWeight = lastWeight_;
    world_.spareSaveValue = spareSaveValue_;
}

// Asking for more than is left gives what is left, down to an empty view, so callers need no
// length check. The result points into the input, which must outlive it.
std::string_view InputReader::take(std::size_t count) {
    count = std::min(count, data_.size());
    const std::string_view taken = data_.substr(0, count);
    data_.remove_prefix(count);
    return taken;
}

// Reads a two-byte length, high byte first, then that many bytes: 1, 44 means 1 * 256 + 44 = 300.
// A length beyond the end yields the remainder, and an input with under two bytes left yields an
// empty part.
std::string_view InputReader::part() {
    const std::string_view size = take(2);
    std::size_t length = 0;
    for (std::size_t i = 0; i < size.size(); ++i) length = length * 256 + byteAt(size, i);
    return take(length);
}

// Gives 0 once the input is used up, which looks the same as a real zero byte.
std::uint8_t InputReader::byte() {
    const std::string_view one = take(1);
    return one.empty() ? 0 : byteAt(one, 0);
}

std::string_view InputReader::rest() { return take(data_.size()); }

// Writes the form InputReader::part() reads, so 300 bytes are preceded by 1, 44. Anything past
// 65535 bytes is cut off, as two bytes can hold no greater length.
std::string lengthPrefixed(std::string_view bytes) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 0xFFFF);
    std::string out;
    out += static_cast<char>((length >> 8) & 0xFF);
    out += static_cast<char>(length & 0xFF);
    out += bytes.substr(0, length);
    return out;
}

// For data that must load: a RuntimeFailure or ProgramEnd becomes a violation that opens with the
// text in rule, while other exceptions pass through. On return the caller's world holds the loaded
// adventure.
void loadWithoutFault(World& world, Console& console, const std::filesystem::path& refPath,
                      const Bytes& dat, std::string_view rule) {
    try {
        world.textFile = TextFile::open(refPath);
        DataFile dataFile = DataFile::fromBytes(dat);
        Loader(world, console, dataFile, 80).load();
    } catch (const RuntimeFailure& failure) {
        violation(std::string(rule) + " the loader fails on", failure.number());
    } catch (const ProgramEnd& end) {
        violation(std::string(rule) + " the loader stops on", static_cast<long>(end.reason()));
    }
}

}  // namespace quorvan::fuzzing
