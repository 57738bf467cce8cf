#pragma once
// The keys of the JSON display's input: keys by name, and the key each
// typed character gives.

#include <optional>
#include <string_view>

#include "console/Key.h"

namespace quorvan::jsonKeys {

// The PC key of a name: "Enter", "Esc", "Backspace", "Tab", "Del", "Ins",
// "Home", "End", "Left", "Right", "Up", "Down", "PageUp", "PageDown",
// "CtrlLeft", "CtrlRight", "CtrlEnd", "CtrlHome", "CtrlC", "CtrlBreak",
// "F1".."F12", "Space", "AltA".."AltZ", "Alt0".."Alt9"; also the names the
// browser tests' key scripts use ("Escape", "ArrowLeft", "Control+End",
// "Alt+KeyQ", ...). nullopt for any other name.
std::optional<Key> named(std::string_view name);

// The key a typed character gives: printable ASCII as itself, and the
// symbols of the code page's other character bytes (127 to 254). Control
// characters give none (Enter, Tab and the others are keys by name), nor do
// characters outside the code page.
std::optional<Key> typed(char32_t character);

}  // namespace quorvan::jsonKeys
