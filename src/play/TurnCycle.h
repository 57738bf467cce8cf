#pragma once
// The play loop: the description step (room display, then every auto action
// once) and the command step (status line, prompt, parse, dispatch).

#include <string>

#include "console/Console.h"
#include "database/World.h"
#include "play/BuiltInCommands.h"
#include "play/CommandDispatcher.h"
#include "play/CommandOutcome.h"
#include "play/CommandParser.h"
#include "play/PlayObserver.h"
#include "play/StatusLine.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"

namespace quorvan {

class TurnCycle {
public:
    TurnCycle(World& world, Console& console, ParsedCommand& command, ProgramRunner& runner);

    // Starts with the description step and never returns; the program leaves it
    // only through ProgramEnd or a RuntimeFailure (the trap then calls play again).
    [[noreturn]] void play();

    // The watcher of play and of every program run from here on; nullptr for none.
    void observe(PlayObserver* observer) noexcept { observer_ = observer; }

    void describeRoom();
    void runAutoActions();
    CommandOutcome runActionProgram(const TokenProgram& program);
    void showStatusLine();
    // A non-empty command line: the console's buffer, valid until it reads
    // the next line.
    const std::string& readCommand();
    // One command step: read a line, parse it and dispatch it.
    CommandOutcome commandStep();
    // True while readCommand waits for the line after its prompt: the one
    // place where the game can be taken and put back whole (PromptSnapshot).
    bool atCommandPrompt() const noexcept { return atCommandPrompt_; }

private:
    World& world_;
    Console& console_;
    ParsedCommand& command_;
    ProgramRunner& runner_;
    CommandParser parser_;
    BuiltInCommands builtIns_;
    CommandDispatcher dispatcher_;
    StatusLine statusLine_;
    PlayObserver* observer_ = nullptr;
    bool atCommandPrompt_ = false;
    Bytes text_;  // the text being shown, fetched anew each time into one buffer

    void listObjects();
    const std::string& readAtPrompt();
};

}  // namespace quorvan
