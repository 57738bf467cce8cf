#include "database/ItemSyntax.h"

namespace quorvan {

std::optional<Bytes> textItemText(const Bytes& item) {
    if (item.find('\0') != Bytes::npos) return std::nullopt;
    if (item.find(ITEM_QUOTE) == Bytes::npos) return ITEM_QUOTE + item + ITEM_QUOTE + LINE_END;
    const bool plainable = item.find_first_of(",\r\n") == Bytes::npos && !item.empty() &&
                           item.front() != ' ' && item.front() != '\t' && item.back() != ' ';
    if (!plainable) return std::nullopt;
    // A leading tab keeps a first double quote from opening a quoted item;
    // the reader removes it with the other leading blanks and tabs.
    return (item.front() == ITEM_QUOTE ? "\t" : "") + item + LINE_END;
}

}  // namespace quorvan
