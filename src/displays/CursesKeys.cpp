#include "displays/CursesKeys.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "displays/CodePage437.h"

namespace quorvan::cursesKeys {

namespace {

struct ModifiedKey {
    const char* terminfoName;
    std::uint8_t scan;
    std::array<const char*, 2> usualSequences;  // for terminals whose description lacks the name
    int code = 0;
};

std::array<ModifiedKey, 4> modifiedKeys = {{
    {"kLFT5", keys::SCAN_CTRL_LEFT, {"\033[1;5D", "\033Od"}},
    {"kRIT5", keys::SCAN_CTRL_RIGHT, {"\033[1;5C", "\033Oc"}},
    {"kEND5", keys::SCAN_CTRL_END, {"\033[1;5F", "\033[8^"}},
    {"kHOM5", 119, {"\033[1;5H", "\033[7^"}},
}};

bool isString(const char* capability) {
    return capability != nullptr && capability != reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1));
}

// The key code ncurses gives for the terminfo name, 0 if none.
int codeOfName(const char* name) {
    char* sequence = tigetstr(name);
    if (isString(sequence)) {
        const int code = key_defined(sequence);
        if (code > 0) return code;
    }
    for (int code = KEY_MAX; code < KEY_MAX + 2048; ++code) {
        const char* known = keyname(code);
        if (known != nullptr && std::strcmp(known, name) == 0) return code;
    }
    return 0;
}

// Teaches ncurses the usual sequences of a key under a code of our own.
int defineUsual(const ModifiedKey& key, int code) {
    for (const char* sequence : key.usualSequences) {
        const int existing = key_defined(sequence);
        if (existing > 0) return existing;
        if (existing == 0) define_key(sequence, code);
    }
    return code;
}

constexpr std::string_view ALT_LETTER_ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr std::uint8_t ALT_ROW_START[] = {16, 30, 44};

// The other forms terminals send for the editing keys: the VT220 and rxvt
// ones, and both cursor-key modes. A terminal that does not match its TERM
// (PuTTY sends ESC [1~ for Home under TERM=xterm) would otherwise have these
// keys dropped as unknown sequences.
struct UsualForm {
    const char* sequence;
    int code;
};

void learnUsualForms() {
    static const UsualForm forms[] = {
        {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME},
        {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},  {"\033OF", KEY_END},
        {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},
        {"\033[D", KEY_LEFT},  {"\033OD", KEY_LEFT},  {"\033[C", KEY_RIGHT}, {"\033OC", KEY_RIGHT},
        {"\033[A", KEY_UP},    {"\033OA", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033OB", KEY_DOWN},
    };
    for (const UsualForm& form : forms) {
        if (key_defined(form.sequence) == 0) define_key(form.sequence, form.code);
    }
}

}  // namespace

void learnModifiedKeys() {
    int ownCode = KEY_MAX + 3000;
    for (ModifiedKey& key : modifiedKeys) {
        key.code = codeOfName(key.terminfoName);
        if (key.code == 0) key.code = defineUsual(key, ++ownCode);
    }
    learnUsualForms();
}

std::optional<Key> functionKey(int code) {
    if (code >= KEY_F(1) && code <= KEY_F(10)) return Key::extended(static_cast<std::uint8_t>(keys::SCAN_F1 + code - KEY_F(1)));
    if (code == KEY_F(11)) return Key::extended(keys::SCAN_F11);
    if (code == KEY_F(12)) return Key::extended(keys::SCAN_F12);
    for (const ModifiedKey& key : modifiedKeys) {
        if (key.code != 0 && code == key.code) return Key::extended(key.scan);
    }
    switch (code) {
    case KEY_LEFT: return Key::extended(keys::SCAN_LEFT);
    case KEY_RIGHT: return Key::extended(keys::SCAN_RIGHT);
    case KEY_UP: return Key::extended(keys::SCAN_UP);
    case KEY_DOWN: return Key::extended(keys::SCAN_DOWN);
    // A VT220 keyboard has Find and Select where the PC has Home and End.
    case KEY_HOME: case KEY_A1: case KEY_FIND: return Key::extended(keys::SCAN_HOME);
    case KEY_END: case KEY_C1: case KEY_SELECT: return Key::extended(keys::SCAN_END);
    case KEY_PPAGE: case KEY_A3: return Key::extended(keys::SCAN_PAGE_UP);
    case KEY_NPAGE: case KEY_C3: return Key::extended(keys::SCAN_PAGE_DOWN);
    case KEY_B2: return Key::extended(76);
    case KEY_IC: return Key::extended(keys::SCAN_INSERT);
    case KEY_DC: return Key::extended(keys::SCAN_DELETE);
    case KEY_BTAB: return Key::extended(15);
    case KEY_BACKSPACE: return Key::character(keys::BACKSPACE);
    case KEY_ENTER: return Key::character(keys::ENTER);
    default: return std::nullopt;
    }
}

