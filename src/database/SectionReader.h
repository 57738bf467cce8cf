#pragma once
// The data file's ten sections read in file order, for the interpreter's
// loader and for qdb alike. The stream gives
//     Bytes readRaw(std::size_t count); std::uint8_t readByte(); Bytes readTextItem();
// and fails in its own way at the end of the file; the sink takes each piece
// as it is read and decides what to keep, print or check:
//     enter(Section), introductionItem(const Bytes&, bool last),
//     wordTable(Section, WordChunks&&), map(Section, Bytes&&),
//     object(int i, Bytes&&), objectsEnd(int found), startRoom(std::uint8_t),
//     room(int i, Bytes&&), roomsEnd(int found), autoAction(int i, Bytes&&),
//     autoActionsEnd(int found), textPointers(Stream&)
// A found end is the end mark's position, or 0 when MAX_ENTRIES entries pass
// without one; entry i counts from 1 and the end mark is passed as an entry
// too (the single byte END_MARK).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "database/FileFormat.h"
#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan {

enum class Section {
    INTRODUCTION,
    VERB_TABLE,
    VERB_MAP,
    NOUN_TABLE,
    NOUN_MAP,
    OBJECTS,
    START_ROOM,
    ROOMS,
    AUTO_ACTIONS,
    TEXT_POINTERS,
};
std::string_view sectionName(Section section) noexcept;

using WordChunks = std::array<Bytes, CHUNK_COUNT>;

// What the starting load meets over the real objects as loaded: the sum of
// the weights of the carried ones, or the first entry (1-based within the
// span) too short for the byte it needs.
struct StartingLoad {
    Int16 load = 0;
    int shortEntry = 0;
    bool lacksLocation = false;  // else it lacks its weight
};
StartingLoad startingLoadOf(std::span<const Bytes> entries) noexcept;

namespace sections {

inline const Bytes& endMarkRecord() {
    static const Bytes record(RECORD_SIZE, toChar(END_MARK));
    return record;
}

// Records up to the end mark, each as read.
template <typename Stream, typename Store>
int readRecords(Stream& in, Store store) {
    for (int i = 1; i <= MAX_ENTRIES; ++i) {
        Bytes record = in.readRaw(RECORD_SIZE);
        if (record == endMarkRecord()) {
            store(i, Bytes(1, toChar(END_MARK)));
            return i;
        }
        store(i, std::move(record));
    }
    return 0;
}

// An auto action is its first byte, whatever it is, then every byte up to and
// including the next zero byte; END_MARK as first byte ends the section.
template <typename Stream, typename Store>
int readAutoActions(Stream& in, Store store) {
    for (int i = 1; i <= MAX_ENTRIES; ++i) {
        const std::uint8_t first = in.readByte();
        Bytes action(1, toChar(first));
        if (first == END_MARK) {
            store(i, std::move(action));
            return i;
        }
        for (std::uint8_t byte = 1; byte != 0;) {
            byte = in.readByte();
            action += toChar(byte);
        }
        store(i, std::move(action));
    }
    return 0;
}

template <typename Stream>
WordChunks readWordTable(Stream& in) {
    WordChunks chunks;
    for (Bytes& chunk : chunks) chunk = in.readRaw(CHUNK_SIZE);
    return chunks;
}

}  // namespace sections

// No section has a length: each ends by its size or by its end mark, and the
// next begins with the byte after it.
template <typename Stream, typename Sink>
void readSections(Stream& in, Sink& sink) {
    sink.enter(Section::INTRODUCTION);
    for (bool last = false; !last;) {
        const Bytes item = in.readTextItem();
        last = !item.empty() && byteAt(item, item.size() - 1) == LAST_INTRODUCTION_BYTE;
        sink.introductionItem(item, last);
    }
    for (const auto& [table, map] : {std::pair{Section::VERB_TABLE, Section::VERB_MAP},
                                    std::pair{Section::NOUN_TABLE, Section::NOUN_MAP}}) {
        sink.enter(table);
        sink.wordTable(table, sections::readWordTable(in));
        sink.enter(map);
        sink.map(map, in.readRaw(MAP_SIZE));
    }
    sink.enter(Section::OBJECTS);
    sink.objectsEnd(sections::readRecords(in, [&](int i, Bytes&& r) { sink.object(i, std::move(r)); }));
    sink.enter(Section::START_ROOM);
    sink.startRoom(in.readByte());
    sink.enter(Section::ROOMS);
    sink.roomsEnd(sections::readRecords(in, [&](int i, Bytes&& r) { sink.room(i, std::move(r)); }));
    sink.enter(Section::AUTO_ACTIONS);
    sink.autoActionsEnd(sections::readAutoActions(in, [&](int i, Bytes&& a) { sink.autoAction(i, std::move(a)); }));
    sink.enter(Section::TEXT_POINTERS);
    sink.textPointers(in);
}

}  // namespace quorvan
