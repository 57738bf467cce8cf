#pragma once
// What the interpreter answers by itself: movement through the exits, the
// inventory, look, and take and drop with their load limit and points.

#include "console/Console.h"
#include "database/World.h"
#include "play/CommandOutcome.h"
#include "tokens/ParsedCommand.h"

namespace quorvan {

class BuiltInCommands {
public:
    static constexpr int LOAD_LIMIT = 100;

    BuiltInCommands(World& world, Console& console, const ParsedCommand& command);

    CommandOutcome go();
    CommandOutcome inventory();
    CommandOutcome look();
    CommandOutcome take();
    CommandOutcome drop();

private:
    void countMove();
    // nounObject as an object position, after checking that the adventure has it.
    int nounObjectChecked(std::int32_t location) const;
    void sayWithNoun(std::string_view before, std::string_view after);

    World& world_;
    Console& console_;
    const ParsedCommand& command_;
};

}  // namespace quorvan
