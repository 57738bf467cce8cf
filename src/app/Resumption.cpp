#include "app/Resumption.h"

#include <deque>
#include <utility>

#include "app/ErrorTrap.h"
#include "app/StartUp.h"
#include "console/Console.h"
#include "console/Terminal.h"
#include "database/Loader.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"
#include "tokens/SaveFile.h"

namespace quorvan {

namespace {

// A terminal that shows nothing and types the keys it was given, then ends
// the input.
class StartingKeys : public Terminal {
public:
    explicit StartingKeys(std::string_view typed) {
        for (const char c : typed) keys_.push_back(Key::character(static_cast<std::uint8_t>(c)));
    }

    int columns() override { return 80; }
    void present(const Screen&) override {}
    std::optional<Key> readKey(bool /*wait*/) override {
        if (keys_.empty()) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void discardTypedKeys() override {}
    void bell() override {}
    void finish(const Screen&) override {}

private:
    std::deque<Key> keys_;
};

}  // namespace

Resumed resume(const Resumption& resumption, const std::filesystem::path& directory, World& world) {
    // The name was cut at its first "." when it was typed; a name with one
    // (or a line end) is not what a run kept.
    if (resumption.adventure.empty() ||
        resumption.adventure.find_first_of(".\r\n") != std::string::npos) {
        return {std::nullopt, "it names no adventure"};
    }
    World loaded;
    std::optional<PromptState> state;
    try {
        const std::optional<RuntimeFailure> failure = ErrorTrap::attempt([&] {
            StartingKeys keys(resumption.adventure + "\r ");
            Console hidden(keys);
            ErrorTrap trap(hidden);
            StartUp startUp(hidden, trap, directory);
            DataFile dataFile = startUp.run(loaded);
            Loader(loaded, hidden, dataFile, hidden.width()).load();
            state = readPromptState(resumption.game, resumption.rest, loaded);
            restoreSavedGame(loaded, state->game);
        });
        if (failure) return {std::nullopt, failureSummary(*failure)};
    } catch (const ProgramEnd& end) {
        if (end.reason() == ProgramEnd::Reason::COUNT_MISMATCH) {
            return {std::nullopt, "the adventure's data file disagrees with its text file"};
        }
        return {std::nullopt, "the adventure did not load"};
    }
    world = std::move(loaded);
    return {std::move(state), {}};
}

}  // namespace quorvan
