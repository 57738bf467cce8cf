#pragma once
// --undo: one key of the terminal that the line editor ignores, F8, reaches
// the game as the undo request (keys::SCAN_UNDO). Every other key, and all
// the rest, is the terminal's own; without --undo F8 stays ignored.

#include <optional>

#include "console/Key.h"
#include "console/Terminal.h"

namespace quorvan {

inline constexpr Key UNDO_KEY = Key::extended(keys::SCAN_F1 + 7);  // F8

class UndoKeyTerminal : public Terminal {
public:
    explicit UndoKeyTerminal(Terminal& display) : display_(display) {}

    int columns() override { return display_.columns(); }
    void present(const Screen& screen) override { display_.present(screen); }
    std::optional<Key> readKey(bool wait) override {
        const std::optional<Key> key = display_.readKey(wait);
        if (key == UNDO_KEY) return Key::extended(keys::SCAN_UNDO);
        return key;
    }
    std::optional<Key> readSingleKey(bool wait) override { return display_.readSingleKey(wait); }
    void discardTypedKeys() override { display_.discardTypedKeys(); }
    void bell() override { display_.bell(); }
    void finish(const Screen& screen) override { display_.finish(screen); }

private:
    Terminal& display_;
};

}  // namespace quorvan
