#pragma once
// The plain stream's keys, after the adventure's name and Enter typed
// first: the trace plays the adventure its command line names.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/Terminal.h"

namespace quorvan::qdb {

class NameFirst : public Terminal {
public:
    NameFirst(Terminal& keys, const std::string& name) : keys_(keys), typed_(name + '\r') {}

    int columns() override { return keys_.columns(); }
    void present(const Screen& screen) override { keys_.present(screen); }
    std::optional<Key> readKey(bool wait) override {
        if (next_ < typed_.size()) return Key::character(static_cast<std::uint8_t>(typed_[next_++]));
        return keys_.readKey(wait);
    }
    std::optional<Key> readSingleKey(bool wait) override {
        return next_ < typed_.size() ? readKey(wait) : keys_.readSingleKey(wait);
    }
    void discardTypedKeys() override { keys_.discardTypedKeys(); }
    void bell() override { keys_.bell(); }
    void finish(const Screen& screen) override { keys_.finish(screen); }

private:
    Terminal& keys_;
    std::string typed_;
    std::size_t next_ = 0;
};

}  // namespace quorvan::qdb
