#pragma once
// A display whose running text also goes to a transcript file: the file is
// written through each time before the display is brought up to date (the
// Console does so before every wait for a key), so that what the player
// sees is always in the file already. Everything else is the display's own.

#include "console/Terminal.h"
#include "displays/TranscriptFile.h"

namespace quorvan {

class WriteThroughTerminal : public Terminal {
public:
    WriteThroughTerminal(Terminal& display, TranscriptFile& file) : display_(display), file_(file) {}

    int columns() override { return display_.columns(); }
    void present(const Screen& screen) override;
    std::optional<Key> readKey(bool wait) override { return display_.readKey(wait); }
    std::optional<Key> readSingleKey(bool wait) override { return display_.readSingleKey(wait); }
    void discardTypedKeys() override { display_.discardTypedKeys(); }
    void bell() override { display_.bell(); }
    void finish(const Screen& screen) override;

private:
    Terminal& display_;
    TranscriptFile& file_;
};

}  // namespace quorvan
