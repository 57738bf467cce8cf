#pragma once
// The editing rules of line input, apart from the screen: the line typed so
// far, the editing position and insert mode, changed one key at a time.

#include <cstddef>

#include "console/Key.h"
#include "support/Bytes.h"

namespace quorvan {

class LineEditor {
public:
    static constexpr std::size_t MAX_LENGTH = 255;

    enum class End { NONE, ENTER, BREAK };

    // What one key did: the line or position changed (redraw), the key was
    // refused (beep), or the input ends.
    struct Outcome {
        bool changed = false;
        bool refused = false;
        End end = End::NONE;
    };

    LineEditor() { text_.reserve(MAX_LENGTH); }

    // An empty line in overtype mode, as at the start of line input; keeps
    // the text's storage.
    void reset() {
        text_.clear();
        position_ = 0;
        insert_ = false;
    }

    Outcome apply(Key key);

    const Bytes& text() const { return text_; }
    std::size_t position() const { return position_; }
    bool insertMode() const { return insert_; }

private:
    Outcome applyCharacter(std::uint8_t code);
    Outcome applyExtended(std::uint8_t scan);
    bool store(char c);
    Outcome tab();
    Outcome backspace();
    Outcome moveTo(std::size_t position);
    std::size_t previousWordStart() const;
    std::size_t nextWordStart() const;

    Bytes text_;
    std::size_t position_ = 0;
    bool insert_ = false;
};

}  // namespace quorvan
