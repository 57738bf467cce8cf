#pragma once
// The names a dump gives the numbers of a database: rooms, objects and
// messages after what they show (a room's name, an object's name without its
// article, a message's first words), counters and flags by number. Numbers
// that name nothing, and the filler number where qdb's own layout left it
// free, are written raw (=N).

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "image/Image.h"
#include "tokens/TokenTable.h"

namespace quorvan::qdb {

class DumpNames {
public:
    explicit DumpNames(const Image& image);

    // Whether the room, object or message at the filler number is qdb's filler.
    bool roomFiller() const noexcept { return fillers_[0]; }
    bool objectFiller() const noexcept { return fillers_[1]; }
    bool messageFiller() const noexcept { return fillers_[2]; }

    const std::string& room(std::size_t r) const { return rooms_[r - 1]; }
    const std::string& object(std::size_t n) const { return objects_[n - 1]; }
    const std::string& message(std::size_t m) const { return messages_[m - 1]; }

    std::string roomRef(int value) const;
    std::string locationRef(int value) const;
    std::string objectRef(int value) const;
    std::string messageRef(int value) const;
    // Each counter and flag named is noted, to be declared.
    std::string counterRef(int value);
    std::string flagRef(int value);
    // An argument byte of a token as the source writes it; empty for the
    // ignored argument qdb writes itself.
    std::string argument(ArgKind kind, std::uint8_t value);

    const std::set<int>& counters() const noexcept { return counters_; }
    const std::set<int>& flags() const noexcept { return flags_; }

private:
    std::vector<std::string> rooms_, objects_, messages_;
    std::array<bool, 3> fillers_{};
    std::set<int> counters_, flags_;
};

}  // namespace quorvan::qdb
