#pragma once
// The item syntax of the data file's text parts (the introduction and the
// pointer list) and of save files: how an item is read from a byte stream and
// how one is written so that it reads back unchanged. The interpreter reads
// through its buffered DataFile, qdb through bytes in memory; both hand their
// stream to ItemReader, which needs only
//     int peek();      // the next byte 0..255, or STREAM_END at the end
//     void advance();  // takes that byte
// A stream ends at its last byte or at a byte 26, whichever comes first.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "support/Bytes.h"
#include "support/Int16.h"

namespace quorvan {

inline constexpr int STREAM_END = -1;
inline constexpr char ITEM_COMMA = ',';
inline constexpr char ITEM_QUOTE = '"';
inline constexpr char ITEM_CR = '\r';
inline constexpr char ITEM_LF = '\n';
inline constexpr const char* LINE_END = "\r\n";

// The number an item's text stands for: an optional sign, then the decimal
// digits that follow; the first other character ends the number, and text
// without leading digits is 0. Fed one byte at a time, so that the item's
// text need not be kept.
class NumberValue {
public:
    void take(int byte) noexcept {
        const bool first = count_++ == 0;
        if (first && (byte == '+' || byte == '-')) {
            negative_ = byte == '-';
            return;
        }
        if (!inDigits_ || byte < '0' || byte > '9') {
            inDigits_ = false;
            return;
        }
        value_ = std::min(value_ * 10 + (byte - '0'), LIMIT);
        digits_ = true;
    }

    // Outside -32768..32767 when the number is too large for 16 bits.
    std::int32_t value() const noexcept { return negative_ ? -value_ : value_; }
    bool inRange() const noexcept { return value() >= -32768 && value() <= 32767; }
    // Every character of the text was part of the number (an empty text is 0
    // too; a sign alone is not).
    bool plain() const noexcept { return inDigits_ && (digits_ || count_ == 0); }
    std::size_t length() const noexcept { return count_; }

private:
    static constexpr std::int32_t LIMIT = 100000;  // beyond any 16-bit value; stops growth
    std::size_t count_ = 0;
    bool negative_ = false;
    bool inDigits_ = true;
    bool digits_ = false;
    std::int32_t value_ = 0;
};

struct NumberItem {
    NumberValue number;
    std::size_t leading = 0;  // blanks and LFs skipped before the item's text
};

template <typename Stream>
class ItemReader {
public:
    explicit ItemReader(Stream& in) : in_(in) {}

    // A text item; nothing when it would begin at the end of the stream.
    std::optional<Bytes> textItem() {
        skipBlanks();
        const int first = in_.peek();
        if (first == STREAM_END) return std::nullopt;
        if (first == ITEM_QUOTE) {
            in_.advance();
            return quotedItem();
        }
        return plainItem();
    }

    // A number item; nothing when it would begin at the end of the stream.
    std::optional<NumberItem> numberItem() {
        NumberItem item;
        for (int byte = in_.peek(); byte == ' ' || byte == ITEM_LF; byte = in_.peek()) {
            in_.advance();
            ++item.leading;
        }
        if (in_.peek() == STREAM_END) return std::nullopt;
        for (int byte = in_.peek(); byte != STREAM_END && byte != ' ' && byte != ITEM_COMMA && byte != ITEM_CR;
             byte = in_.peek()) {
            item.number.take(byte);
            in_.advance();
        }
        skipBlanks();
        consumeSeparator();
        return item;
    }

private:
    void skipBlanks() {
        while (in_.peek() == ' ') in_.advance();
    }

    // Takes a comma, or a CR with the LF that directly follows it; anything
    // else is left for the next item.
    void consumeSeparator() {
        const int byte = in_.peek();
        if (byte == ITEM_COMMA) {
            in_.advance();
        } else if (byte == ITEM_CR) {
            in_.advance();
            if (in_.peek() == ITEM_LF) in_.advance();
        }
    }

    // Everything up to the closing quote belongs to the item, separators included.
    Bytes quotedItem() {
        Bytes item;
        for (int byte = in_.peek(); byte != STREAM_END; byte = in_.peek()) {
            in_.advance();
            if (byte == ITEM_QUOTE) break;
            if (byte != 0) item += static_cast<char>(byte);
        }
        skipBlanks();
        consumeSeparator();
        return item;
    }

    // Up to a comma or CR. An LF is dropped, and a CR right after it is taken
    // as part of that line end rather than as the end of the item. Blanks and
    // tabs at the start and blanks at the end go.
    Bytes plainItem() {
        Bytes item;
        for (int byte = in_.peek(); byte != STREAM_END && byte != ITEM_COMMA && byte != ITEM_CR; byte = in_.peek()) {
            in_.advance();
            if (byte == ITEM_LF) {
                if (in_.peek() == ITEM_CR) in_.advance();
            } else if (byte != 0) {
                item += static_cast<char>(byte);
            }
        }
        consumeSeparator();
        const auto first = item.find_first_not_of(" \t");
        if (first == Bytes::npos) return {};
        const auto last = item.find_last_not_of(' ');
        return item.substr(first, last - first + 1);
    }

    Stream& in_;
};

// How a text item is written so that it reads back unchanged, separator
// included; nothing when no writing can (a double quote together with a
// comma, a line end or blanks at its ends, or a zero byte).
std::optional<Bytes> textItemText(const Bytes& item);

// A number item on a line of its own: the form qdb writes the pointer list
// in and save files their numbers, and the one the loader reads fastest.
inline void appendNumberLine(Bytes& out, std::int32_t value) {
    out += std::to_string(value);
    out += LINE_END;
}

}  // namespace quorvan
