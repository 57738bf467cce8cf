/*
 * Stands in for a terminal with a queue: readKey gives scripted keys in the order queued, and
 * waiting on an empty queue ends the run by exception. Screens are copied, so they can be examined
 * after the caller's own has changed.
 */
#include "displays/MemoryTerminal.h"

#include "support/ProgramEnd.h"

namespace quorvan {

void MemoryTerminal::type(std::string_view characters) {
    for (char c : characters) keys_.push_back(Key::character(static_cast<std::uint8_t>(c)));
}

void MemoryTerminal::press(Key key) { keys_.push_back(key); }

void MemoryTerminal::present(const Screen& screen) {
    lastPresented_ = screen;
    ++presents_;
}

std::optional<Key> MemoryTerminal::readKey(bool wait) {
    if (keys_.empty()) {
        if (wait) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
        return std::nullopt;
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void MemoryTerminal::finish(const Screen& screen) {
    lastPresented_ = screen;
    finished_ = true;
}

}  // namespace quorvan
