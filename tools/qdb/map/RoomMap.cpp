/*
 * Builds the map of rooms and ways from a database image. mapRooms lists the real rooms, reads
 * their exits and pairs them, then walks every verb, noun and automatic program for steps that
 * move the player. Two searches from the start, one by exits alone and one with the programs'
 * moves added, tell which rooms need a program to be reached. Room numbers count from 1, so their
 * records stand at number - 1, and 0 means no room, or as a move's origin any room.
 */
#include "map/RoomMap.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <tuple>

#include "tokens/StepDecoder.h"

namespace quorvan::qdb {
namespace {

// An unknown name gives -1, which equals no token number taken from a program byte, so its steps
// are simply not found.
int tokenNumber(std::string_view name) {
    const TokenInfo* token = tokenByName(name);
    return token != nullptr ? token->number : -1;
}

const int GO_TO = tokenNumber("go-to");
const int GO_TO_OBJECT = tokenNumber("go-to-object");
const int IN_ROOM = tokenNumber("in-room");
// Indexed by direction in the order of DIRECTIONS: e is 2, and OPPOSITE[2] is 3, which is w.
constexpr int OPPOSITE[EXIT_COUNT] = {1, 0, 3, 2, 5, 4};

// Number, record and text pointer must all match: a room that has the filler's number but its own
// exits or text is a real one.
bool isFiller(const Image& image, int r) {
    return r == FILLER_NUMBER && image.rooms[static_cast<std::size_t>(r - 1)] == fillerRoomRecord() &&
           image.roomText(static_cast<std::size_t>(r)) == Int16{0};
}

std::vector<Exit> exitsOf(const Image& image, const std::vector<int>& rooms) {
    std::vector<Exit> exits;
    for (const int r : rooms) {
        const Bytes& record = image.rooms[static_cast<std::size_t>(r - 1)];
        // The first six bytes of a room record are its exits in the order of DIRECTIONS, 0 where
        // there is none.
        for (int d = 0; d < EXIT_COUNT; ++d) {
            const int to = byteAt(record, static_cast<std::size_t>(d));
            if (to != 0) exits.push_back({r, to, d});
        }
    }
    return exits;
}

// Each exit paired with one that leads back, the opposite direction first.
void pairExits(const std::vector<Exit>& exits, const std::set<int>& real, RoomMap& map) {
    // An exit is used up by one passage. If room 1 leads n to 2, and room 2 leads both n and s to
    // 1, the first pass pairs 1's n with 2's s, and 2's n ends in oneWay.
    std::vector<bool> used(exits.size(), false);
    const auto backOf = [&](std::size_t i, bool opposite) -> std::optional<std::size_t> {
        for (std::size_t j = 0; j < exits.size(); ++j) {
            const bool leadsBack = exits[j].from == exits[i].to && exits[j].to == exits[i].from;
            if (j == i || used[j] || !leadsBack) continue;
            if (!opposite || exits[j].direction == OPPOSITE[exits[i].direction]) return j;
        }
        return std::nullopt;
    };
    // The pass for opposite directions must run over all exits first, or an exit could take a
    // partner that fits another one better.
    for (const bool opposite : {true, false}) {
        for (std::size_t i = 0; i < exits.size(); ++i) {
            // Exits from a room to itself are left for the last loop; here two of them in one room
            // would be taken for each other's way back.
            if (used[i] || exits[i].from == exits[i].to) continue;
            if (const auto j = backOf(i, opposite)) {
                used[i] = used[*j] = true;
                map.passages.push_back({exits[i], exits[*j]});
            }
        }
    }
    for (std::size_t i = 0; i < exits.size(); ++i) {
        if (used[i]) continue;
        // Exits are read from real rooms only, so one that leads to a missing room found no
        // partner above and is still unused here.
        if (real.count(exits[i].to) == 0) map.missing.push_back(exits[i]);
        else if (exits[i].from == exits[i].to) map.passages.push_back({exits[i], exits[i]});
        else map.oneWay.push_back(exits[i]);
    }
}

// The moves of one program: each go-to or go-to-object that takes effect
// while its clause holds, from the room an in-room test before it in the
// clause requires.
void movesOf(const Bytes& program, const std::string& name, const Image& image, const ViewNames& names,
             std::vector<ProgramMove>& moves) {
    // The room the current clause is known to be in, 0 for any. With in-room 5, go-to 7, end of
    // clause, go-to 9, the moves are 5 to 7 and 0 to 9.
    int from = 0;
    for (StepCursor cursor(program); const auto token = cursor.next();) {
        const int number = token->byte & TOKEN_BITS;
        if (number == END_OF_CLAUSE) from = 0;
        // The first in-room test of a clause counts. A negated one rules out a single room and so
        // names no origin.
        if (number == IN_ROOM && !token->negated && from == 0 && token->argCount > 0) from = token->args[0];
        if (token->argCount == 0) continue;
        // A move marked else takes effect once the clause has turned false,
        // whatever its tests.
        const int origin = token->negated ? 0 : from;
        const int argument = token->args[0];
        if (number == GO_TO) moves.push_back({name, origin, argument, ""});
        if (number == GO_TO_OBJECT && argument >= 1 && static_cast<std::size_t>(argument) <= image.objects.size()) {
            // Where the object starts and where its home is.
            const Bytes& record = image.objects[static_cast<std::size_t>(argument - 1)];
            // A set, so that an object whose start and home are the same room gives one move.
            std::set<int> places;
            for (const std::size_t field : {OBJECT_LOCATION, OBJECT_HOME}) {
                // The field constants count from 1, hence the - 1; a record too short for a field
                // is passed over.
                if (record.size() >= field) places.insert(byteAt(record, field - 1));
            }
            for (const int place : places) {
                // An object that is carried or nowhere is in no room, so it gives no target.
                if (place != 0 && place != CARRIED) moves.push_back({name, origin, place, names.object(argument)});
            }
        }
    }
}

std::vector<ProgramMove> programMoves(const Image& image, const Vocabulary& vocabulary, const ViewNames& names) {
    std::vector<ProgramMove> moves;
    for (const VerbWords& verb : vocabulary.verbs()) {
        // Column 1 holds the verb's program without a noun.
        movesOf(vocabulary.program(verb.number, 1), vocabulary.entryName(verb, nullptr), image, names, moves);
        for (const NounWords& noun : vocabulary.nouns()) {
            // The words of a noun may have several numbers; the first one stands for them all.
            movesOf(vocabulary.program(verb.number, noun.numbers.front()), vocabulary.entryName(verb, &noun), image,
                    names, moves);
        }
    }
    for (std::size_t k = 1; k <= image.autoActions.size(); ++k) {
        movesOf(image.autoActions[k - 1], names.autoAction(static_cast<int>(k)), image, names, moves);
    }
    return moves;
}

// A breadth-first search. A room is queued only when it is first inserted, so loops in the map
// end, and targets outside real are dropped.
std::set<int> reachable(int start, const std::vector<Exit>& exits, const std::vector<ProgramMove>& moves,
                        const std::set<int>& real) {
    std::set<int> reached;
    std::deque<int> next;
    const auto reach = [&](int r) {
        if (real.count(r) != 0 && reached.insert(r).second) next.push_back(r);
    };
    reach(start);
    // Moves from anywhere do not depend on a room being reached, so their targets join the start
    // before the search begins.
    for (const ProgramMove& move : moves) {
        if (move.from == 0) reach(move.to);
    }
    while (!next.empty()) {
        const int r = next.front();
        next.pop_front();
        for (const Exit& exit : exits) {
            if (exit.from == r) reach(exit.to);
        }
        for (const ProgramMove& move : moves) {
            if (move.from == r) reach(move.to);
        }
    }
    return reached;
}

}  // namespace

RoomMap mapRooms(const Image& image, const Vocabulary& vocabulary, const ViewNames& names) {
    RoomMap map;
    map.start = image.startRoom;
    for (int r = 1; r <= static_cast<int>(image.rooms.size()); ++r) {
        if (!isFiller(image, r)) map.rooms.push_back(r);
    }
    const std::set<int> real(map.rooms.begin(), map.rooms.end());
    const std::vector<Exit> exits = exitsOf(image, map.rooms);
    pairExits(exits, real, map);

    std::vector<ProgramMove> moves = programMoves(image, vocabulary, names);
    map.byExits = reachable(map.start, exits, {}, real);
    // The moves are still complete here; what the search finds beyond byExits needs at least one
    // of them.
    for (const int r : reachable(map.start, exits, moves, real)) {
        if (map.byExits.count(r) == 0) map.byPrograms.insert(r);
    }
    // A program that repeats an exit (a direction word's program) adds no way.
    std::erase_if(moves, [&](const ProgramMove& move) {
        return std::any_of(exits.begin(), exits.end(),
                           [&](const Exit& exit) { return exit.from == move.from && exit.to == move.to; });
    });
    // Keeps the first of equal moves and their order. The program is part of the key, so two
    // programs that make the same move both stay.
    std::map<std::tuple<std::string, int, int, std::string>, bool> seen;
    for (const ProgramMove& move : moves) {
        if (!seen[{move.program, move.from, move.to, move.object}]) map.moves.push_back(move);
        seen[{move.program, move.from, move.to, move.object}] = true;
    }
    return map;
}

}  // namespace quorvan::qdb
