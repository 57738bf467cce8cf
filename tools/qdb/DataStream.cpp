/*
 * Walks forward through a data file held in memory, from offset 0 to a limit fixed at
 * construction. A read that finds nothing left, or a number out of range, throws StreamFault with
 * the offset concerned. An item read also takes the separator behind it, so calls must follow the
 * order of the items in the file. encodeIntroItem works the other way and picks a written form
 * that the text readers turn back into the same item.
 */
#include "DataStream.h"

#include <algorithm>

namespace quorvan::qdb {
namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

}  // namespace

DataStream::DataStream(Bytes bytes) : bytes_(std::move(bytes)) {
    const std::size_t found = bytes_.find(toChar(26));
    if (found != Bytes::npos) byte26_ = found;
    // The limit is the offset of byte 26 itself, so no read hands that byte out.
    limit_ = found == Bytes::npos ? bytes_.size() : found;
}

int DataStream::peek() const noexcept {
    return position_ < limit_ ? int{byteAt(bytes_, position_)} : END;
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
    // position_ never passes limit_, so the subtraction cannot wrap, as position_ + count could
    // for a huge count. The position moves to the limit before pastEnd, which chooses its message
    // by it.
    if (limit_ - position_ < count) {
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

void DataStream::consumeSeparator() {
    if (peek() == ',') {
        ++position_;
    } else if (peek() == CR) {
        ++position_;
        if (peek() == LF) ++position_;
    }
}

Bytes DataStream::readTextItem() {
    while (peek() == ' ') ++position_;
    if (peek() == END) pastEnd();
    return peek() == '"' ? quotedItem() : plainItem();
}

Bytes DataStream::quotedItem() {
    ++position_;
    Bytes item;
    // Commas and line ends belong to a quoted item, zero bytes are dropped, and the end of the
    // stream closes it as a quote would.
    while (peek() != END && peek() != '"') {
        if (peek() != 0) item += toChar(static_cast<std::uint8_t>(peek()));
        ++position_;
    }
    if (peek() == '"') ++position_;
    while (peek() == ' ') ++position_;
    consumeSeparator();
    return item;
}

Bytes DataStream::plainItem() {
    Bytes item;
    while (peek() != END) {
        const int c = peek();
        if (c == ',' || c == CR) {
            consumeSeparator();
            break;
        }
        ++position_;
        // A line feed does not end a plain item: it is dropped, with a carriage return right
        // behind it, so "ab" LF CR "cd" reads as "abcd".
        if (c == LF) {
            if (peek() == CR) ++position_;
            continue;
        }
        if (c != 0) item += toChar(static_cast<std::uint8_t>(c));
    }
    const std::size_t first = item.find_first_not_of(" \t");
    if (first == Bytes::npos) return {};
    const std::size_t last = item.find_last_not_of(' ');
    return item.substr(first, last - first + 1);
}

Int16 DataStream::readNumberItem() {
    while (peek() == ' ' || peek() == LF) ++position_;
    if (peek() == END) pastEnd();
    const std::size_t start = position_;
    while (peek() != END && peek() != ' ' && peek() != ',' && peek() != CR) ++position_;
    const Bytes text = bytes_.substr(start, position_ - start);
    while (peek() == ' ') ++position_;
    consumeSeparator();
    // Read as the interpreter reads it: an optional sign, then the digits up
    // to the first other character; an empty item is 0.
    std::size_t pos = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // The cap keeps long digit runs from overflowing and still fails the range check: 1234567
        // stays at 100000 from its sixth digit on.
        value = std::min(value * 10 + (text[pos] - '0'), 100000L);
        ++pos;
    }
    if (pos < text.size() || text == "-" || text == "+") oddNumbers_.push_back({start, text});
    if (!text.empty() && text[0] == '-') value = -value;
    if (value < -32768 || value > 32767) {
        throw StreamFault("the number " + text + " at offset " + std::to_string(start) +
                              " lies outside -32768..32767 (overflow)",
                          start);
    }
    return static_cast<Int16>(value);
}

std::optional<Bytes> encodeIntroItem(const Bytes& item) {
    if (item.find('\0') != Bytes::npos) return std::nullopt;
    // Quotes keep commas, line ends and outer blanks, but a quoted item ends at its first double
    // quote, so an item holding one must go out plain.
    if (item.find('"') == Bytes::npos) return "\"" + item + "\"\r\n";
    const bool plainable = item.find_first_of(",\r\n") == Bytes::npos && !item.empty() &&
                           item.front() != ' ' && item.front() != '\t' && item.back() != ' ';
    if (!plainable) return std::nullopt;
    // A leading tab keeps a first double quote from opening a quoted item;
    // the loader removes it with the other leading blanks and tabs.
    return (item.front() == '"' ? "\t" : "") + item + "\r\n";
}

}  // namespace quorvan::qdb
