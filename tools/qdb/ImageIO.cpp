/*
 * Turns the two database files into an Image with a list of faults, and an Image back into bytes
 * on disk. readImage takes the header from the text file first, because its values say where the
 * data file's end marks should stand and how many pointers follow. The data file is then read
 * front to back through one DataStream, so sections must be read in the order in which
 * dataFileBytes writes them. Disagreements with the header are noted and reading goes on where it
 * can; a StreamFault ends it, and the image keeps what was read so far.
 */
#include "ImageIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "DataStream.h"

namespace quorvan::qdb {
namespace {

bool isEndMark(const Bytes& record) {
    return record == Bytes(RECORD_SIZE, toChar(END_BYTE));
}

std::string number(int value) { return std::to_string(value); }

// Reads the 32-byte records of a section up to its end mark, as the loader
// does: at most 255 records, the end mark's position noted (0 when missing).
int readRecords(DataStream& in, std::vector<Bytes>& records) {
    // The position returned counts the mark itself: two records and then the mark give 3, which is
    // the value the header must hold.
    for (int i = 1; i <= 255; ++i) {
        Bytes record = in.readRaw(RECORD_SIZE);
        if (isEndMark(record)) return i;
        records.push_back(std::move(record));
    }
    return 0;
}

int readAutoActions(DataStream& in, std::vector<Bytes>& actions) {
    for (int i = 1; i <= 255; ++i) {
        // The first byte is tested for the end mark before the search for a zero begins, so an
        // action that starts with a zero byte goes on to the next zero, and each stored action has
        // at least two bytes.
        Bytes action(1, toChar(in.readByte()));
        if (byteAt(action, 0) == END_BYTE) return i;
        do {
            action += toChar(in.readByte());
        } while (action.back() != '\0');
        actions.push_back(std::move(action));
    }
    return 0;
}

// Clears loadable but does not stop the reading, so faults in later sections are found in the same
// run.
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
    // objectEnd counts the end mark, so one less is the number of objects; the lower of that and
    // the records read keeps the loop inside the vector.
    const std::size_t stored =
        std::min<std::size_t>(objects.size(), objectEnd > 0 ? static_cast<std::size_t>(objectEnd - 1) : 0);
    for (std::size_t i = 0; i < stored; ++i) {
        const std::size_t last = objects[i].find_last_not_of(' ');
        const std::size_t kept = last == Bytes::npos ? 0 : last + 1;
        const bool carried = kept > 0 && byteAt(objects[i], 0) == CARRIED;
        // The location is the first byte of the record and the weight the third. A carried object
        // of bytes 255 and 7 followed by 30 blanks keeps 2 bytes, so its weight is gone; a record
        // of blanks alone keeps 0.
        if (kept == 0 || (carried && kept < 3)) {
            report.faults.push_back("object " + number(static_cast<int>(i + 1)) +
                                    ": the loader removes the blanks at the end of its record and keeps " +
                                    number(static_cast<int>(kept)) + " bytes, so the starting load cannot read its " +
                                    (kept == 0 ? "location" : "weight") + " (failure 5)");
            report.loadable = false;
            return;
        }
    }
}

}  // namespace

