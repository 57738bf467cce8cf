// The terminal key decoders: the plain stream's keyboard when a player types
// on a terminal (StreamTerminal with a live keyboard), and the curses
// terminal's decoder of what ncurses reads (cursesKeys::collectKeys).
//
// Input: a flag byte (bit 0: the curses decoder; bit 1: every read after the
// first waits, so nothing more has come when a sequence is cut), a byte whose
// bit i makes every (8n+i)-th read a single-key wait, a byte whose low four
// bits are the number of read lengths that follow (none: one read of
// everything), those lengths (each byte plus one, used in turn), then the
// bytes typed. For the curses decoder the typed bytes are UTF-8 characters
// (a byte that starts none is that character), 0xFF and a byte b the
// function-key code KEY_MIN + b, and 0xFE a moment when nothing has come.
//
// The rules: no more keys than bytes; every key is a character or a known
// PC scan code, never 0 0 (Ctrl+Break); a typed symbol never arrives as a
// control key; a printable ASCII character outside every escape sequence
// arrives as itself, in order; the stream gives the same keys whatever the
// reads; and neither decoder reads on and on at the end of the input.

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "displays/CursesKeys.h"
#include "displays/StreamTerminal.h"
#include "support/ProgramEnd.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

constexpr std::uint8_t ESC = 27;
constexpr std::uint8_t CTRL_D = 4;  // a pseudo-terminal's end-of-input byte

struct Layout {
    bool curses = false;
    bool pauses = false;
    std::uint8_t singleKeyReads = 0;
    std::vector<std::size_t> readLengths;
    std::string_view typed;
};

Layout layoutOf(std::string_view data) {
    InputReader reader(data);
    Layout layout;
    const std::uint8_t flags = reader.byte();
    layout.curses = (flags & 1) != 0;
    layout.pauses = (flags & 2) != 0;
    layout.singleKeyReads = reader.byte();
    const int lengths = reader.byte() & 0x0F;
    for (int i = 0; i < lengths && !reader.empty(); ++i) layout.readLengths.push_back(reader.byte() + 1u);
    layout.typed = reader.rest();
    return layout;
}

bool printable(unsigned long c) { return c >= 0x20 && c <= 0x7E; }
bool parameter(unsigned long c) { return c >= 0x20 && c <= 0x3F; }
bool finalByte(unsigned long c) { return c >= 0x40 && c <= 0x7E; }

void checkKey(Key key) {
    if (key.isCharacter()) return;
    if (key.scan == 0) violation("a decoder gave Ctrl+Break");
    if (key.scan > 166) violation("a decoder gave an unknown scan code", key.scan);
}

std::string printableOf(const std::vector<Key>& keys) {
    std::string text;
    for (Key key : keys) {
        if (printable(key.code)) text += static_cast<char>(key.code);
    }
    return text;
}

bool isSubsequence(std::string_view part, std::string_view whole) {
    std::size_t at = 0;
    for (char c : whole) {
        if (at < part.size() && part[at] == c) ++at;
    }
    return at == part.size();
}

// ---- the plain stream's live keyboard ----

// The typed bytes, all of them there from the start but handed over in reads
// of the given lengths; with pauses, only a waiting read gets any.
class SplitInput : public StreamInput {
public:
    SplitInput(std::string_view bytes, const std::vector<std::size_t>& lengths, bool pauses)
        : bytes_(bytes), lengths_(lengths), pauses_(pauses), readLimit_(4 * bytes.size() + 16) {}

    std::size_t read(std::span<char> buffer, bool wait) override {
        if (++reads_ > readLimit_) violation("the stream reads on and on", static_cast<long>(reads_));
        if (next_ == bytes_.size()) {
            if (wait) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
            return 0;
        }
        if (pauses_ && !wait) return 0;
        std::size_t length = bytes_.size() - next_;
        if (!lengths_.empty()) length = std::min(length, lengths_[turn_++ % lengths_.size()]);
        length = std::min(length, buffer.size());
        std::memcpy(buffer.data(), bytes_.data() + next_, length);
        next_ += length;
        return length;
    }

private:
    std::string_view bytes_;
    std::vector<std::size_t> lengths_;
    bool pauses_;
    std::size_t readLimit_;
    std::size_t reads_ = 0;
    std::size_t next_ = 0;
    std::size_t turn_ = 0;
};

// A pseudo-terminal, so that the stream takes its input for a player's
// keyboard; its bytes come from the SplitInput instead.
int playersTerminal() {
    static const int terminal = [] {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) violation("no pseudo-terminal");
        const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (slave < 0) violation("no pseudo-terminal");
        termios modes{};
        tcgetattr(slave, &modes);
        if (modes.c_cc[VEOF] != CTRL_D) violation("the pseudo-terminal's end-of-input byte is", modes.c_cc[VEOF]);
        return slave;
    }();
    return terminal;
}

std::vector<Key> streamKeys(const Layout& layout, const std::vector<std::size_t>& lengths, bool pauses) {
    static const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    StreamTerminal terminal(playersTerminal(), nowhere, std::make_unique<SplitInput>(layout.typed, lengths, pauses));
    std::vector<Key> keys;
    try {
        for (unsigned call = 0;; ++call) {
            const bool single = (layout.singleKeyReads >> (call % 8) & 1) != 0;
            const std::optional<Key> key = single ? terminal.readSingleKey(true) : terminal.readKey(true);
            if (!key) violation("a waiting read of the stream gave no key");
            checkKey(*key);
            keys.push_back(*key);
            if (keys.size() > layout.typed.size()) violation("the stream gave more keys than bytes", static_cast<long>(keys.size()));
        }
    } catch (const ProgramEnd& end) {
        if (end.reason() != ProgramEnd::Reason::END_OF_INPUT) violation("the stream ended for another reason");
    }
    return keys;
}

