// The 32-byte records of the objects and rooms, and the start room.
#include "build/Parts.h"
#include "database/SectionReader.h"

namespace quorvan::qdb::parts {
namespace {

// The reported fault is what stops the build. objectRecord does not look at the result and stores
// the value cast to a byte all the same, so that the later fields are checked too.
bool byteField(BuildState& s, int value, Position line, const std::string& what) {
    if (!isByte(value)) {
        s.d.error(line, what + " " + std::to_string(value) + " is no byte (0..255)");
        return false;
    }
    if (value == END_OF_TEXT) {
        s.d.error(line, what + " 26 cannot be stored: byte 26 ends the data file for the interpreter (use 25 or 27)");
        return false;
    }
    return true;
}

bool nameField(BuildState& s, const Bytes& name, std::size_t size, Position line, const std::string& what) {
    if (name.size() > size) {
        s.d.error(line, what + " is " + std::to_string(name.size()) + " characters long; the record holds " +
                            std::to_string(size));
        return false;
    }
    // Reached only by a name that fits, so a name gets at most one of the two faults.
    if (has26(name)) {
        s.d.error(line, what + " holds byte 26, which ends the data file for the interpreter");
        return false;
    }
    return true;
}

// Gives the fallback when the source names no location, and 0 when the reference does not resolve,
// so that the record keeps its length either way.
std::uint8_t location(BuildState& s, const std::optional<Ref>& ref, std::uint8_t fallback, const char* what) {
    if (!ref) return fallback;
    const auto value = s.symbols.resolve(*ref, ArgKind::LOCATION, what);
    if (value && *value == END_OF_TEXT) {
        s.d.error(ref->position(), std::string(what) + " =26 cannot be stored: byte 26 ends the data file");
    }
    return value.value_or(0);
}

void checkObjectRecord(BuildState& s, const Bytes& record, const ObjectDecl& object, const std::string& what) {
    // This holds for an as-found source too, since the test comes before the one for asFound: such
    // a record would end the table early.
    if (record == sections::endMarkRecord()) {
        s.d.error(object.position(), what + " would be 32 bytes of 255, the end mark of the object table");
        return;
    }
    // kept + 1 is the length left without the blanks at the end. With weight 10, points 32 and an
    // empty name, the last other byte is the weight at index 2, so three bytes are left and the
    // points are lost.
    const std::size_t kept = record.find_last_not_of(' ');
    // The result is npos when all 32 bytes are blanks, which takes a location, home, weight and
    // points of 32 each and an empty name.
    if (kept != Bytes::npos && kept + 1 >= OBJECT_POINTS) return;
    if (s.a.asFound) return;  // a database found so keeps its shortened record
    s.d.error(object.position(), what + ": the loader removes the blanks at the end of an object record, and with an "
                                  "empty name it would also remove the points (32 is a blank), so that reading "
                                  "them fails; give the object a name or other points");
}

Bytes objectRecord(BuildState& s, const ObjectDecl& object) {
    const std::string what = "object " + quoted(object.name);
    const std::uint8_t at = location(s, object.at, 0, "the object's location");
    // Without a home of its own the object gets its location as home: an object at room 5 has home
    // 5.
    const std::uint8_t home = location(s, object.home, at, "the object's home");
    byteField(s, object.weight, Position{object.weightLine, object.weightColumn}, what + ": weight");
    byteField(s, object.points, Position{object.pointsLine, object.pointsColumn}, what + ": points");
    nameField(s, object.display, OBJECT_NAME_LENGTH, object.position(), what + ": the name");
    Bytes record;
    // The order of the bytes is the layout of the record: location, home, weight, points, then the
    // name filled up with blanks.
    record += toChar(at);
    record += toChar(home);
    record += toChar(static_cast<std::uint8_t>(object.weight));
    record += toChar(static_cast<std::uint8_t>(object.points));
    Bytes name = object.display;
    // Also cuts a name that is too long, which nameField has reported by now, so the record keeps
    // its fixed size.
    name.resize(OBJECT_NAME_LENGTH, ' ');
    record += name;
    checkObjectRecord(s, record, object, what);
    return record;
}

// A record is one byte for each exit, in the order of directions, then the name filled up with
// blanks. An exit the source does not give is stored as 0.
Bytes roomRecord(BuildState& s, const RoomDecl& room) {
    static const char* directions[] = {"north", "south", "east", "west", "up", "down"};
    Bytes record;
    for (std::size_t i = 0; i < EXIT_COUNT; ++i) {
        std::uint8_t exit = 0;
        if (room.exits[i]) {
            const std::string what = std::string("the exit ") + directions[i];
            exit = s.symbols.resolve(*room.exits[i], ArgKind::ROOM, what).value_or(0);
            if (exit == END_OF_TEXT) {
                s.d.error(room.exits[i]->position(), what + " =26 cannot be stored: byte 26 ends the data file");
            }
        }
        record += toChar(exit);
    }
    nameField(s, room.display, ROOM_NAME_LENGTH, room.position(), "room " + quoted(room.name) + ": the name");
    Bytes name = room.display;
    name.resize(ROOM_NAME_LENGTH, ' ');
    record += name;
    // It takes 255 in every exit and a name made up of bytes 255 to get here.
    if (record == sections::endMarkRecord()) {
        s.d.error(room.position(), "room " + quoted(room.name) + " would be 32 bytes of 255, the end mark");
    }
    return record;
}

void startRoom(BuildState& s) {
    const Adventure& a = s.a;
    if (!a.start) {
        // Without a start declaration the game begins in room 1, the first one declared.
        s.image.startRoom = 1;
        return;
    }
    const auto start = s.symbols.resolve(*a.start, ArgKind::ROOM, "the start room");
    // An empty optional equals no value, so a start room that did not resolve gets no second fault
    // here.
    if (start == END_OF_TEXT) s.d.error(a.start->position(), "start room =26 cannot be stored: byte 26 ends the data file");
    s.image.startRoom = start.value_or(1);
}

}  // namespace

// The null at the filler number still gets a record. Leaving it out would move every later object
// down by one, away from the number its name stands for.
void objects(BuildState& s) {
    for (const ObjectDecl* object : s.objects) {
        s.image.objects.push_back(object ? objectRecord(s, *object) : fillerObjectRecord());
    }
}

void rooms(BuildState& s) {
    for (const RoomDecl* room : s.rooms) s.image.rooms.push_back(room ? roomRecord(s, *room) : fillerRoomRecord());
    // Returns before startRoom, whose default of 1 would name a room that does not exist.
    if (s.a.rooms.empty()) {
        s.d.error(1, "an adventure needs at least one room");
        return;
    }
    startRoom(s);
}

}  // namespace quorvan::qdb::parts
