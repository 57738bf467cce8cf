// Line input keys. Keys with no meaning here are refused (the caller beeps),
// apart from the function keys, which are ignored silently.

#include "console/LineEditor.h"

#include <cctype>

namespace quorvan {

namespace {

// The cast comes first because isalnum is undefined for negative char values; the 128 limit makes
// bytes above ASCII separators in any locale.
bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 128; }

bool isFunctionKey(std::uint8_t scan) {
    return (scan >= keys::SCAN_F1 && scan <= keys::SCAN_F10)  // F1..F10
           || (scan >= 84 && scan <= 103)                     // Shift+F1..F10, Ctrl+F1..F10
           || scan == keys::SCAN_F11 || scan == keys::SCAN_F12 //
           || (scan >= 135 && scan <= 138);                   // Shift+F11/F12, Ctrl+F11/F12
}

constexpr LineEditor::Outcome CHANGED{true, false, LineEditor::End::NONE};
constexpr LineEditor::Outcome REFUSED{false, true, LineEditor::End::NONE};
// Neither a redraw nor a beep follows from this one in the caller.
constexpr LineEditor::Outcome NOTHING{};

}  // namespace

LineEditor::Outcome LineEditor::apply(Key key) {
    return key.isCharacter() ? applyCharacter(key.code) : applyExtended(key.scan);
}

LineEditor::Outcome LineEditor::applyCharacter(std::uint8_t code) {
    switch (code) {
    case keys::ENTER:
    case 10:  // Ctrl+Enter, and the line end of a plain stream
        // The text stays in place after Enter, for the caller to read through text() until the
        // next reset().
        insert_ = false;
        return Outcome{false, false, End::ENTER};
    case keys::CTRL_C:
        return Outcome{false, false, End::BREAK};
    case keys::BACKSPACE:
        return backspace();
    case keys::TAB:
        return tab();
    case keys::ESC:
        insert_ = false;
        text_.clear();
        position_ = 0;
        return CHANGED;
    default:
        // Control codes without a case above stop here; codes from 32 up are stored as raw bytes,
        // and are refused only when store() finds no room.
        if (code < 32) return REFUSED;
        return store(static_cast<char>(code)) ? CHANGED : REFUSED;
    }
}

LineEditor::Outcome LineEditor::applyExtended(std::uint8_t scan) {
    switch (scan) {
    case keys::SCAN_BREAK:
        return Outcome{false, false, End::BREAK};
    case keys::SCAN_LEFT:
        insert_ = false;
        return moveTo(position_ > 0 ? position_ - 1 : 0);
    case keys::SCAN_RIGHT:
        insert_ = false;
        // Past the last character the key lengthens the line by a blank instead of stopping, until
        // MAX_LENGTH is reached.
        if (position_ < text_.size()) return moveTo(position_ + 1);
        if (text_.size() >= MAX_LENGTH) return REFUSED;
        text_.push_back(' ');
        ++position_;
        return CHANGED;
    case keys::SCAN_HOME:
        insert_ = false;
        return moveTo(0);
    case keys::SCAN_END:
        insert_ = false;
        return moveTo(text_.size());
    case keys::SCAN_CTRL_LEFT:
        insert_ = false;
        return moveTo(previousWordStart());
    case keys::SCAN_CTRL_RIGHT:
        insert_ = false;
        return moveTo(nextWordStart());
    case keys::SCAN_CTRL_END:
        insert_ = false;
        // The position never exceeds the text's size, which erase() requires; at the end of the
        // line this removes nothing.
        text_.erase(position_);
        return CHANGED;
    case keys::SCAN_DELETE:
        if (position_ < text_.size()) text_.erase(position_, 1);
        return CHANGED;
    case keys::SCAN_INSERT:
        insert_ = !insert_;
        return NOTHING;
    default:
        return isFunctionKey(scan) ? NOTHING : REFUSED;
    }
}

// Stores c at the editing position; false when the line would grow too long.
bool LineEditor::store(char c) {
    // Overtyping at the end has nothing to replace, so it appends. Only growth is limited: a full
    // line of 255 can still be overtyped.
    if (insert_ || position_ == text_.size()) {
        if (text_.size() >= MAX_LENGTH) return false;
        text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(position_), c);
    } else {
        text_[position_] = c;
    }
    ++position_;
    return true;
}

// Runs store() at least once, so position 3 advances to 8 and position 8 to 16; in overtype mode
// the blanks replace text. At the end of a 252-character line three blanks fit and the fourth
// fails, so the outcome is both changed and refused.
LineEditor::Outcome LineEditor::tab() {
    Outcome outcome = NOTHING;
    do {
        if (!store(' ')) {
            outcome.refused = true;
            break;
        }
        outcome.changed = true;
    } while (position_ % 8 != 0);
    return outcome;
}

LineEditor::Outcome LineEditor::backspace() {
    if (position_ > 0) {
        --position_;
        // The position has already stepped back, so this removes the character that stood before
        // it.
        text_.erase(position_, 1);
    } else if (!text_.empty()) {
        // At the start of a line there is nothing to the left, so the first character goes
        // instead.
        text_.erase(0, 1);
    }
    return CHANGED;
}

// Does no range check: callers must pass 0 to text_.size().
LineEditor::Outcome LineEditor::moveTo(std::size_t position) {
    position_ = position;
    return CHANGED;
}

// Skips separators leftwards, then the word before them: in "go north", position 8 gives 3, and 3
// gives 0.
std::size_t LineEditor::previousWordStart() const {
    std::size_t i = position_;
    while (i > 0 && !isWordByte(text_[i - 1])) --i;
    while (i > 0 && isWordByte(text_[i - 1])) --i;
    return i;
}

// Leaves the current word, then skips separators: in "go north", 0 gives 3, and 3 gives 8, the end
// of the text.
std::size_t LineEditor::nextWordStart() const {
    std::size_t i = position_;
    while (i < text_.size() && isWordByte(text_[i])) ++i;
    while (i < text_.size() && !isWordByte(text_[i])) ++i;
    return i;
}

}  // namespace quorvan