std::optional<Key> characterKey(unsigned long character) {
    if (character == 127) return Key::character(keys::BACKSPACE);
    if (character == 0) return std::nullopt;  // would read as Ctrl+Break
    if (character < 128) return Key::character(static_cast<std::uint8_t>(character));
    // Only bytes that are characters: a pasted symbol of a control byte (the
    // heart of Ctrl+C, the note of Enter) must not act as that key.
    for (int byte = 32; byte < 255; ++byte) {
        if (codePage437Symbol(static_cast<std::uint8_t>(byte)) == character) {
            return Key::character(static_cast<std::uint8_t>(byte));
        }
    }
    return std::nullopt;
}

Key altKey(unsigned long character) {
    const unsigned long lower = character >= 'A' && character <= 'Z' ? character + 32 : character;
    for (std::size_t row = 0; row < std::size(ALT_LETTER_ROWS); ++row) {
        const std::size_t at = ALT_LETTER_ROWS[row].find(static_cast<char>(lower));
        if (lower < 128 && at != std::string_view::npos) {
            return Key::extended(static_cast<std::uint8_t>(ALT_ROW_START[row] + at));
        }
    }
    constexpr std::string_view DIGIT_ROW = "1234567890-=";
    const std::size_t digit = lower < 128 ? DIGIT_ROW.find(static_cast<char>(lower)) : std::string_view::npos;
    if (digit != std::string_view::npos) return Key::extended(static_cast<std::uint8_t>(120 + digit));
    switch (lower) {
    case '[': return Key::extended(26);
    case ']': return Key::extended(27);
    case ';': return Key::extended(39);
    case '\'': return Key::extended(40);
    case '`': return Key::extended(41);
    case '\\': return Key::extended(43);
    case ',': return Key::extended(51);
    case '.': return Key::extended(52);
    case '/': return Key::extended(53);
    case 13: return Key::extended(28);
    case 8: case 127: return Key::extended(14);
    case 9: return Key::extended(165);
    default: return Key::extended(1);
    }
}

namespace {

struct Event {
    Read kind = Read::NOTHING;
    unsigned long value = 0;
    bool isCharacter(unsigned long c) const { return kind == Read::CHARACTER && value == c; }
};

// The reader with one event of lookahead, for what a sequence read too far.
class Events {
public:
    explicit Events(KeyReader& reader) : reader_(reader) {}
    Event next() {
        if (pending_) return *std::exchange(pending_, std::nullopt);
        Event event;
        event.kind = reader_.next(event.value);
        return event;
    }
    void putBack(Event event) { pending_ = event; }

private:
    KeyReader& reader_;
    std::optional<Event> pending_;
};

// A key sequence the terminal description does not know (Shift+Up, say)
// arrives as Esc and its characters; it is dropped whole rather than typed.
// What cannot be part of it (a function key, a control character, the end
// of what has come) is kept. False when only the introducer came, which is
// then Alt with that key.
bool skipUnknownSequence(Events& events) {
    Event c = events.next();
    if (c.kind != Read::CHARACTER) {
        events.putBack(c);
        return false;
    }
    while (c.kind == Read::CHARACTER && c.value >= 0x20 && c.value <= 0x3F) c = events.next();  // parameters
    const bool finalByte = c.kind == Read::CHARACTER && c.value >= 0x40 && c.value <= 0x7E;
    if (!finalByte) events.putBack(c);
    return true;
}

// Esc has been read: a sequence, an Alt combination, or Esc itself. A
// second Esc starts afresh (a terminal that sends Alt as Esc sends Alt+Up as
// Esc and the sequence of Up).
void afterEsc(Events& events, std::deque<Key>& keys) {
    const Event next = events.next();
    if ((next.isCharacter('[') || next.isCharacter('O')) && skipUnknownSequence(events)) return;
    if (next.kind == Read::CHARACTER && next.value != keys::ESC) {
        keys.push_back(altKey(next.value));
        return;
    }
    keys.push_back(Key::character(keys::ESC));
    events.putBack(next);
}

}  // namespace

void collectKeys(KeyReader& reader, std::deque<Key>& keys) {
    Events events(reader);
    for (;;) {
        const Event event = events.next();
        if (event.kind == Read::NOTHING) return;
        if (event.kind == Read::FUNCTION_KEY) {
            if (const auto key = functionKey(static_cast<int>(event.value))) keys.push_back(*key);
        } else if (event.value == keys::ESC) {
            afterEsc(events, keys);
        } else if (const auto key = characterKey(event.value)) {
            keys.push_back(*key);
        }
    }
}

}  // namespace quorvan::cursesKeys
