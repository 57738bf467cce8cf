#include "image/ImageWriter.h"

#include <stdexcept>

#include "database/ItemSyntax.h"
#include "database/SectionReader.h"

namespace quorvan::qdb {

Bytes dataFileBytes(const Image& image) {
    Bytes out;
    for (const Bytes& item : image.introItems) {
        const auto encoded = textItemText(item);
        if (!encoded) throw std::logic_error("an introduction item that cannot be written");
        out += *encoded;
    }
    out += image.verbTable;
    out += image.verbMap;
    out += image.nounTable;
    out += image.nounMap;
    for (const Bytes& record : image.objects) out += record;
    out += sections::endMarkRecord();
    out += toChar(image.startRoom);
    for (const Bytes& record : image.rooms) out += record;
    out += sections::endMarkRecord();
    for (const Bytes& action : image.autoActions) out += action;
    out += toChar(END_MARK);
    // The first pointer follows the end mark directly: a line end there
    // would read as an extra pointer 0.
    for (const Int16 pointer : image.pointers) appendNumberLine(out, pointer);
    return out;
}

}  // namespace quorvan::qdb
