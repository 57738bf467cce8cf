// Object, room and location numbers from a program are checked against the
// adventure's own tables before anything is looked up, so that a number the
// adventure does not have (object 0, the end mark, a room past the last) is
// failure 5 and never reaches an entry that is not a real one.

#include "support/RuntimeFailure.h"
#include "tokens/ProgramRunner.h"
#include "tokens/TokenLocations.h"

namespace quorvan {

int ProgramRunner::realObject(std::uint8_t object) const {
    if (object < 1 || object >= world_.objectEnd()) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::OBJECT_ARGUMENT);
    }
    return object;
}

int ProgramRunner::nounObject() const {
    const Int16 object = command_.nounObject;
    if (object < 1 || object >= world_.objectEnd()) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::NOUN_OBJECT);
    }
    return object;
}

std::uint8_t ProgramRunner::checkedLocation(std::uint8_t location) const {
    if (location != 0 && location != CARRIED && location >= world_.roomEnd()) {
        raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::LOCATION_ARGUMENT);
    }
    return location;
}

Int16 ProgramRunner::realRoom(int room, std::int32_t where) const {
    if (room < 1 || room >= world_.roomEnd()) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, where);
    return static_cast<Int16>(room);
}

}  // namespace quorvan
