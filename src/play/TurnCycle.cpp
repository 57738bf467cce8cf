/*
 * Runs the game turn by turn: describe the room, run the auto actions, then take commands until
 * one uses up a turn. A command line goes from the console through the parser into the shared
 * command_, and from there to the dispatcher, which yields either a program to run or a finished
 * outcome. Failures and the end of the game leave the endless loop as exceptions.
 */
#include "play/TurnCycle.h"

#include <cstddef>

namespace quorvan {

TurnCycle::TurnCycle(World& world, Console& console, ParsedCommand& command, ProgramRunner& runner)
    : world_(world),
      console_(console),
      command_(command),
      runner_(runner),
      parser_(world, console, command),
      builtIns_(world, console, command),
      dispatcher_(world, console, builtIns_),
      statusLine_(world, console) {
    text_.reserve(MAX_TEXT_LENGTH);
}

void TurnCycle::play() {
    for (;;) {
        if (observer_ != nullptr) observer_->descriptionStarts(world_);
        describeRoom();
        runAutoActions();
        // A command that costs no turn leads straight to the next prompt, without a new
        // description or auto actions.
        while (commandStep() == CommandOutcome::NO_TURN) {
        }
    }
}

CommandOutcome TurnCycle::commandStep() {
    const std::string& line = readCommand();
    switch (parser_.parse(line)) {
        // The parser gives this result only for a line of exactly one character, so index 0
        // exists.
        case ParseResult::ONE_LETTER: return dispatcher_.oneLetterCommand(CommandParser::upperCase(line)[0]);
        case ParseResult::NO_VERB: return CommandOutcome::NO_TURN;
        case ParseResult::PARSED: break;
    }
    const Dispatch answer = dispatcher_.dispatch(command_);
    return answer.program != nullptr ? runActionProgram(*answer.program) : answer.outcome;
}

// Only the last step changes lastDescribedRoom, so a dark room keeps its
// message on every turn until the light comes on or the player leaves.
void TurnCycle::describeRoom() {
    const int room = world_.currentRoom;
    const bool changed = room != world_.lastDescribedRoom;
    // Returns before the room is marked visited, so its text is still due once there is light. A
    // light that goes out in a room already described does not count as a change and prints
    // nothing.
    if (world_.lightOn == FALSE_VALUE && changed) {
        console_.printText("It's too dark to see anything.", true);
        return;
    }
    if (changed) console_.printText(world_.headingName(room), true);
    if (world_.visitedOf(room) != 'Y') {
        world_.fetchText(world_.roomText(room), text_);
        // For a text of blanks only, the search gives npos, and npos + 1 wraps to 0, so everything
        // is erased.
        text_.erase(text_.find_last_not_of(' ') + 1);
        console_.printText(text_);
        world_.setVisited(room, 'Y');
    }
    if (changed) {
        listObjects();
        world_.lastDescribedRoom = static_cast<Int16>(room);
    }
}

// Each record is its own item, so no record is split between rows.
void TurnCycle::listObjects() {
    for (const int n : world_.realObjects()) {
        if (world_.location(n) != world_.currentRoom) continue;
        world_.fetchText(world_.objectText(n), text_);
        for (std::size_t at = 0; at < text_.size(); at += RECORD_SIZE) {
            console_.printText(std::string_view(text_).substr(at, RECORD_SIZE));
        }
        // Ends the row after the object's last record, so the next object starts on a new one.
        console_.printText("", true);
    }
}

// doneFlag is left alone: auto actions print no "not possible" message.
// The loop without a watcher stays as bare as it was: it runs every turn.
void TurnCycle::runAutoActions() {
    if (observer_ == nullptr) {
        runner_.runAutoActions();
        return;
    }
    for (const int k : world_.realAutoActions()) {
        observer_->autoActionRuns(k);
        runner_.run(world_.autoAction(k), *observer_);
    }
}

CommandOutcome TurnCycle::runActionProgram(const TokenProgram& program) {
    // Counted before the program runs, so the move counts even when the program ends in the "isn't
    // possible" message.
    world_.countMove();
    // Cleared for each program; otherwise a flag left set by an earlier run would suppress the
    // message below.
    runner_.doneFlag = false;
    if (observer_ == nullptr) {
        runner_.run(program);
    } else {
        observer_->actionProgramRuns(command_);
        runner_.run(program, *observer_);
    }
    if (!runner_.doneFlag) console_.printText("That isn't possible under the circumstances.", true);
    return CommandOutcome::TURN;
}

void TurnCycle::showStatusLine() { statusLine_.show(); }

const std::string& TurnCycle::readCommand() {
    for (;;) {
        showStatusLine();
        // Cleared on each pass, so nothing of the previous command is left when the prompt
        // appears.
        command_.clear();
        const std::string& line = readAtPrompt();
        if (!line.empty()) return line;
        console_.printText("Hello?", true);
    }
}

const std::string& TurnCycle::readAtPrompt() {
    // The destructor clears the flag even when readLine leaves by an exception, so atCommandPrompt
    // cannot stay true after the wait. Copying is barred because a copy's destructor would clear
    // the flag too early.
    struct AtPrompt {
        bool& flag;
        explicit AtPrompt(bool& f) : flag(f) { flag = true; }
        AtPrompt(const AtPrompt&) = delete;
        AtPrompt& operator=(const AtPrompt&) = delete;
        ~AtPrompt() { flag = false; }
    } atPrompt(atCommandPrompt_);
    return console_.readLine(">");
}

}  // namespace quorvan
