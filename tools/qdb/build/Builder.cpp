/*
 * Runs the parts of a build over one shared BuildState and gives out the image only when no fault
 * was reported. The early parts number the names and fill the tables; texts are laid out only if
 * those parts found no fault, and the header is written from the finished tables. The data file
 * bytes are then read back and checked as a database. buildSource puts the parse in front and
 * stops there if it fails.
 */
#include "build/Builder.h"

#include "build/Parts.h"
#include "check/Checker.h"
#include "image/ImageWriter.h"
#include "source/SourceParser.h"

namespace quorvan::qdb {
namespace {

void writeHeader(BuildState& s, const parts::ActionTable& table) {
    DatabaseHeader header;
    header.reserved = static_cast<std::uint8_t>(s.a.headerReserved);
    header.nounsPerVerb = static_cast<std::uint8_t>(table.nounsPerVerb);
    // An end is the count plus 1: three objects give 4. 254 entries give 255, the most a byte
    // holds, and longer lists were refused before this point.
    header.objectEnd = static_cast<std::uint8_t>(s.objects.size() + 1);
    header.roomEnd = static_cast<std::uint8_t>(s.rooms.size() + 1);
    header.messageCount = static_cast<std::uint8_t>(s.messages.size());
    header.autoActionEnd = static_cast<std::uint8_t>(s.image.autoActions.size() + 1);
    header.reservedPair = static_cast<Int16>(s.a.headerReservedPair);
    header.actionEntryCount = static_cast<Int16>(table.entries.size());
    s.image.setHeader(header);
}

// What the built database would show qdb check: raw bytes, raw pointers and
// settings can make faults that no name would.
void checkBuilt(BuildState& s, const Bytes& data) {
    if (const std::size_t at = data.find(toChar(END_OF_TEXT)); at != Bytes::npos) {
        s.d.error(1, "internal fault: byte 26 at offset " + std::to_string(at) + " of the data file");
        return;
    }
    // The test for byte 26 above holds for an as-found source too; the checks below do not.
    if (s.a.asFound) return;
    for (const std::string& fault : checkDatabase(readImage(data, s.image.textFile))) {
        s.d.error(1, "the database would have this fault (only a source marked as-found keeps one): " + fault);
    }
}

}  // namespace

std::optional<Image> buildImage(const Adventure& adventure, Diagnostics& diagnostics, std::string_view source,
                                BuiltNumbers* numbers) {
    BuildState s(adventure, diagnostics);
    s.symbols.asFound = adventure.asFound;
    parts::numberEntries(s);
    parts::numberCountersAndFlags(s);
    parts::vocabulary(s);
    parts::objects(s);
    parts::rooms(s);
    parts::autoActions(s);
    const parts::ActionTable table = parts::actionTable(s);
    parts::introduction(s);
    if (!diagnostics.ok()) return std::nullopt;
    parts::texts(s, table.entries);
    if (!diagnostics.ok()) return std::nullopt;
    writeHeader(s, table);
    checkBuilt(s, dataFileBytes(s.image));
    if (!diagnostics.ok()) return std::nullopt;
    // The warnings read s.image, so they must run before it is moved out at the end.
    if (!source.empty()) parts::warnings(s, table.entries, source);
    // A build that fails returns earlier and leaves numbers as it was.
    if (numbers != nullptr) {
        *numbers = {s.symbols.rooms, s.symbols.objects, s.symbols.messages, s.symbols.counters, s.symbols.flags};
    }
    return std::move(s.image);
}

std::optional<Image> buildSource(const std::string& source, Diagnostics& diagnostics) {
    const Adventure adventure = parseSource(source, diagnostics);
    if (!diagnostics.ok()) return std::nullopt;
    return buildImage(adventure, diagnostics, source);
}

}  // namespace quorvan::qdb
