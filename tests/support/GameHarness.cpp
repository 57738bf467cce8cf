/*
 * Plays the whole program against scripted keys and gathers what it left on the screen. Keys and
 * later batches pile up in the harness until run() hands them to a fresh terminal and App, so
 * nothing happens before that call. The working directory belongs to the harness and outlives each
 * run, which is how files pass from one run to the next.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "app/App.h"
#include "displays/MemoryTerminal.h"

namespace quorvan::testing {
namespace {

// The memory terminal with keys that come only after a discard, and a guard
// against a program that polls forever with no key left.
class HarnessTerminal : public MemoryTerminal {
public:
    HarnessTerminal(int columns, std::deque<std::vector<Key>> later)
        : MemoryTerminal(columns), later_(std::move(later)) {}

    // Only polls that find no key count towards the limit, and a waiting key sets the count back
    // to 0. Without this, a program polling in a loop would hang the test instead of ending with
    // END_OF_INPUT.
    std::optional<Key> readKey(bool wait) override {
        if (keysWaiting() > 0) emptyPolls_ = 0;
        else if (!wait && ++emptyPolls_ > MAX_EMPTY_POLLS)
            throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
        return MemoryTerminal::readKey(wait);
    }

    // The old keys must go before the batch is pressed, or the same discard would drop the new
    // ones too. One batch is released per call, and later calls with none left just discard.
    void discardTypedKeys() override {
        MemoryTerminal::discardTypedKeys();
        if (later_.empty()) return;
        for (const Key key : later_.front()) press(key);
        later_.pop_front();
    }

private:
    static constexpr long MAX_EMPTY_POLLS = 1'000'000;
    std::deque<std::vector<Key>> later_;
    long emptyPolls_ = 0;
};

std::filesystem::path makeTemporaryDirectory() {
    // mkdtemp writes the unique name over the six X's in this buffer, so it must be a writable
    // string; harnesses running side by side each get their own folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvan-game-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

std::string trimmed(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    // A row of nothing but blanks has no last character to keep and becomes empty.
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

std::string GameRun::row(int r) const { return trimmed(screen.rowBytes(r)); }

std::vector<std::string> GameRun::rows(int from, int to) const {
    std::vector<std::string> result;
    for (int r = from; r <= to; ++r) result.push_back(row(r));
    return result;
}

// Empty rows between filled ones stay, so line n of the result is still row n; a blank screen
// gives "".
std::string GameRun::text() const {
    int last = Screen::ROWS;
    while (last > 0 && row(last).empty()) --last;
    std::string joined;
    for (int r = 1; r <= last; ++r) joined += row(r) + "\n";
    return joined;
}

// Searches row by row, so a needle that wraps onto the next row is not found.
int GameRun::findRow(std::string_view needle) const {
    for (int r = 1; r <= Screen::ROWS; ++r) {
        if (screen.rowBytes(r).find(needle) != std::string::npos) return r;
    }
    return 0;
}

GameHarness::GameHarness(int width) : width_(width), directory_(makeTemporaryDirectory()) {}

GameHarness::~GameHarness() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(directory_, ignored);
}

GameHarness& GameHarness::type(std::string_view characters) {
    // The cast keeps bytes above 127 from turning into negative values where char is signed.
    for (const char c : characters) keys_.push_back(Key::character(static_cast<std::uint8_t>(c)));
    return *this;
}

GameHarness& GameHarness::press(Key key) {
    keys_.push_back(key);
    return *this;
}

GameHarness& GameHarness::typeAfterDiscard(std::string_view characters) {
    Batch batch;
    for (const char c : characters) batch.keys.push_back(Key::character(static_cast<std::uint8_t>(c)));
    later_.push_back(std::move(batch));
    return *this;
}

void GameHarness::writeFile(const std::string& name, const Bytes& bytes) const {
    // An existing file of that name is replaced whole.
    std::ofstream out(directory_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file " + name);
}

void GameHarness::addDatabase(const DatabaseFixture& fixture, const std::string& name) const {
    fixture.writeTo(directory_, name);
}

bool GameHarness::fileExists(const std::string& name) const {
    return std::filesystem::exists(directory_ / name);
}

Bytes GameHarness::readFile(const std::string& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    // A missing file marks the test as failed but does not stop it: the caller gets empty bytes.
    EXPECT_TRUE(in.good()) << "no file " << name << " in the working directory";
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

GameRun GameHarness::run() {
    std::deque<std::vector<Key>> later;
    for (Batch& batch : later_) later.push_back(std::move(batch.keys));
    // Both queues are emptied once handed over, so a second run starts only with keys queued after
    // this one.
    later_.clear();
    HarnessTerminal terminal(width_, std::move(later));
    for (const Key key : keys_) terminal.press(key);
    keys_.clear();

    App app(terminal, directory_);
    try {
        app.run();
    } catch (const std::exception& unexpected) {
        // Reported as a test failure rather than passed on, so the result below is still filled
        // with the screen at that point.
        ADD_FAILURE() << "the program ended with an unexpected exception: " << unexpected.what();
    }

    GameRun result;
    result.screen = terminal.lastPresented();
    result.finished = terminal.finished();
    result.endReason = app.endReason();
    result.beeps = terminal.beeps();
    return result;
}

GameRun GameHarness::playAdventure(const DatabaseFixture& fixture, std::string_view keys) {
    addDatabase(fixture, "GAME");
    // Keys the caller queued earlier come before this name, so they would reach the program first.
    type("GAME\r ");
    type(keys);
    return run();
}

// The harness and its folder are gone on return; a test that needs the files must keep a
// GameHarness itself.
GameRun playAdventure(const DatabaseFixture& fixture, std::string_view keys, int width) {
    GameHarness harness(width);
    return harness.playAdventure(fixture, keys);
}

}  // namespace quorvan::testing