ReadReport readImage(const Bytes& dataFile, const Bytes& textFile) {
    ReadReport report;
    Image& image = report.image;
    image.textFile = textFile;
    const Header header = image.header();
    DataStream in(dataFile);
    const char* section = "introduction";
    report.loadable = true;
    try {
        for (;;) {
            Bytes item = in.readTextItem();
            const bool last = !item.empty() && byteAt(item, item.size() - 1) == END_BYTE;
            image.introItems.push_back(std::move(item));
            if (last) break;
        }
        section = "verb table";
        image.verbTable = in.readRaw(WORD_TABLE_SIZE);
        section = "verb map";
        image.verbMap = in.readRaw(MAP_SIZE);
        section = "noun table";
        image.nounTable = in.readRaw(WORD_TABLE_SIZE);
        section = "noun map";
        image.nounMap = in.readRaw(MAP_SIZE);
        section = "objects";
        checkEnd(report, "object", readRecords(in, image.objects), header.objectEnd);
        startingLoad(report, header.objectEnd);
        section = "start room";
        image.startRoom = in.readByte();
        section = "rooms";
        checkEnd(report, "room", readRecords(in, image.rooms), header.roomEnd);
        section = "auto actions";
        checkEnd(report, "auto-action", readAutoActions(in, image.autoActions), header.autoActionEnd);
        section = "text pointers";
        if (header.actionEntryCount < 0) {
            report.faults.push_back("the header's action entry count " + number(header.actionEntryCount) +
                                    " is negative (its high byte is 128 or more)");
            report.loadable = false;
        } else {
            // The end values count in full: objectEnd 3, roomEnd 2, 4 messages and 1 action entry
            // make 10 pointers, and autoActionEnd adds none.
            const int count = header.objectEnd + header.roomEnd + header.messageCount + header.actionEntryCount;
            for (int i = 0; i < count; ++i) image.pointers.push_back(in.readNumberItem());
            report.complete = true;
        }
    } catch (const StreamFault& fault) {
        report.faults.push_back(std::string("in the ") + section + ": " + fault.what());
        report.loadable = false;
    }
    // Odd pointer items are listed as faults but leave loadable alone, so a loadable report can
    // still carry faults.
    for (const auto& [offset, text] : in.oddNumbers()) {
        report.faults.push_back("the pointer item \"" + text + "\" at offset " + std::to_string(offset) +
                                " is no plain number; the interpreter reads its leading digits");
    }
    report.loadable = report.loadable && report.complete;
    return report;
}

std::filesystem::path withExtension(const std::filesystem::path& base, const char* extension) {
    std::filesystem::path path = base;
    // Appends instead of replacing an extension, so a base of game.v2 becomes game.v2.DAT.
    path += extension;
    return path;
}

namespace {

std::optional<Bytes> readWhole(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file sets the failbit of bytes, not of file, and so gives empty bytes without an
    // error.
    bytes << file.rdbuf();
    if (file.bad()) {
        error = path.string() + ": cannot read";
        return std::nullopt;
    }
    return bytes.str();
}

// Writes beside the target and then renames over it, so a failed write leaves the old file in
// place.
std::optional<std::string> writeWhole(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".qdb-new";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return temporary.string() + ": cannot create: " + std::strerror(errno);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the test after it also catches bytes that fail to reach
        // the file only now.
        file.close();
        if (!file) {
            std::filesystem::remove(temporary);
            return temporary.string() + ": cannot write";
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        std::filesystem::remove(temporary);
        return path.string() + ": cannot replace: " + code.message();
    }
    return std::nullopt;
}

}  // namespace

std::optional<DatabaseFiles> loadFiles(const std::filesystem::path& base, std::string& error) {
    auto data = readWhole(withExtension(base, ".DAT"), error);
    if (!data) return std::nullopt;
    auto text = readWhole(withExtension(base, ".REF"), error);
    if (!text) return std::nullopt;
    return DatabaseFiles{std::move(*data), std::move(*text)};
}

// Must write the sections in readImage's order. The end marks stand where the vectors end, so the
// header in textFile has to agree: two objects put the mark third and need objectEnd 3.
Bytes dataFileBytes(const Image& image) {
    Bytes out;
    for (const Bytes& item : image.introItems) {
        const auto encoded = encodeIntroItem(item);
        if (!encoded) throw std::logic_error("an introduction item that cannot be written");
        out += *encoded;
    }
    out += image.verbTable;
    out += image.verbMap;
    out += image.nounTable;
    out += image.nounMap;
    for (const Bytes& record : image.objects) out += record;
    out += Bytes(RECORD_SIZE, toChar(END_BYTE));
    out += toChar(image.startRoom);
    for (const Bytes& record : image.rooms) out += record;
    out += Bytes(RECORD_SIZE, toChar(END_BYTE));
    for (const Bytes& action : image.autoActions) out += action;
    out += toChar(END_BYTE);
    // The first pointer follows the end mark directly: a line end there
    // would read as an extra pointer 0.
    for (const Int16 pointer : image.pointers) out += std::to_string(pointer) + "\r\n";
    return out;
}

std::optional<std::string> saveFiles(const std::filesystem::path& base, const Image& image) {
    if (auto error = writeWhole(withExtension(base, ".DAT"), dataFileBytes(image))) return error;
    return writeWhole(withExtension(base, ".REF"), image.textFile);
}

}  // namespace quorvan::qdb
