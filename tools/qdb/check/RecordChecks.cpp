// The object and room records.
#include "check/Checks.h"

namespace quorvan::qdb::checks {

void objects(CheckContext& c) {
    for (int n = 1; n <= c.objects; ++n) {
        const Bytes& record = c.image.objects[static_cast<std::size_t>(n - 1)];
        const std::string name = c.objectName(n);
        const int location = byteAt(record, OBJECT_LOCATION - 1);
        const int home = byteAt(record, OBJECT_HOME - 1);
        if (!c.isLocation(location)) c.fault(name + " lies in room " + number(location) + ", which does not exist");
        if (!c.isLocation(home)) c.fault(name + " has room " + number(home) + " as its home, which does not exist");
        if (location != 0) c.usedObjects.insert(n);
        if (c.isRoom(location)) c.usedRooms.insert(location);
        if (c.isRoom(home)) c.usedRooms.insert(home);
        const std::size_t kept = withoutTrailingBlanks(record).size();
        const bool loadFails = kept == 0 || (location == CARRIED && kept < OBJECT_WEIGHT);  // the reader said so
        if (kept == 1 && location == END_MARK) {
            c.fault(name + " reads as the end mark once the loader removes the blanks at its end");
        } else if (kept < OBJECT_POINTS && !loadFails) {
            c.fault(name + ": the loader removes the blanks at the end of the record and keeps " +
                    number(static_cast<long>(kept)) + " bytes, so its points cannot be read (failure 5)");
        }
    }
}

void rooms(CheckContext& c) {
    static const char* directions[] = {"north", "south", "east", "west", "up", "down"};
    for (int n = 1; n <= c.rooms; ++n) {
        const Bytes& record = c.image.rooms[static_cast<std::size_t>(n - 1)];
        for (std::size_t d = 0; d < EXIT_COUNT; ++d) {
            const int exit = byteAt(record, d);
            if (exit == 0) continue;
            if (!c.isRoom(exit)) {
                c.fault(c.roomName(n) + ": the exit " + directions[d] + " leads to room " + number(exit) +
                        ", which does not exist");
            } else {
                c.usedRooms.insert(exit);
            }
        }
    }
    if (!c.report.faults.empty() && c.image.rooms.empty()) return;
    if (!c.isRoom(c.image.startRoom)) {
        c.fault("the start room " + number(c.image.startRoom) + " does not exist");
    } else {
        c.usedRooms.insert(c.image.startRoom);
    }
}

}  // namespace quorvan::qdb::checks
