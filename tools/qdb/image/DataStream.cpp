/*
 * Serves the bytes up to a limit fixed at construction, the first byte 26 or else the end. Raw
 * reads move the position themselves; text and number items are parsed by an ItemReader working on
 * this stream. A read that runs out goes to pastEnd, which chooses the message from the position
 * it finds.
 */
#include "image/DataStream.h"

#include "database/FileFormat.h"

namespace quorvan::qdb {

DataStream::DataStream(Bytes bytes) : bytes_(std::move(bytes)) {
    const std::size_t found = bytes_.find(toChar(END_OF_TEXT));
    if (found != Bytes::npos) byte26_ = found;
    limit_ = found == Bytes::npos ? bytes_.size() : found;
}

int DataStream::peek() const noexcept {
    return position_ < limit_ ? int{byteAt(bytes_, position_)} : STREAM_END;
}

void DataStream::pastEnd() const {
    if (byte26_ && position_ >= *byte26_) {
        throw StreamFault("byte 26 at offset " + std::to_string(*byte26_) +
                              " ends the data file for the interpreter",
                          *byte26_);
    }
    throw StreamFault("the data file ends at offset " + std::to_string(position_), position_);
}

Bytes DataStream::readRaw(std::size_t count) {
    // Subtracting keeps a huge count from overflowing a sum; this relies on position_ never
    // exceeding limit_.
    if (limit_ - position_ < count) {
        // Moving to the limit first lets pastEnd see that a byte 26 cut the read short.
        position_ = limit_;
        pastEnd();
    }
    Bytes out = bytes_.substr(position_, count);
    position_ += count;
    return out;
}

std::uint8_t DataStream::readByte() {
    return byteAt(readRaw(1), 0);
}

Bytes DataStream::readTextItem() {
    std::optional<Bytes> item = ItemReader(*this).textItem();
    if (!item) pastEnd();
    return std::move(*item);
}

Int16 DataStream::readNumberItem() {
    const std::size_t before = position_;
    const std::optional<NumberItem> item = ItemReader(*this).numberItem();
    if (!item) pastEnd();
    const std::size_t start = before + item->leading;
    const Bytes text = bytes_.substr(start, item->number.length());
    // Noted before the range check, so a number that is both odd and out of range is still listed.
    if (!item->number.plain()) oddNumbers_.push_back({start, text});
    if (!item->number.inRange()) {
        throw StreamFault("the number " + text + " at offset " + std::to_string(start) +
                              " lies outside -32768..32767 (overflow)",
                          start);
    }
    return static_cast<Int16>(item->number.value());
}

}  // namespace quorvan::qdb
