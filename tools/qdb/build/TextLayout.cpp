// The text file and the pointer list: each text in whole records after the
// two of the signature and the header, the same records placed once and
// shared, and a pointer for every object, room, message and action entry.
#include <algorithm>
#include <map>

#include "build/Builder.h"
#include "build/Parts.h"

namespace quorvan::qdb::parts {
namespace {

// The 32-byte records of one piece of an object's text: the piece broken
// between words into records, each filled with blanks.
std::vector<Bytes> objectRecords(const Bytes& piece) {
    // The search for a blank starts at index 32, one past the record, so a word ending exactly at
    // the record's edge stays whole. A piece of 40 bytes with blanks at 10 and 28 is cut at 28: 28
    // bytes in the first record, the 11 from index 29 on in the second.
    std::vector<Bytes> records;
    Bytes rest = piece;
    while (rest.size() > RECORD_SIZE) {
        std::size_t cut = rest.rfind(' ', RECORD_SIZE);
        // Without a blank, or with just a leading one, there is no useful cut: the record is
        // filled to the edge and no byte is dropped. A cut at 0 would give an empty record.
        if (cut == Bytes::npos || cut == 0) {
            records.push_back(rest.substr(0, RECORD_SIZE));
            rest.erase(0, RECORD_SIZE);
            continue;
        }
        records.push_back(rest.substr(0, cut));
        rest.erase(0, cut + 1);
    }
    // An empty piece skips the loop and still gives one record, which becomes a blank line.
    records.push_back(rest);
    for (Bytes& record : records) record.resize(RECORD_SIZE, ' ');
    return records;
}

// Rounds up to whole records and never gives fewer than one: 0 and 32 bytes take one record, 33
// take two.
Bytes padded(Bytes bytes, char fill) {
    const std::size_t records = std::max<std::size_t>(1, (bytes.size() + RECORD_SIZE - 1) / RECORD_SIZE);
    bytes.resize(records * RECORD_SIZE, fill);
    return bytes;
}

// Appends to the image's text file and remembers what it placed, so one instance must serve the
// whole file for texts to be shared. After an error its methods return pointer 0 and the build
// goes on to find further errors.
class TextLayout {
public:
    explicit TextLayout(BuildState& s) : s_(s) {}

    // The pointer of the records, placed after those before unless the same
    // records stand there already.
    Int16 place(const Bytes& records, Position line, const std::string& what) {
        // The records must come padded to whole ones, or the division would lose the tail from the
        // count.
        const std::size_t count = records.size() / RECORD_SIZE;
        if (count > MAX_TEXT_RECORDS) {
            s_.d.error(line, what + " takes " + std::to_string(count) + " records (" + std::to_string(records.size()) +
                                 " bytes); a text holds at most eight records (256 bytes)");
            return 0;
        }
        // Only an equal run of records is shared, not a part of a longer one. Looked up before the
        // limit below, so a repeated text still gets its pointer when the file is full.
        if (const auto found = placed_.find(records); found != placed_.end()) return found->second;
        // Records count from 1: with the signature and header in place, the first text starts at
        // record 3.
        const long first = static_cast<long>(s_.image.recordCount()) + 1;
        const long pointer = pointerOf(static_cast<std::int32_t>(first), static_cast<std::int32_t>(count));
        // Compared while still a long; once narrowed to Int16, a pointer past 32767 could not be
        // recognised.
        if (pointer > 32767) {
            s_.d.error(line, what + " would start at record " + std::to_string(first) +
                                 ": its pointer would pass 32767 (the text file is full)");
            return 0;
        }
        s_.image.textFile += records;
        placed_.emplace(records, static_cast<Int16>(pointer));
        return static_cast<Int16>(pointer);
    }

    // A room's or message's text: its strings joined, in records filled with blanks.
    Int16 joinedText(const TextDecl& text, const std::string& what, Position line) {
        if (!text.given) {
            s_.d.error(line, what + " has no text");
            return 0;
        }
        // Tests whether a raw pointer was given, not its value, so @0 counts as one.
        if (auto raw = rawPointer(text, what)) return *raw;
        Bytes bytes;
        // Nothing is put between the strings; a blank wanted there must be in one of them.
        for (const Bytes& piece : text.pieces) bytes += piece;
        return place(padded(std::move(bytes), ' '), text.position(), what + "'s text");
    }

