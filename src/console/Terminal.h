#pragma once
// The narrow interface between the Console and whatever shows its screen and
// delivers keys: the back ends in src/displays (a real terminal through
// ncursesw, a plain stream for pipes, walkthroughs and screen readers, memory
// for tests). A back end that shows lines rather than a grid also reads the
// Console's Transcript.

#include <optional>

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
    // The same for a wait for one key on its own (the start prompt, the error
    // trap), as opposed to a key of a typed line. A keyboard that delivers
    // whole lines takes the first key of one and drops the rest.
    virtual std::optional<Key> readSingleKey(bool wait) { return readKey(wait); }

    // Drops every key typed ahead.
    virtual void discardTypedKeys() = 0;

    virtual void bell() = 0;

    // Called once when the program ends, by any path: restores the terminal and
    // leaves the game's last screen readable, cursor on the row after the last text.
    virtual void finish(const Screen& screen) = 0;
};

}  // namespace quorvan
