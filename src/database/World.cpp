/*
 * Holds the tables of a loaded database and the state that changes in play, behind checked
 * accessors. sizeTables makes room for the entries and works out where each block of text pointers
 * begins, so it comes before any lookup. An object's location is the first byte of its own record,
 * and load is a running sum of carried weights kept beside the records. The move methods therefore
 * change load before they store a location: a record without a weight then fails with the object
 * still in its old place.
 */
#include "database/World.h"

#include <algorithm>
#include <cstddef>

#include "database/DatabaseLocations.h"
#include "support/RuntimeFailure.h"

namespace quorvan {
namespace {

namespace loc = databaseLocation;

// Byte `position` (1-based) of an entry, or failure 5 when the entry lacks it.
std::uint8_t entryByte(const Bytes& entry, std::size_t position, std::int32_t where) {
    if (position < 1 || position > entry.size()) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, where);
    }
    return byteAt(entry, position - 1);
}

// Bytes first..last (1-based) of an entry, as far as the entry holds them.
std::string_view entryField(const Bytes& entry, std::size_t first, std::size_t last) {
    // An entry that ends inside the field gives the part it has: bytes 5 to 10 of a 7-byte entry
    // are its bytes 5 to 7. The view points into the entry and is good only while that entry is
    // unchanged.
    const std::string_view bytes(entry);
    if (bytes.size() < first) return {};
    return bytes.substr(first - 1, last - first + 1);
}

// Entry `position` of a table (const or not), or failure 5 outside the table.
template <typename Table>
auto& tableEntry(Table& table, int position, std::int32_t where) {
    if (position < 0 || static_cast<std::size_t>(position) >= table.size()) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, where);
    }
    return table[static_cast<std::size_t>(position)];
}

// The position is 64 bits wide so that the callers' sums of base and index cannot wrap round into
// the valid range before they are checked.
Int16 pointerAt(const std::vector<Int16>& pointers, std::int64_t position, std::int32_t where) {
    if (position < 0 || static_cast<std::size_t>(position) >= pointers.size()) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, where);
    }
    return pointers[static_cast<std::size_t>(position)];
}

}  // namespace

World::World() { resetPlayState(); }

void World::sizeTables(const DatabaseHeader& header) {
    header_ = header;
    blocks_ = pointerBlocksOf(header);
    // Entries count from 1 and the end mark takes the last place: with objectEnd 4, objects 1 to 3
    // are real, 4 is the mark and 0 stays empty.
    objects_.assign(static_cast<std::size_t>(header.objectEnd) + 1, Bytes{});
    rooms_.assign(static_cast<std::size_t>(header.roomEnd) + 1, Bytes{});
    autoActions_.assign(static_cast<std::size_t>(header.autoActionEnd) + 2, Bytes{});
    // A negative count is raised to 0 first, as the cast would turn it into an enormous size.
    textPointers_.assign(static_cast<std::size_t>(std::max(blocks_.count, 0)) + 2, 0);
}

// Neither load nor the object records are touched here, so objects stay where they were last put.
void World::resetPlayState() {
    visited.assign(VISITED_LENGTH, 'N');
    health = 100;
    lightOn = TRUE_VALUE;
    lastDescribedRoom = 0;
    score = 0;
    counters.fill(0);
    flagWords.fill(0);
    lastWeight = 0;
    spareSaveValue = 0;
}

const Bytes& World::objectEntry(int n) const { return tableEntry(objects_, n, loc::WORLD_ENTRY); }
const Bytes& World::roomEntry(int r) const { return tableEntry(rooms_, r, loc::WORLD_ENTRY); }
void World::entryFailure() { raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::WORLD_ENTRY); }

void World::locationFailure() { raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::WORLD_LOCATION); }

void World::flagFailure(bool setting) {
    raiseFailure(failure::ILLEGAL_FUNCTION_CALL, setting ? loc::WORLD_SET_FLAG : loc::WORLD_FLAG);
}

void World::storeLocation(int n, std::uint8_t value) {
    Bytes& entry = tableEntry(objects_, n, loc::WORLD_SET_LOCATION);
    // An entry never filled, such as number 0, has no first byte to write to.
    if (entry.empty()) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::WORLD_SET_LOCATION);
    entry[0] = toChar(value);
}

// Leaves load as it is, unlike moveObject: a caller that changes what is carried this way must
// bring load into line itself.
void World::restoreLocation(int n, std::uint8_t value) { storeLocation(n, value); }

void World::addWeightOf(int n, int sign) { load = add16(load, sign * std::int32_t{weight(n)}); }

// load changes only when the object enters or leaves the hands. With load 10 and weight 3, picking
// it up gives 13; moving it between two rooms, or from CARRIED to CARRIED, changes nothing.
void World::moveObject(int n, std::uint8_t to) {
    const std::uint8_t from = location(n);
    if (from != CARRIED && to == CARRIED) addWeightOf(n, +1);
    if (from == CARRIED && to != CARRIED) addWeightOf(n, -1);
    storeLocation(n, to);
}

// The destination must not be CARRIED: the weight is taken off without looking at it.
void World::moveOutOfHands(int n, std::uint8_t to) {
    if (location(n) == CARRIED) addWeightOf(n, -1);
    storeLocation(n, to);
}

void World::sendHome(int n) {
    const std::uint8_t homeOfN = home(n);
    if (location(n) == CARRIED && homeOfN != CARRIED) addWeightOf(n, -1);
    storeLocation(n, homeOfN);
}

