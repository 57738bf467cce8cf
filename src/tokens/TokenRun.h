#pragma once
// The state of a token program's run and the services its handlers use. A
// handler is a plain function of (TokenRun&, TokenStep), named in its row of
// the token table: it reads its argument bytes from the step, ends a
// condition with condition(result), and looks numbers up through the checked
// lookups, where a number the adventure does not have is failure 5. An
// action's handler runs only once the action gate has passed and set
// doneFlag; the runner applies the gate from the row.

#include <cstdint>
#include <filesystem>

#include "console/Console.h"
#include "database/World.h"
#include "support/Bytes.h"
#include "support/Int16.h"
#include "tokens/ArgumentRules.h"
#include "tokens/ParsedCommand.h"
#include "tokens/RandomGenerator.h"
#include "tokens/StepDecoder.h"
#include "tokens/TokenLocations.h"
#include "tokens/TokenTable.h"

namespace quorvan {

class TokenRun {
public:
    // directory: where save files are written and read (the current directory).
    TokenRun(World& world, Console& console, const ParsedCommand& command, std::filesystem::path directory);
    TokenRun(const TokenRun&) = delete;
    TokenRun& operator=(const TokenRun&) = delete;

    World& world;
    Console& console;
    const ParsedCommand& command;
    const std::filesystem::path directory;
    RandomGenerator random;  // lives for the whole run of the interpreter
    Bytes messageText;       // the message being printed, fetched anew into one buffer

    // Set by every action that takes effect; the turn cycle clears and tests it.
    bool doneFlag = false;

    // State of the program being run; meaningless between runs. skip is set
    // for each token before its handler runs.
    bool clauseTruth = true;
    bool lastResult = true;
    bool skip = false;

    // Stores a condition's result; the step ends with the fold.
    Step condition(bool result) noexcept {
        lastResult = result;
        return Step::FOLD;
    }
    void resultFold() noexcept {
        lastResult = lastResult != skip;
        clauseTruth = clauseTruth && lastResult;
    }

    // Checked lookups: a number the adventure does not have is failure 5.
    int realObject(std::uint8_t object) const {
        if (!isRealObject(object, world.objectEnd())) fail(tokenLocation::OBJECT_ARGUMENT);
        return object;
    }
    int nounObject() const {
        const Int16 object = command.nounObject;
        if (!isRealObject(object, world.objectEnd())) fail(tokenLocation::NOUN_OBJECT);
        return object;
    }
    std::uint8_t checkedLocation(std::uint8_t location) const {
        if (!isLocation(location, world.roomEnd())) fail(tokenLocation::LOCATION_ARGUMENT);
        return location;
    }
    Int16 realRoom(int room, std::int32_t where) const {
        if (!isRealRoom(room, world.roomEnd())) fail(where);
        return static_cast<Int16>(room);
    }
    // The player's room as a location byte; a restored game could hold any number.
    std::uint8_t playerRoom() const {
        return static_cast<std::uint8_t>(realRoom(world.currentRoom, tokenLocation::PLAYER_ROOM));
    }

    // Failure 5 at where.
    [[noreturn]] static void fail(std::int32_t where);
};

}  // namespace quorvan
