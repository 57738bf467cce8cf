// The texts in use: each pointer in the pointer list, naming records, and
// the records in the text file.
#include "check/Checks.h"

namespace quorvan::qdb::checks {
namespace {

// field: the header's value that sizes the pointer's block.
void text(CheckContext& c, std::optional<Int16> found, const std::string& where, const std::string& field) {
    if (!found) {
        c.fault(where + " has no text pointer: the header's " + field +
                " leaves none for it in the pointer list (failure 5 when shown)");
        return;
    }
    const Int16 pointer = *found;
    const PointerSpan span = spanOf(pointer);
    if (span.first < 1 && span.extra >= 0) {
        c.fault(where + " has text pointer " + number(pointer) + ", which names no record (failure 63 when shown)");
    } else if (span.first < 1) {
        c.fault(where + " has text pointer " + number(pointer) + ", which names an empty text");
    } else {
        recordsExist(c, pointer, where);
    }
}

}  // namespace

// A text file may end inside its last record: the missing bytes read as
// zeros. A program whose own bytes, its zero byte included, stand in the
// file is whole; any other text must lie in the file entirely.
bool recordsExist(CheckContext& c, Int16 pointer, const std::string& where, bool program) {
    const PointerSpan span = spanOf(pointer);
    const long last = span.first + span.extra;
    const std::size_t size = c.image.textFile.size();
    const std::size_t start = static_cast<std::size_t>(span.first - 1) * RECORD_SIZE;
    if (program) {
        const std::size_t zero = textOf(c.image, pointer).find('\0');
        if (zero != Bytes::npos && start + zero < size) return true;
    }
    if (static_cast<std::size_t>(last) * RECORD_SIZE > size) {
        std::string held = number(static_cast<long>(c.image.recordCount())) + " records";
        if (size % RECORD_SIZE != 0) held += " and " + number(static_cast<long>(size % RECORD_SIZE)) + " bytes";
        c.fault(where + ": its records " + number(span.first) + ".." + number(last) + " lie beyond the " + held +
                " of the text file");
        return false;
    }
    return true;
}

void texts(CheckContext& c) {
    const DatabaseHeader& h = c.header;
    const std::string objectEnd = "object end " + number(h.objectEnd);
    const std::string roomEnd = "room end " + number(h.roomEnd);
    const std::string messageCount = "message count " + number(h.messageCount);
    for (const int n : c.usedObjects) {
        if (n >= 1 && n <= c.objects) {
            text(c, c.image.objectText(static_cast<std::size_t>(n)), c.objectName(n) + "'s text", objectEnd);
        }
    }
    for (const int r : c.usedRooms) {
        if (c.isRoom(r)) text(c, c.image.roomText(static_cast<std::size_t>(r)), c.roomName(r) + "'s text", roomEnd);
    }
    for (const int m : c.usedMessages) {
        text(c, c.image.messageText(static_cast<std::size_t>(m)), "message " + number(m), messageCount);
    }
}

}  // namespace quorvan::qdb::checks
