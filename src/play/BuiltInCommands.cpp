#include "play/BuiltInCommands.h"

#include <string_view>

#include "play/PlayLocations.h"
#include "support/RuntimeFailure.h"

namespace quorvan {
namespace {

constexpr std::string_view DIRECTION_LETTERS = "NSEWUDnsewud";

// The exit a command names, 1..6, or 0 when it names none. A one-character
// line is its own direction; otherwise the second word's first letter counts.
int directionOf(const ParsedCommand& command) {
    const std::string& source = command.commandLine.size() == 1 ? command.commandLine : command.nounWord;
    if (source.empty()) return 0;
    const std::size_t found = DIRECTION_LETTERS.find(source.front());
    if (found == std::string_view::npos) return 0;
    return static_cast<int>(found) % EXIT_COUNT + 1;
}

}  // namespace

BuiltInCommands::BuiltInCommands(World& world, Console& console, const ParsedCommand& command)
    : world_(world), console_(console), command_(command) {}

void BuiltInCommands::countMove() { world_.countMove(); }

// The exit is checked before anything changes: a player moved into a room the
// adventure lacks would fail at every later description.
CommandOutcome BuiltInCommands::go() {
    const int direction = directionOf(command_);
    if (direction == 0) return CommandOutcome::TURN;
    const std::uint8_t target = world_.exit(world_.currentRoom, direction);
    if (target != 0 && target >= world_.roomEnd()) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, playLocation::GO_EXIT_NOT_A_ROOM);
    }
    countMove();
    if (target == 0) {
        console_.printText("No passage that way.", true);
    } else {
        world_.currentRoom = target;
        world_.lastDescribedRoom = -1;
    }
    return CommandOutcome::TURN;
}

CommandOutcome BuiltInCommands::inventory() {
    countMove();
    console_.printText("You are carrying:", true);
    bool listed = false;
    for (const int n : world_.realObjects()) {
        if (world_.location(n) != CARRIED) continue;
        console_.printText("  ");
        console_.printText(world_.name(n), true);
        listed = true;
    }
    if (!listed) console_.printText("  Nothing.", true);
    return CommandOutcome::TURN;
}

CommandOutcome BuiltInCommands::look() {
    countMove();
    world_.setVisited(world_.currentRoom, 'N');
    world_.lastDescribedRoom = 0;
    return CommandOutcome::TURN;
}

// 0 (no object) passes; any other number must name a real object, and is
// checked before anything changes.
int BuiltInCommands::nounObjectChecked(std::int32_t location) const {
    const int object = command_.nounObject;
    const bool realObject = object >= 1 && object < world_.objectEnd();
    if (object != 0 && !realObject) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, location);
    return object;
}

// The messages show the word as typed, never the object's stored name; each
// part is its own item, so a long word moves to the next row whole.
void BuiltInCommands::sayWithNoun(std::string_view before, std::string_view after) {
    console_.printText(before);
    console_.printText(command_.nounTyped);
    console_.printText(after, true);
}

CommandOutcome BuiltInCommands::take() {
    const int object = nounObjectChecked(playLocation::TAKE_NOT_AN_OBJECT);
    countMove();
    if (object == 0) {
        console_.printText("You can't do that.", true);
        return CommandOutcome::TURN;
    }
    const std::uint8_t location = world_.location(object);
    if (location == CARRIED) {
        console_.printText("You already have it!", true);
        return CommandOutcome::TURN;
    }
    if (location != world_.currentRoom) {
        sayWithNoun("What ", "?");
        return CommandOutcome::TURN;
    }
    const std::uint8_t weight = world_.weight(object);
    world_.lastWeight = weight;
    if (weight == FIXED_WEIGHT) {
        sayWithNoun("You are quite incapable of moving the ", ".");
        return CommandOutcome::TURN;
    }
    if (world_.load + weight > LOAD_LIMIT) {
        console_.printText("You can't carry that much more weight.", true);
        return CommandOutcome::TURN;
    }
    // The points are read last: an object record too short to hold them
    // fails with the object already carried and its weight in the load.
    world_.moveObject(object, CARRIED);
    world_.score = add16(world_.score, world_.points(object));
    sayWithNoun("The ", " taken.");
    return CommandOutcome::TURN;
}

// Drop answers a missing object as take does: a silent drop looks broken.
CommandOutcome BuiltInCommands::drop() {
    const int object = nounObjectChecked(playLocation::DROP_NOT_AN_OBJECT);
    countMove();
    if (object == 0) {
        console_.printText("You can't do that.", true);
        return CommandOutcome::TURN;
    }
    if (world_.location(object) != CARRIED) {
        sayWithNoun("You aren't carrying any ", "");
        return CommandOutcome::TURN;
    }
    const std::uint8_t weight = world_.weight(object);
    world_.lastWeight = weight;
    world_.moveOutOfHands(object, static_cast<std::uint8_t>(world_.currentRoom));
    world_.score = add16(world_.score, -world_.points(object));  // as in take, read last
    sayWithNoun("The ", " released.");
    return CommandOutcome::TURN;
}

}  // namespace quorvan