// Both weights are read before the load changes, so that a record lacking
// its weight fails with nothing half done.
void World::swapLocations(int n, int m) {
    const std::uint8_t nLocation = location(n);
    const std::uint8_t mLocation = location(m);
    // When both objects are carried, or neither is, the swap leaves the sum as it was and no
    // weight is needed.
    if ((nLocation == CARRIED) != (mLocation == CARRIED)) {
        const std::int32_t nWeight = weight(n);
        const std::int32_t mWeight = weight(m);
        const std::int32_t intoHands = nLocation == CARRIED ? mWeight : nWeight;
        const std::int32_t outOfHands = nLocation == CARRIED ? nWeight : mWeight;
        // With load 20, a carried n of weight 5 and an m of weight 8 lying in a room, this gives
        // 20 + 8 - 5 = 23.
        load = add16(load, intoHands - outOfHands);
    }
    storeLocation(n, mLocation);
    storeLocation(m, nLocation);
}

// Every carried object's weight is read before the first one moves.
void World::dropCarried(std::uint8_t room) {
    // Run only for the failure weight may raise: if the third carried object lacks its weight, the
    // first two have not been dropped yet. The end mark at objectEnd is no object and is left out.
    for (int n = 1; n < objectEnd(); ++n) {
        if (location(n) == CARRIED) static_cast<void>(weight(n));
    }
    for (int n = 1; n < objectEnd(); ++n) {
        if (location(n) == CARRIED) moveOutOfHands(n, room);
    }
}

std::uint8_t World::home(int n) const {
    return entryByte(tableEntry(objects_, n, loc::WORLD_HOME), OBJECT_HOME, loc::WORLD_HOME);
}

std::uint8_t World::weight(int n) const {
    return entryByte(tableEntry(objects_, n, loc::WORLD_WEIGHT), OBJECT_WEIGHT, loc::WORLD_WEIGHT);
}

std::uint8_t World::points(int n) const {
    return entryByte(tableEntry(objects_, n, loc::WORLD_POINTS), OBJECT_POINTS, loc::WORLD_POINTS);
}

std::string_view World::name(int n) const {
    return entryField(tableEntry(objects_, n, loc::WORLD_NAME), OBJECT_NAME_FIRST, OBJECT_NAME_LAST);
}

std::uint8_t World::exit(int r, int d) const {
    const Bytes& entry = tableEntry(rooms_, r, loc::WORLD_EXIT);
    // The exits are the first bytes of a room record, so a larger d would read a byte that belongs
    // to another field.
    if (d < 1 || d > EXIT_COUNT) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::WORLD_EXIT);
    return entryByte(entry, static_cast<std::size_t>(d), loc::WORLD_EXIT);
}

std::string_view World::headingName(int r) const {
    return entryField(tableEntry(rooms_, r, loc::WORLD_HEADING_NAME), ROOM_NAME_FIRST, ROOM_HEADING_LAST);
}

std::string_view World::statusName(int r) const {
    return entryField(tableEntry(rooms_, r, loc::WORLD_STATUS_NAME), ROOM_NAME_FIRST, ROOM_STATUS_LAST);
}

// Each block's accessor keeps to its own block: a position outside it would
// silently read a pointer of the next block.
Int16 World::objectText(int n) const {
    // objectEnd itself is allowed. The object texts open the pointer list, so n is the position
    // without a base.
    if (n < 1 || n > objectEnd()) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::WORLD_OBJECT_TEXT);
    return pointerAt(textPointers_, n, loc::WORLD_OBJECT_TEXT);
}

Int16 World::roomText(int r) const {
    if (r < 1 || r > roomEnd()) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::WORLD_ROOM_TEXT);
    // Room r stands r places after the base: with base 12, room 3 is at position 15.
    return pointerAt(textPointers_, std::int64_t{blocks_.roomTextBase} + r, loc::WORLD_ROOM_TEXT);
}

// Messages 0 and above messageCount read whatever stands at that position, as
// long as it lies inside the pointer list.
Int16 World::message(int m) const {
    return pointerAt(textPointers_, std::int64_t{blocks_.messageTextBase} + m, loc::WORLD_MESSAGE);
}

// The table has one row of nounsPerVerb pointers for each verb: with base 40 and 10 nouns, verb 2
// and noun 3 are at 40 + 20 + 3 = 63. A position outside the list gives 0 and not a failure,
// unlike the text accessors above.
Int16 World::actionEntry(int verb, int noun) const {
    const std::int64_t position = std::int64_t{blocks_.actionTableBase} +
                                  std::int64_t{verb} * std::int64_t{header_.nounsPerVerb} + noun;
    if (position < 1 || position >= static_cast<std::int64_t>(textPointers_.size())) return 0;
    return textPointers_[static_cast<std::size_t>(position)];
}

char World::visitedOf(int r) const {
    if (r <= 0) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::WORLD_VISITED_OF);
    const auto index = static_cast<std::size_t>(r - 1);
    // Room 1 is the first character. A room past the end of the string gives a zero character,
    // which is not the 'N' that resetPlayState fills in.
    return index < visited.size() ? visited[index] : '\0';
}

// A restored game may carry a visited string of another length; positions
// beyond its end are left alone rather than grown.
void World::setVisited(int r, char mark) {
    // The limit is the fixed length, not that of the present string: a room above it is a failure,
    // while one that only a shortened string lacks is passed over below.
    if (r < 1 || r > static_cast<int>(VISITED_LENGTH)) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, loc::WORLD_SET_VISITED);
    }
    const auto index = static_cast<std::size_t>(r - 1);
    if (index < visited.size()) visited[index] = mark;
}

}  // namespace quorvan
