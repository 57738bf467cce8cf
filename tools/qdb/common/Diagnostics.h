#pragma once
// qdb's reports in the form editors and build tools read:
// "FILE:LINE:COLUMN: error: why" (warning:, note:), lines and columns from 1,
// collected so that one run names every fault of a source instead of only
// the first.

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvan::qdb {

// Where a word stands in a source; column 1 is the line's first character.
struct Position {
    int line = 0;
    int column = 1;
};

class Diagnostics {
public:
    explicit Diagnostics(std::string file) : file_(std::move(file)) {}

    void error(Position at, const std::string& message) {
        if (follows_ && follows_->errorLines_.count(at.line)) return;
        errorLines_.insert(at.line);
        ++errors_;
        add(at, "error", message);
    }
    // A fault that stands for its line as a whole: the column of its first character.
    void error(int line, const std::string& message) { error(Position{line, 1}, message); }
    void warning(Position at, const std::string& message) {
        ++warnings_;
        add(at, "warning", message);
    }
    // What the message before it refers to (the first of two declarations).
    void note(Position at, const std::string& message) { add(at, "note", message); }

    // Errors on a line where earlier has one already are its consequences
    // (a broken string makes the rest of its line nonsense): they are dropped.
    void follow(const Diagnostics& earlier) noexcept { follows_ = &earlier; }

    // Adds the messages of another file's or pass's report after these.
    void append(const Diagnostics& other) {
        messages_.insert(messages_.end(), other.messages_.begin(), other.messages_.end());
        errors_ += other.errors_;
        errorLines_.insert(other.errorLines_.begin(), other.errorLines_.end());
        warnings_ += other.warnings_;
    }
    bool ok() const noexcept { return errors_ == 0; }
    int errors() const noexcept { return errors_; }
    int warnings() const noexcept { return warnings_; }
    const std::vector<std::string>& messages() const noexcept { return messages_; }
    const std::string& file() const noexcept { return file_; }
    // "FILE:LINE:COLUMN", as a message names a place.
    std::string place(Position at) const {
        return file_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
    }

private:
    void add(Position at, const char* severity, const std::string& message) {
        messages_.push_back(place(at) + ": " + severity + ": " + message);
    }

    std::string file_;
    std::vector<std::string> messages_;
    std::set<int> errorLines_;
    const Diagnostics* follows_ = nullptr;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace quorvan::qdb
