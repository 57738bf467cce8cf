#pragma once
// Decides what answers a command: the one-letter commands, then the action
// program the adventure attaches to the verb and noun (or to the verb with
// noun 1), then the built-in take, drop and go. It answers built-in commands
// itself and hands a program back to the turn cycle, which runs it: a command
// goes one way, from the cycle down.

#include "console/Console.h"
#include "database/World.h"
#include "play/BuiltInCommands.h"
#include "play/CommandOutcome.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"

namespace quorvan {

// What answers a parsed command: the action program to run (valid until the
// next fetch), or, when there is none, the outcome already reached.
struct Dispatch {
    const TokenProgram* program = nullptr;
    CommandOutcome outcome = CommandOutcome::NO_TURN;
};

class CommandDispatcher {
public:
    CommandDispatcher(const World& world, Console& console, BuiltInCommands& builtIns);

    // A parsed line of two or more characters. Falling back to noun 1 sets the
    // command's nounNumber to 1.
    Dispatch dispatch(ParsedCommand& command);
    // letter: the upper-case form of a one-character line.
    CommandOutcome oneLetterCommand(char letter);
    // The program a pointer names: its records joined and cut just after the
    // first zero byte; empty when they hold none. It stays in the dispatcher's
    // buffer until the next fetch.
    const TokenProgram& fetchProgram(Int16 pointer);

private:
    const World& world_;
    Console& console_;
    BuiltInCommands& builtIns_;
    TokenProgram program_;  // one buffer for every program fetched
};

}  // namespace quorvan
