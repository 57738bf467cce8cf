#pragma once
// Error reports of qdb build: "FILE:LINE: what and why", collected so that
// one run names every fault of a source instead of only the first.

#include <string>
#include <utility>
#include <vector>

namespace quorvan::qdb {

class Diagnostics {
public:
    explicit Diagnostics(std::string file) : file_(std::move(file)) {}

    void error(int line, const std::string& message) {
        messages_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
    }
    // Adds the messages of another file's or pass's report after these.
    void append(const Diagnostics& other) {
        messages_.insert(messages_.end(), other.messages_.begin(), other.messages_.end());
    }
    bool ok() const noexcept { return messages_.empty(); }
    const std::vector<std::string>& messages() const noexcept { return messages_; }
    const std::string& file() const noexcept { return file_; }

private:
    std::string file_;
    std::vector<std::string> messages_;
};

}  // namespace quorvan::qdb
