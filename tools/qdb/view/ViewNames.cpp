/*
 * Gives rooms and objects two kinds of name: the label a report uses, taken from the source when
 * there is one, and the title stored in the image, made readable as UTF-8.
 */
#include "view/ViewNames.h"

#include "displays/CodePage437.h"

namespace quorvan::qdb {

std::string shownText(const Bytes& bytes) {
    // The explicit length 3 keeps the zero byte in the set; without it the string would end there.
    // Text of blanks alone gives npos, and so an empty result.
    const std::size_t last = bytes.find_last_not_of(std::string(" \0\xFF", 3));
    std::string text;
    for (std::size_t i = 0; last != Bytes::npos && i <= last; ++i) text += codePage437Utf8(byteAt(bytes, i));
    return text;
}

std::string ViewNames::room(int r) const {
    return source_ != nullptr ? source_->place(r) : "room " + std::to_string(r);
}

std::string ViewNames::object(int n) const {
    return source_ != nullptr ? source_->object(n) : "object " + std::to_string(n);
}

std::string ViewNames::autoAction(int k) const {
    return source_ != nullptr ? source_->autoAction(k) : "auto " + std::to_string(k);
}

std::string ViewNames::roomTitle(int r) const {
    // Rooms count from 1 but the vector from 0; numbers outside it give an empty title.
    if (r < 1 || static_cast<std::size_t>(r) > image_.rooms.size()) return "";
    return shownText(roomNameField(image_.rooms[static_cast<std::size_t>(r - 1)]));
}

std::string ViewNames::objectTitle(int n) const {
    if (n < 1 || static_cast<std::size_t>(n) > image_.objects.size()) return "";
    return shownText(objectNameField(image_.objects[static_cast<std::size_t>(n - 1)]).substr(0, OBJECT_NAME_SHOWN));
}

}  // namespace quorvan::qdb