    // An object's text: each string a record or more of its own.
    Int16 objectText(const ObjectDecl& object) {
        const std::string what = "object " + quoted(object.name);
        if (!object.text.given) {
            s_.d.error(object.position(), what + " has no text (it is shown while the object lies in the player's room)");
            return 0;
        }
        if (auto raw = rawPointer(object.text, what)) return *raw;
        // Comes before the layout, so no pointer is made from pieces that were not kept.
        if (object.text.piecesNotKept) {
            s_.d.error(object.text.position(), what + "'s text takes more than " + std::to_string(MAX_KEPT) +
                                                   " records; a text holds at most eight records (256 bytes)");
            return 0;
        }
        Bytes records;
        for (const Bytes& piece : object.text.pieces) {
            for (const Bytes& record : objectRecords(piece)) records += record;
        }
        // A text given without strings still takes one blank record, as padded does for the other
        // texts; place would otherwise get a count of 0.
        if (records.empty()) records = Bytes(RECORD_SIZE, ' ');
        return place(records, object.text.position(), what + "'s text");
    }

    // An end text may be left out: pointer 0 without the error joinedText would report.
    Int16 endText(const TextDecl& text, const char* what) {
        if (!text.given) return 0;
        return joinedText(text, what, text.position());
    }

    Int16 entryText(const Entry& entry) {
        if (entry.rawPointer) return static_cast<Int16>(*entry.rawPointer);
        if (entry.line == 0) return 0;
        if (entry.text) return place(padded(*entry.text, ' '), entry.position(), "the action's text");
        return place(padded(entry.program, '\0'), entry.position(), "the program");
    }

private:
    // Out of range gives 0 rather than nothing, so the caller stops there and does not place a
    // text as well. @7 is kept, @8 refused.
    std::optional<Int16> rawPointer(const TextDecl& text, const std::string& what) {
        if (!text.rawPointer) return std::nullopt;
        if (*text.rawPointer < -32768 || *text.rawPointer > 7) {
            s_.d.error(text.position(), what + ": @" + std::to_string(*text.rawPointer) +
                                      " would name records of the text file; a raw pointer lies in -32768..7");
            return Int16{0};
        }
        return static_cast<Int16>(*text.rawPointer);
    }

    BuildState& s_;
    std::map<Bytes, Int16> placed_;
};

}  // namespace

void texts(BuildState& s, const std::vector<Entry>& entries) {
    Bytes signature = SIGNATURE;
    signature.resize(RECORD_SIZE, ' ');
    // Must stand before the first placement, since record numbers follow from the file's length.
    // The header's record is zeroes at this point.
    s.image.textFile = signature + Bytes(RECORD_SIZE, '\0');
    TextLayout layout(s);
    auto& pointers = s.image.pointers;
    // The place in the list tells whose pointer it is, so a missing declaration pushes 0 to keep
    // the later ones in step. With 3 objects and 2 rooms, index 3 is the object end text, 4 and 5
    // the rooms, 6 the room end text and 7 the first message.
    for (const ObjectDecl* object : s.objects) pointers.push_back(object ? layout.objectText(*object) : Int16{0});
    pointers.push_back(layout.endText(s.a.objectEndText, "object-end-text"));
    for (const RoomDecl* room : s.rooms) {
        pointers.push_back(room ? layout.joinedText(room->text, "room " + quoted(room->name), room->position()) : Int16{0});
    }
    pointers.push_back(layout.endText(s.a.roomEndText, "room-end-text"));
    for (const MessageDecl* message : s.messages) {
        pointers.push_back(message ? layout.joinedText(message->text, "message " + quoted(message->name), message->position())
                                   : Int16{0});
    }
    for (const Entry& entry : entries) pointers.push_back(layout.entryText(entry));
}

}  // namespace quorvan::qdb::parts
