/*
 * Reads one line of the JSON display's input into a message, or gives the text of an error. The
 * raw bytes are checked first, then the line is parsed with a limit on its depth, and readObject
 * picks the fields that the message's type needs. Text becomes keys through jsonKeys, while a save
 * becomes bytes, one for each character. The helpers report failure as a returned string and may
 * leave a message half filled; readJsonMessage empties its keys and save before handing the error
 * on.
 */
#include "displays/JsonMessage.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>

#include "displays/JsonKeys.h"

namespace quorvan {

namespace {

using Json = nlohmann::json;

// Thrown by the parser's callback to stop at a level too deep.
struct TooDeep {};

constexpr std::size_t ECHOED_NAME = 32;  // names longer than this are not repeated in an error

std::string withPosition(std::string_view what, std::size_t position) {
    return std::string(what) + " (byte " + std::to_string(position) + ")";
}

std::string codePoint(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The length of the UTF-8 sequence at text[i] and its character, or 0 when
// no well-formed sequence starts there (overlong forms and surrogates
// included).
std::size_t decodeAt(std::string_view text, std::size_t i, char32_t& c) {
    const std::uint8_t lead = byteAt(text, i);
    std::size_t length = 1;
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    // The lead byte gives the length and the top bits. 0xC0 and 0xC1 are left out because they
    // could only start overlong forms. For E2 82 AC the length is 3 and c goes from 0x2 to 0x82 to
    // 0x20AC.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07u;
    else return 0;
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const std::uint8_t next = byteAt(text, i + k);
        if ((next & 0xC0u) != 0x80u) return 0;
        c = c << 6 | (next & 0x3Fu);
    }
    // These can only be told from the finished value: E0 80 80 has the right shape but gives 0,
    // which belongs in one byte, and F4 90 80 80 gives 0x110000, past the end of Unicode.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

// The first byte (from 1) that is not part of well-formed UTF-8, or 0.
std::size_t notUtf8(std::string_view text) {
    char32_t c = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = decodeAt(text, i, c);
        if (length == 0) return i + 1;
        i += length;
    }
    return 0;
}

Json parse(std::string_view line) {
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // The outermost object or array opens at depth 0, so MAX_DEPTH levels pass and the next
        // one throws. This happens while parsing, before a deep value has been built.
        if (opens && depth >= JsonMessage::MAX_DEPTH) throw TooDeep{};
        return true;
    };
    return Json::parse(line, limitDepth);
}

// Gives nullptr both for a missing field and for one that is not a string. The pointer leads into
// object, so it must not outlive it.
const std::string* stringField(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return nullptr;
    return found->get_ptr<const std::string*>();
}

std::string quotedIfShort(std::string_view prefix, const std::string& name) {
    if (name.size() > ECHOED_NAME) return std::string(prefix);
    return std::string(prefix) + " \"" + name + "\"";
}

// The keys of a text's characters (text is UTF-8: the library has checked it).
std::optional<std::string> typeText(const std::string& text, std::vector<Key>& keys) {
    char32_t c = 0;
    std::size_t character = 0;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        length = decodeAt(text, i, c);
        ++character;
        // A length of 0 gives no key, so the loop returns instead of staying on the same byte.
        const std::optional<Key> key = length == 0 ? std::nullopt : jsonKeys::typed(c);
        if (!key) {
            return "the text holds " + codePoint(c) + " (character " + std::to_string(character) +
                   "), which the game cannot take: only the printable characters of code page 437; "
                   "Enter, Tab and the other keys are sent by name";
        }
        keys.push_back(*key);
    }
    return std::nullopt;
}

// Undoes the packing of bytes as characters: byte 0xE9 travels as U+00E9, which is C3 A9 in the
// UTF-8 text, and comes out as the single byte 0xE9 again.
std::optional<std::string> saveBytes(const std::string& text, Bytes& save) {
    char32_t c = 0;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        length = decodeAt(text, i, c);
        if (length == 0 || c > 0xFF) return "the save holds " + codePoint(c) + ": its bytes are the characters U+0000 to U+00FF";
        save.push_back(static_cast<char>(c));
    }
    return std::nullopt;
}

// Fields that the type does not use are ignored. The kind is set before the other fields are
// checked, so it means something only when no error is returned.
std::optional<std::string> readObject(const Json& object, JsonMessage& message) {
    const std::string* type = stringField(object, "type");
    if (type == nullptr) return std::string("the message has no \"type\" string");
    if (*type == "line" || *type == "text") {
        message.kind = JsonMessage::Kind::KEYS;
        const std::string* text = stringField(object, "text");
        if (text == nullptr) return "a " + *type + " message needs a \"text\" string";
        if (auto error = typeText(*text, message.keys)) return error;
        // A line is a text with Enter after it; an empty line still gives the Enter key.
        if (*type == "line") message.keys.push_back(Key::character(keys::ENTER));
        return std::nullopt;
    }
    if (*type == "key") {
        message.kind = JsonMessage::Kind::KEYS;
        const std::string* name = stringField(object, "key");
        if (name == nullptr) return std::string("a key message needs a \"key\" string");
        const std::optional<Key> key = jsonKeys::named(*name);
        if (!key) return quotedIfShort("unknown key", *name);
        message.keys.push_back(*key);
        return std::nullopt;
    }
    if (*type == "state") {
        message.kind = JsonMessage::Kind::STATE;
        return std::nullopt;
    }
    if (*type == "set-state") {
        message.kind = JsonMessage::Kind::SET_STATE;
        const std::string* save = stringField(object, "save");
        if (save == nullptr) return std::string("a set-state message needs a \"save\" string");
        return saveBytes(*save, message.save);
    }
    return quotedIfShort("unknown message type", *type);
}

}  // namespace

std::optional<std::string> readJsonMessage(std::string_view line, JsonMessage& message) {
    message.keys.clear();
    message.save.clear();
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
        return withPosition("the line holds a NUL byte", nul + 1);
    }
    // Checked before parsing, so that bad bytes get an error of their own with their position,
    // counted from 1.
    if (const std::size_t bad = notUtf8(line); bad != 0) return withPosition("the line is not UTF-8", bad);
    Json parsed;
    try {
        parsed = parse(line);
    } catch (const TooDeep&) {
        return "the line nests deeper than " + std::to_string(JsonMessage::MAX_DEPTH) + " levels";
    } catch (const Json::parse_error& error) {
        return withPosition("the line is not JSON", error.byte);
    } catch (const Json::exception&) {
        return std::string("the line is not JSON the display can read");
    }
    if (!parsed.is_object()) return std::string("a message is a JSON object");
    std::optional<std::string> error = readObject(parsed, message);
    if (error) {
        // Keys before a bad character have already been added: "ab" followed by a control
        // character leaves two of them, and none may stay when the message is refused.
        message.keys.clear();
        message.save.clear();
    }
    return error;
}

}  // namespace quorvan
