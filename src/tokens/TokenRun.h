#pragma once
// What the handlers of a token program's run work on, and the services they
// use. A handler is a plain function of (TokenRun&, TokenStep), named in its
// row of the token table: it reads its argument bytes from the step, looks
// numbers up through the checked lookups (a number the adventure does not
// have is failure 5), and ends a condition with holds(result), an action with
// Step::NEXT or Step::FOLD. The evaluation rules are the runner's: it applies
// the action gate (an action's handler runs only when it takes effect, with
// doneFlag already set), the result fold and token 56, from the rows.

#include <cstddef>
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

class StepWatch;  // StepWatch.h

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

    // The program being run and its clause; meaningless between runs. Only
    // the runner and the evaluation rules (StepRules.h) change them.
    ProgramView current;  // the program being run
    bool clauseTruth = true;
    bool lastResult = true;
    StepWatch* watch = nullptr;  // set while an observed run is made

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
    // Failure 5 for a token cut short: the run could read up to limit.
    [[noreturn]] void argumentPastEnd(std::size_t limit) const;
};

}  // namespace quorvan
