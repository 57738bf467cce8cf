#include "play/CommandDispatcher.h"

#include <string_view>

#include "play/CommandParser.h"

namespace quorvan {
namespace {

constexpr Int16 TAKE_VERB = 1;
constexpr Int16 DROP_VERB = 2;
constexpr Int16 GO_VERB = 3;

}  // namespace

CommandDispatcher::CommandDispatcher(const World& world, Console& console, BuiltInCommands& builtIns)
    : world_(world), console_(console), builtIns_(builtIns) {
    program_.reserve(MAX_TEXT_LENGTH);
}

CommandOutcome CommandDispatcher::oneLetterCommand(char letter) {
    if (letter == 'I') return builtIns_.inventory();
    if (letter == 'L') return builtIns_.look();
    if (letter != '\0' && std::string_view("NSEWUD").find(letter) != std::string_view::npos) {
        return builtIns_.go();
    }
    console_.printText("Huh?", true);
    return CommandOutcome::NO_TURN;
}

Dispatch CommandDispatcher::dispatch(ParsedCommand& command) {
    for (;;) {
        const Int16 entry = world_.actionEntry(command.verbNumber, command.nounNumber);
        if (holdsProgram(entry)) return {&fetchProgram(entry)};
        if (command.nounNumber <= 1) break;
        command.nounNumber = 1;
    }
    switch (command.verbNumber) {
        case TAKE_VERB: return {nullptr, builtIns_.take()};
        case DROP_VERB: return {nullptr, builtIns_.drop()};
        case GO_VERB: return {nullptr, builtIns_.go()};
        default: break;
    }
    CommandParser::sayUnknown(console_, command.commandLine);
    return {nullptr, CommandOutcome::NO_TURN};
}

const TokenProgram& CommandDispatcher::fetchProgram(Int16 pointer) {
    world_.fetchText(pointer, program_);
    cutProgram(program_);
    return program_;
}

}  // namespace quorvan
