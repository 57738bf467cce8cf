#pragma once
// The in-memory back end for tests: keys are scripted into a queue, and the
// last presented screen, the bell and the end of the run are recorded.

#include <deque>
#include <string_view>

#include "console/Terminal.h"

namespace quorvan {

class MemoryTerminal : public Terminal {
public:
    explicit MemoryTerminal(int columns = 80) : columns_(columns) {}

    // Queues each byte as one character key ('\r' is Enter; a 0 byte reads as
    // Ctrl+Break, the key with character 0 and scan code 0).
    void type(std::string_view characters);
    void press(Key key);
    std::size_t keysWaiting() const { return keys_.size(); }

    int beeps() const { return beeps_; }
    const Screen& lastPresented() const { return lastPresented_; }
    int presentCount() const { return presents_; }
    bool finished() const { return finished_; }

    int columns() override { return columns_; }
    void present(const Screen& screen) override;
    // Throws ProgramEnd(END_OF_INPUT) when asked to wait with no key queued.
    std::optional<Key> readKey(bool wait) override;
    void discardTypedKeys() override { keys_.clear(); }
    void bell() override { ++beeps_; }
    void finish(const Screen& screen) override;

private:
    int columns_;
    std::deque<Key> keys_;
    Screen lastPresented_{};
    int presents_ = 0;
    int beeps_ = 0;
    bool finished_ = false;
};

}  // namespace quorvan
