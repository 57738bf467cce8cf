#pragma once
// Translation of the keys ncurses reports into PC keys: character codes,
// and scan codes for the keys that give none.

#include <deque>
#include <optional>

#include "console/Key.h"

namespace quorvan::cursesKeys {

// Finds the codes of Ctrl+Left, Ctrl+Right, Ctrl+End and Ctrl+Home through
// their terminfo names, and teaches ncurses the other usual forms of the
// editing and arrow keys; call once after initscr.
void learnModifiedKeys();

// The PC key for an ncurses function-key code (KEY_LEFT, KEY_F(1), ...),
// nullopt for codes without one.
std::optional<Key> functionKey(int code);

// The PC key for a typed character (Unicode), nullopt when code page 437
// has no byte for it.
std::optional<Key> characterKey(unsigned long character);

// Alt and the key of character c.
Key altKey(unsigned long character);

// What one read of ncurses gave: a typed character (Unicode), a function-key
// code, or nothing, when nothing more has come.
enum class Read { CHARACTER, FUNCTION_KEY, NOTHING };

class KeyReader {
public:
    virtual ~KeyReader() = default;
    // The next character or function-key code in value.
    virtual Read next(unsigned long& value) = 0;
};

// Moves every key the reader has into keys, up to its first NOTHING. Esc
// with a character right behind it is an Alt combination; a sequence the
// terminal description does not know is dropped whole.
void collectKeys(KeyReader& reader, std::deque<Key>& keys);

}  // namespace quorvan::cursesKeys