// The printable bytes outside every escape sequence (Esc, [ or O, parameter
// bytes, a final byte), up to the first Ctrl+D.
std::string printableOutsideSequences(std::string_view bytes) {
    std::string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b == CTRL_D) break;
        if (b == ESC && i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
            i += 2;
            while (i < bytes.size() && parameter(static_cast<std::uint8_t>(bytes[i]))) ++i;
            if (i < bytes.size() && finalByte(static_cast<std::uint8_t>(bytes[i]))) ++i;
            continue;
        }
        if (printable(b)) text += static_cast<char>(b);
        ++i;
    }
    return text;
}

void checkStream(const Layout& layout) {
    const std::vector<Key> split = streamKeys(layout, layout.readLengths, layout.pauses);
    if (layout.pauses) return;  // a cut sequence is then typed keys, rightly
    const std::vector<Key> whole = streamKeys(layout, {}, false);
    if (split != whole) violation("the stream's keys depend on the reads");
    const std::string expected = printableOutsideSequences(layout.typed);
    const std::string got = printableOf(whole);
    if (layout.singleKeyReads == 0 ? got != expected : !isSubsequence(got, expected)) {
        std::fprintf(stderr, "printable keys \"%s\", expected \"%s\"\n", got.c_str(), expected.c_str());
        violation("a printable byte outside a sequence did not arrive as itself");
    }
}

// ---- the curses terminal's decoder ----

struct Event {
    cursesKeys::Read kind;
    unsigned long value;
};

std::vector<Event> eventsOf(std::string_view bytes) {
    std::vector<Event> events;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        if (lead == 0xFE) {
            events.push_back({cursesKeys::Read::NOTHING, 0});
            ++i;
        } else if (lead == 0xFF) {
            if (i + 1 < bytes.size()) events.push_back({cursesKeys::Read::FUNCTION_KEY, static_cast<unsigned long>(KEY_MIN) + static_cast<std::uint8_t>(bytes[i + 1])});
            i += 2;
        } else {
            std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            unsigned long code = length == 1 ? lead : lead & (0x7Fu >> length);
            for (std::size_t k = 1; k < length; ++k) {
                if (i + k >= bytes.size() || (static_cast<std::uint8_t>(bytes[i + k]) & 0xC0) != 0x80) {
                    length = 1;
                    code = lead;
                    break;
                }
                code = code << 6 | (static_cast<std::uint8_t>(bytes[i + k]) & 0x3Fu);
            }
            events.push_back({cursesKeys::Read::CHARACTER, code});
            i += length;
        }
    }
    return events;
}

class ScriptedReader : public cursesKeys::KeyReader {
public:
    explicit ScriptedReader(const std::vector<Event>& events) : events_(events), readLimit_(4 * events.size() + 16) {}

    cursesKeys::Read next(unsigned long& value) override {
        if (++reads_ > readLimit_) violation("the curses decoder reads on and on", static_cast<long>(reads_));
        if (next_ == events_.size()) return cursesKeys::Read::NOTHING;
        const Event event = events_[next_++];
        value = event.value;
        return event.kind;
    }
    bool exhausted() const { return next_ == events_.size(); }

private:
    const std::vector<Event>& events_;
    std::size_t readLimit_;
    std::size_t reads_ = 0;
    std::size_t next_ = 0;
};

bool isCharacter(const std::vector<Event>& events, std::size_t i) {
    return i < events.size() && events[i].kind == cursesKeys::Read::CHARACTER;
}

// As for the stream; Esc and a character other than Esc is an Alt key.
std::string printableOutsideSequences(const std::vector<Event>& events) {
    std::string text;
    std::size_t i = 0;
    while (i < events.size()) {
        if (!isCharacter(events, i)) {
            ++i;
            continue;
        }
        const unsigned long c = events[i].value;
        if (c == ESC && isCharacter(events, i + 1)) {
            const unsigned long introducer = events[i + 1].value;
            i += 2;
            if ((introducer == '[' || introducer == 'O') && isCharacter(events, i)) {
                while (isCharacter(events, i) && parameter(events[i].value)) ++i;
                if (isCharacter(events, i) && finalByte(events[i].value)) ++i;
            } else if (introducer == ESC) {
                --i;  // Esc, then the second Esc starts afresh
            }
            continue;
        }
        if (printable(c)) text += static_cast<char>(c);
        ++i;
    }
    return text;
}

void checkCurses(const Layout& layout) {
    const std::vector<Event> events = eventsOf(layout.typed);
    ScriptedReader reader(events);
    std::deque<Key> collected;
    do {
        cursesKeys::collectKeys(reader, collected);
    } while (!reader.exhausted());
    const std::vector<Key> keys(collected.begin(), collected.end());
    if (keys.size() > events.size()) violation("the curses decoder gave more keys than reads", static_cast<long>(keys.size()));
    for (Key key : keys) checkKey(key);
    for (const Event& event : events) {
        if (event.kind != cursesKeys::Read::CHARACTER || event.value < 128) continue;
        const std::optional<Key> key = cursesKeys::characterKey(event.value);
        if (key && key->code < 32) violation("a typed symbol arrives as a control key", static_cast<long>(event.value));
    }
    if (printableOf(keys) != printableOutsideSequences(events)) {
        violation("a printable character outside a sequence did not arrive as itself");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Layout layout = layoutOf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (layout.curses) {
        checkCurses(layout);
    } else {
        checkStream(layout);
    }
    return 0;
}
