#pragma once
// The narrow interface between the Console and whatever shows its screen and
// delivers keys: a real terminal (ncursesw), a plain stream (pipes, walkthroughs,
// screen readers) or memory (tests).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "console/Key.h"
#include "console/Screen.h"

namespace quorvan {

class Terminal {
public:
    virtual ~Terminal() = default;

    // Columns the display offers; start-up picks the 80- or 40-column screen from it.
    virtual int columns() = 0;

    // Brings the display up to date with the model (only what changed is sent)
    // and flushes. The Console calls it before every wait for a key.
    virtual void present(const Screen& screen) = 0;

    // The next key. With wait false, returns nullopt at once when none is waiting;
    // with wait true, blocks (never spins) until one comes. Throws ProgramEnd
    // (END_OF_INPUT or SIGNAL) when no key can come any more.
    virtual std::optional<Key> readKey(bool wait) = 0;

    // Drops every key typed ahead.
    virtual void discardTypedKeys() = 0;

    virtual void bell() = 0;

    // Transcript of the running text, for back ends that show a stream rather
    // than a grid: each printable byte written to rows 1..24 in order, each line
    // end there, and each line entered at the line editor (the prompt has been
    // sent as bytes before it). Grid back ends ignore these.
    virtual void transcriptByte(std::uint8_t) {}
    virtual void transcriptLineEnd() {}
    virtual void transcriptLine(std::string_view /*typed*/) {}
    // The bottom row (row 25) as it stands when the program waits for a single
    // key with the cursor on it (the start prompt); it never mixes into the
    // running text otherwise.
    virtual void transcriptBottomRow(std::string_view /*row*/) {}

    // Called once when the program ends, by any path: restores the terminal and
    // leaves the game's last screen readable, cursor on the row after the last text.
    virtual void finish(const Screen& screen) = 0;
};

// The back end for this process: the real terminal when standard input and
// output are both terminals, the plain stream otherwise.
std::unique_ptr<Terminal> openTerminal();

}  // namespace quorvan
