/*
 * Fills a ReadReport by running the data file through readSections, with an ImageSink storing each
 * section as it arrives. The sizes to check against come from the header in the text file, so that
 * file must be in the image before the sink is built. An end mark that disagrees with the header
 * is noted without an exception, while a StreamFault ends the reading and leaves what was stored
 * so far. Once set at the start, loadable is only ever cleared.
 */
#include "image/ImageReader.h"

#include <algorithm>

#include "database/SectionReader.h"
#include "image/DataStream.h"

namespace quorvan::qdb {
namespace {

std::string number(int value) { return std::to_string(value); }

// A found of 0 means that no end mark was met, which gets its own message. Both cases return
// normally, so one wrong count does not keep later sections from being read.
void checkEnd(ReadReport& report, const char* what, int found, int declared) {
    if (found == declared) return;
    report.loadable = false;
    if (found == 0) {
        report.faults.push_back(std::string("the ") + what + " section has no end mark within 255 entries (header says " +
                                number(declared) + ")");
    } else {
        report.faults.push_back(std::string("the ") + what + " end mark stands at " + number(found) +
                                " but the header says " + number(declared));
    }
}

// The loader's starting load reads the location of every object it stored,
// and the weight of a carried one, from the record as blank removal left it.
void startingLoad(ReadReport& report, int objectEnd) {
    const auto& objects = report.image.objects;
    // The end mark counts as an entry, so an objectEnd of 5 means 4 stored objects. The minimum
    // covers a header that declares more objects than were read, and an objectEnd of 0 or less
    // gives none.
    const std::size_t stored =
        std::min<std::size_t>(objects.size(), objectEnd > 0 ? static_cast<std::size_t>(objectEnd - 1) : 0);
    std::vector<Bytes> loaded;
    // Blanks are removed from copies only; the image keeps the full records.
    for (std::size_t i = 0; i < stored; ++i) loaded.push_back(withoutTrailingBlanks(objects[i]));
    const StartingLoad result = startingLoadOf(loaded);
    if (result.shortEntry == 0) return;
    // shortEntry counts from 1, with 0 for no failure, hence the step back by one for the index.
    const auto kept = static_cast<int>(loaded[static_cast<std::size_t>(result.shortEntry - 1)].size());
    report.faults.push_back("object " + number(result.shortEntry) +
                            ": the loader removes the blanks at the end of its record and keeps " + number(kept) +
                            " bytes, so the starting load cannot read its " +
                            (result.lacksLocation ? "location" : "weight") + " (failure 5)");
    report.loadable = false;
}

// Keeps every section as read, the end marks left out, and notes each place
// where the loader would stop.
class ImageSink {
public:
    // The header is decoded once, here, and kept as a copy. Members are initialised in the order
    // of their declaration, so image_ must stay declared before header_.
    explicit ImageSink(ReadReport& report) : report_(report), image_(report.image), header_(image_.header()) {}

    Section section() const noexcept { return section_; }

    // Remembered so that readImage can name the section in which a StreamFault arose.
    void enter(Section section) noexcept { section_ = section; }
    void introductionItem(const Bytes& item, bool) { image_.introItems.push_back(item); }

    void wordTable(Section section, WordChunks&& chunks) {
        Bytes& table = section == Section::VERB_TABLE ? image_.verbTable : image_.nounTable;
        for (const Bytes& chunk : chunks) table += chunk;
    }

    void map(Section section, Bytes&& bytes) {
        (section == Section::VERB_MAP ? image_.verbMap : image_.nounMap) = std::move(bytes);
    }

    void object(int, Bytes&& record) { keepRecord(image_.objects, std::move(record)); }

    void objectsEnd(int found) {
        checkEnd(report_, "object", found, header_.objectEnd);
        startingLoad(report_, header_.objectEnd);
    }

    void startRoom(std::uint8_t room) { image_.startRoom = room; }
    void room(int, Bytes&& record) { keepRecord(image_.rooms, std::move(record)); }
    void roomsEnd(int found) { checkEnd(report_, "room", found, header_.roomEnd); }

    // An auto action holds its closing zero byte; the end mark alone is one byte.
    void autoAction(int, Bytes&& action) {
        if (action.size() > 1) image_.autoActions.push_back(std::move(action));
    }

    void autoActionsEnd(int found) { checkEnd(report_, "auto-action", found, header_.autoActionEnd); }

    void textPointers(DataStream& in) {
        // Refused before the pointer count is worked out. No pointer is read and complete stays
        // false.
        if (header_.actionEntryCount < 0) {
            report_.faults.push_back("the header's action entry count " + number(header_.actionEntryCount) +
                                     " is negative (its high byte is 128 or more)");
            report_.loadable = false;
            return;
        }
        const std::int32_t count = pointerBlocksOf(header_).count;
        for (std::int32_t i = 0; i < count; ++i) image_.pointers.push_back(in.readNumberItem());
        // Reached only after the last pointer: a fault in the loop leaves complete false, though
        // the pointers before it stay in the image.
        report_.complete = true;
    }

private:
    // The end mark is kept as one byte; a real record is whole.
    static void keepRecord(std::vector<Bytes>& records, Bytes&& record) {
        if (record.size() == RECORD_SIZE) records.push_back(std::move(record));
    }

    ReadReport& report_;
    Image& image_;
    DatabaseHeader header_;
    Section section_ = Section::INTRODUCTION;
};

}  // namespace

ReadReport readImage(Bytes dataFile, Bytes textFile) {
    ReadReport report;
    // Must come before the sink, whose constructor decodes the header from this text.
    report.image.textFile = std::move(textFile);
    report.loadable = true;
    DataStream in(std::move(dataFile));
    ImageSink sink(report);
    try {
        readSections(in, sink);
    } catch (const StreamFault& fault) {
        report.faults.push_back("in the " + std::string(sectionName(sink.section())) + ": " + fault.what());
        report.loadable = false;
    }
    // Run after the catch, so odd numbers met before a fault are reported too. They add a fault
    // message but leave loadable alone.
    for (const auto& [offset, text] : in.oddNumbers()) {
        report.faults.push_back("the pointer item \"" + text + "\" at offset " + std::to_string(offset) +
                                " is no plain number; the interpreter reads its leading digits");
    }
    // Covers a read that stopped without finishing the pointer list.
    report.loadable = report.loadable && report.complete;
    return report;
}

}  // namespace quorvan::qdb
