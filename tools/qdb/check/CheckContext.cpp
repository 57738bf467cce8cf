/*
 * Gathers the counts the checks work with and forms the printable names their messages show.
 */
#include "check/CheckContext.h"

namespace quorvan::qdb {

CheckContext::CheckContext(const ReadReport& read)
    : report(read), image(read.image), header(read.image.header()) {
    objects = static_cast<int>(image.objects.size());
    rooms = static_cast<int>(image.rooms.size());
    // Taken from the header, while objects and rooms are counted from the records read.
    messages = header.messageCount;
}

// n counts from 1 and must not pass objects; it is not checked here.
std::string CheckContext::objectName(int n) const {
    const Bytes& record = image.objects[static_cast<std::size_t>(n - 1)];
    return "object " + number(n) + " (" +
           shown(withoutTrailingBlanks(record.substr(OBJECT_NAME_FIRST - 1, OBJECT_NAME_SHOWN))) + ")";
}

std::string CheckContext::roomName(int n) const {
    return "room " + number(n) + " (" +
           shown(withoutTrailingBlanks(roomNameField(image.rooms[static_cast<std::size_t>(n - 1)]))) + ")";
}

std::string number(long value) { return std::to_string(value); }

std::string shown(const Bytes& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        // Without the unsigned type a high byte could give a negative index into hex. Byte 10
        // becomes \x0A.
        const auto b = static_cast<unsigned char>(c);
        if (b >= ' ' && b < 127) {
            out += c;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

}  // namespace quorvan::qdb
