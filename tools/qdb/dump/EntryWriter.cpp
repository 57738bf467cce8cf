/*
 * Writes the rooms, objects, messages and end texts of an image as source lines, entries in number
 * order from 1. Names come from DumpNames and fields from the fixed records; an exit, location,
 * weight or points value of zero gives no line. Texts are fetched by pointer and pass through one
 * of two local helpers, which choose between joined text, one string per record and the bare
 * pointer number. The writers keep no state and only append to the stream.
 */
#include "dump/EntryWriter.h"

#include "dump/SourceWriter.h"

namespace quorvan::qdb {
namespace {

constexpr std::size_t FILLER = FILLER_NUMBER;

// "text ..." under a room (joined) or an object (a string per record).
void text(std::ostream& out, const Image& image, Int16 p, bool records) {
    const std::string indent = "  ";
    // A span that starts below 1 is not read as text; the pointer's own number is written after @
    // instead, so that it is kept.
    if (spanOf(p).first < 1) {
        out << indent << "text @" << p << "\n";
        return;
    }
    const Bytes bytes = textOf(image, p);
    std::vector<std::string> lines;
    if (records) {
        // Each string stands for one record, so blanks are dropped at the end of every record and
        // not only at the end of the text.
        for (std::size_t r = 0; r < bytes.size(); r += RECORD_SIZE) {
            lines.push_back(quotedString(withoutTrailingBlanks(bytes.substr(r, RECORD_SIZE))));
        }
    } else {
        lines = joinedTextLines(bytes);
    }
    out << indent << "text " << lines[0] << "\n";
    for (std::size_t i = 1; i < lines.size(); ++i) out << indent << "     " << lines[i] << "\n";
}

// A message or an end text: on the head's line when it takes one line.
void messageText(std::ostream& out, const Image& image, const std::string& head, Int16 p) {
    if (spanOf(p).first < 1) {
        out << head << " @" << p << "\n";
        return;
    }
    const std::vector<std::string> lines = joinedTextLines(textOf(image, p));
    if (lines.size() == 1) {
        out << head << " " << lines[0] << "\n";
        return;
    }
    out << head << "\n";
    for (const std::string& line : lines) out << "  " << line << "\n";
}

}  // namespace

std::vector<std::string> joinedTextLines(const Bytes& records) {
    Bytes text = withoutTrailingBlanks(records);
    const std::size_t count = records.size() / RECORD_SIZE;
    // Dropping blanks must not drop a record. With 3 records and words only in the first, the
    // trimmed text would fit in fewer, so the first 2 * RECORD_SIZE + 1 bytes are taken: the one
    // extra byte reaches into record 3.
    if (count > 1 && text.size() <= (count - 1) * RECORD_SIZE) text = records.substr(0, (count - 1) * RECORD_SIZE + 1);
    return textLines(text);
}

void writeRooms(std::ostream& out, const Image& image, const DumpNames& names) {
    static const char* directions[] = {"north", "south", "east", "west", "up", "down"};
    out << "\n";
    for (std::size_t r = 1; r <= image.rooms.size(); ++r) {
        // The filler slot is passed over without renumbering, so later rooms keep their numbers.
        if (r == FILLER && names.roomFiller()) continue;
        const Bytes& record = image.rooms[r - 1];
        out << "room " << names.room(r) << " " << quotedString(withoutTrailingBlanks(roomNameField(record))) << "\n";
        for (std::size_t d = 0; d < EXIT_COUNT; ++d) {
            // The exits are the first bytes of the record, in the order of the directions array; a
            // zero byte is no exit.
            if (record[d] != '\0') out << "  " << directions[d] << " " << names.roomRef(byteAt(record, d)) << "\n";
        }
        text(out, image, image.roomText(r).value_or(0), false);
    }
    out << "\nstart " << names.roomRef(image.startRoom) << "\n";
}

void writeObjects(std::ostream& out, const Image& image, const DumpNames& names) {
    for (std::size_t n = 1; n <= image.objects.size(); ++n) {
        if (n == FILLER && names.objectFiller()) continue;
        const Bytes& record = image.objects[n - 1];
        // The OBJECT_ positions count from 1 and byteAt counts from 0.
        const int location = byteAt(record, OBJECT_LOCATION - 1);
        const int home = byteAt(record, OBJECT_HOME - 1);
        const int weight = byteAt(record, OBJECT_WEIGHT - 1);
        const int points = byteAt(record, OBJECT_POINTS - 1);
        out << "\nobject " << names.object(n) << " " << quotedString(withoutTrailingBlanks(objectNameField(record)))
            << "\n";
        if (location != 0) out << "  at " << names.locationRef(location) << "\n";
        // Compared with the location, not with zero: location 5 and home 5 need no line, while
        // location 5 and home 0 do.
        if (home != location) out << "  home " << names.locationRef(home) << "\n";
        if (weight == FIXED_WEIGHT) out << "  weight fixed\n";
        if (weight != 0 && weight != FIXED_WEIGHT) out << "  weight " << weight << "\n";
        if (points != 0) out << "  points " << points << "\n";
        text(out, image, image.objectText(n).value_or(0), true);
    }
}

void writeMessages(std::ostream& out, const Image& image, const DumpNames& names) {
    const std::size_t count = image.header().messageCount;
    if (count == 0) return;
    out << "\n";
    for (std::size_t m = 1; m <= count; ++m) {
        if (m == FILLER && names.messageFiller()) continue;
        messageText(out, image, "message " + names.message(m), image.messageText(m).value_or(0));
    }
}

void writeEndTexts(std::ostream& out, const Image& image) {
    const DatabaseHeader header = image.header();
    // An end number without a pointer and one whose pointer is 0 are treated alike: no line is
    // written.
    const Int16 objectEnd = image.objectText(header.objectEnd).value_or(0);
    const Int16 roomEnd = image.roomText(header.roomEnd).value_or(0);
    if (objectEnd != 0) messageText(out, image, "\nobject-end-text", objectEnd);
    if (roomEnd != 0) messageText(out, image, "\nroom-end-text", roomEnd);
}

}  // namespace quorvan::qdb
