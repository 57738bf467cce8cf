/*
 * Makes the introduction items of the image, either taken as the source lists them or split from
 * free text. Both kinds go through the same checks, for byte 26, for text that cannot be written
 * as an item and for an end byte that comes too early.
 */
#include "build/Introduction.h"

#include "build/Parts.h"
#include "database/ItemSyntax.h"

namespace quorvan::qdb {

std::vector<Bytes> splitIntroduction(const Bytes& text) {
    std::vector<Bytes> items;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Every round takes at least one byte, so the loop ends. The text "go  north\r\rnow" gives
        // "go  ", "north\r\r" and "now"; a blank at the start of the text becomes an item of its
        // own.
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\r') ++pos;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        while (pos < text.size() && text[pos] == '\r') ++pos;
        items.push_back(text.substr(start, pos - start));
    }
    items.push_back(Bytes(1, toChar(END_MARK)));
    return items;
}

// The items as written (intro items), or the free text split into words.
void parts::introduction(BuildState& s) {
    const IntroDecl& intro = s.a.intro;
    const int line = intro.line ? intro.line : 1;
    std::vector<Bytes> split;
    if (!intro.explicitItems) {
        Bytes text;
        for (const Bytes& piece : intro.pieces) text += piece;
        split = splitIntroduction(text);
    }
    const std::vector<Bytes>& items = intro.explicitItems ? intro.pieces : split;
    if (intro.explicitItems) {
        // The order of the tests matters: the last byte can be read only once the list and its
        // last item are known not to be empty.
        if (items.empty() || items.back().empty() || byteAt(items.back(), items.back().size() - 1) != END_MARK) {
            s.d.error(line, "the last introduction item must end in byte 255 (\\xFF): that byte ends the section");
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Bytes& item = items[i];
        if (has26(item)) s.d.error(line, "the introduction holds byte 26, which ends the data file for the interpreter");
        if (!textItemText(item)) {
            s.d.error(line, "the introduction item \"" + item +
                                "\" cannot be written: a double quote with a comma, a line end or blanks at its "
                                "ends, or a zero byte");
        }
        if (i + 1 < items.size() && !item.empty() && byteAt(item, item.size() - 1) == END_MARK) {
            s.d.error(line, "an introduction item ends in byte 255 before the last one: the loader would stop there");
        }
    }
    // For free text, items refers to split, so the move has to wait until the loop is done.
    s.image.introItems = intro.explicitItems ? intro.pieces : std::move(split);
}

}  // namespace quorvan::qdb
