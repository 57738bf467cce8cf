#pragma once
// Error reports of qdb build: "FILE:LINE: what and why", collected so that
// one run names every fault of a source instead of only the first, up to a
// bound: after MAX_MESSAGES of them one line says there are too many, and
// the rest are counted but not kept, so that a source of a million faulty
// lines costs no more memory than one of a hundred.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quorvan::qdb {

class Diagnostics {
public:
    static constexpr std::size_t MAX_MESSAGES = 100;

    explicit Diagnostics(std::string file) : file_(std::move(file)) {}

    void error(int line, const std::string& message) { add(file_ + ":" + std::to_string(line) + ": " + message); }
    // Adds the messages of another file's or pass's report after these.
    void append(const Diagnostics& other) {
        for (const std::string& message : other.messages_) {
            if (!other.overflowed_ || &message != &other.messages_.back()) add(message);
        }
        // It held the bound's worth before it overflowed, so these have too.
        if (other.overflowed_) overflow();
    }
    bool ok() const noexcept { return messages_.empty(); }
    // The messages kept, and "FILE: too many errors..." last when more came.
    const std::vector<std::string>& messages() const noexcept { return messages_; }
    const std::string& file() const noexcept { return file_; }

private:
    void add(std::string message) {
        if (messages_.size() < MAX_MESSAGES) messages_.push_back(std::move(message));
        else overflow();
    }
    void overflow() {
        if (overflowed_) return;
        overflowed_ = true;
        messages_.push_back(file_ + ": too many errors; the first " + std::to_string(MAX_MESSAGES) + " are shown");
    }

    std::string file_;
    std::vector<std::string> messages_;
    bool overflowed_ = false;  // messages came past the bound and were not kept
};

}  // namespace quorvan::qdb
