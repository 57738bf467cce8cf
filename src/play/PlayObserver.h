#pragma once
// A watcher of play (qdb's trace): besides every run and clause of a token
// program, it learns which program is about to run and where each description
// step begins. The turn cycle calls it only when one is set.

#include "database/World.h"
#include "tokens/ParsedCommand.h"
#include "tokens/RunObserver.h"

namespace quorvan {

class PlayObserver : public RunObserver {
public:
    // The description step begins: whatever changed since the last program
    // ran was done by a built-in command.
    virtual void descriptionStarts(const World& world) = 0;
    // Auto action k runs next.
    virtual void autoActionRuns(int k) = 0;
    // The action program of the command's verb and noun runs next (the noun
    // is 1 when the program is the verb's column 1).
    virtual void actionProgramRuns(const ParsedCommand& command) = 0;
};

}  // namespace quorvan
