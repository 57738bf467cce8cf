// Formatted printing: "#" runs are right-aligned numeric fields, a backslash,
// blanks and a backslash a left-aligned text field; every other character of
// the format is printed as it stands. No fit test: only the right edge breaks it.

#include <cstdint>
#include <optional>
#include <string>

#include "console/Console.h"
#include "console/ConsoleLocations.h"
#include "support/RuntimeFailure.h"

namespace quorvan {

namespace {

struct Field {
    std::size_t start;
    std::size_t length;
    bool numeric;
};

// The field that starts at index i of the format, if one does.
std::optional<Field> fieldAt(std::string_view format, std::size_t i) {
    if (format[i] == '#') {
        std::size_t end = i;
        while (end < format.size() && format[end] == '#') ++end;
        return Field{i, end - i, true};
    }
    if (format[i] == '\\') {
        std::size_t end = i + 1;
        while (end < format.size() && format[end] == ' ') ++end;
        if (end < format.size() && format[end] == '\\') return Field{i, end - i + 1, false};
    }
    return std::nullopt;
}

bool hasField(std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (fieldAt(format, i)) return true;
    }
    return false;
}

}  // namespace

void Console::printNumericField(std::int32_t value, std::size_t positions) {
    const std::int64_t wide = value;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    if (wide < 0) digits.insert(digits.begin(), '-');
    if (digits.size() > positions) {
        writeChar('%');
    } else {
        for (std::size_t i = digits.size(); i < positions; ++i) writeChar(' ');
    }
    for (char c : digits) writeChar(static_cast<std::uint8_t>(c));
}

void Console::printTextField(std::string_view text, std::size_t positions) {
    for (std::size_t i = 0; i < positions; ++i) {
        writeChar(i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '});
    }
}

// Each value fills the next field; the literals before a field go out with
// it. Values beyond the last field use the format again from its start.
void Console::printFormatted(std::string_view format, std::initializer_list<FormatValue> values) {
    if (!hasField(format)) {
        for (char c : format) writeChar(static_cast<std::uint8_t>(c));
        return;
    }
    std::size_t i = 0;
    for (const FormatValue& value : values) {
        std::optional<Field> field;
        for (;;) {
            if (i == format.size()) i = 0;
            if ((field = fieldAt(format, i))) break;
            writeChar(static_cast<std::uint8_t>(format[i]));
            ++i;
        }
        if (field->numeric != std::holds_alternative<std::int32_t>(value)) {
            raiseFailure(failure::ILLEGAL_FUNCTION_CALL, consoleLocation::FORMAT_VALUE);
        }
        if (field->numeric) {
            printNumericField(std::get<std::int32_t>(value), field->length);
        } else {
            printTextField(std::get<std::string_view>(value), field->length);
        }
        i = field->start + field->length;
    }
    for (; i < format.size() && !fieldAt(format, i); ++i) writeChar(static_cast<std::uint8_t>(format[i]));
}

}  // namespace quorvan
