#pragma once
// qdb's reports in the form editors and build tools read:
// "FILE:LINE:COLUMN: error: why" (warning:, note:), lines and columns from 1,
// collected so that one run names every fault of a source instead of only
// the first, up to a bound: after MAX_ERRORS errors one line says there are
// too many, and the errors after it (with their notes) are counted but not
// kept, so that a source of a million faulty lines costs no more memory than
// one of a hundred. Warnings are all kept: a source that builds can only
// have as many as the few hundred things its tables hold.

#include <cstddef>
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
    static constexpr std::size_t MAX_ERRORS = 100;

    explicit Diagnostics(std::string file) : file_(std::move(file)) {}

    void error(Position at, const std::string& message) {
        if (follows_ && follows_->errorLines_.count(at.line)) return;
        ++errors_;
        if (keptErrors_ == MAX_ERRORS) {
            overflow();
            return;
        }
        errorLines_.insert(at.line);
        add(at, Kind::ERROR, message);
    }
    // A fault that stands for its line as a whole: the column of its first character.
    void error(int line, const std::string& message) { error(Position{line, 1}, message); }
    void warning(Position at, const std::string& message) {
        ++warnings_;
        add(at, Kind::WARNING, message);
    }
    // What the message before it refers to (the first of two declarations).
    void note(Position at, const std::string& message) {
        if (!lastDropped_) add(at, Kind::NOTE, message);
    }

    // Errors on a line where earlier has one already are its consequences
    // (a broken string makes the rest of its line nonsense): they are dropped.
    void follow(const Diagnostics& earlier) noexcept { follows_ = &earlier; }

    // Adds the messages of another file's or pass's report after these.
    void append(const Diagnostics& other) {
        for (std::size_t i = 0; i < other.messages_.size(); ++i) {
            const Kind kind = other.kinds_[i];
            if (kind == Kind::OVERFLOW) continue;
            if (kind == Kind::ERROR && keptErrors_ == MAX_ERRORS) {
                overflow();
                continue;
            }
            if (kind != Kind::NOTE || !lastDropped_) keep(other.messages_[i], kind);
        }
        if (other.overflowed_) overflow();
        errors_ += other.errors_;
        errorLines_.insert(other.errorLines_.begin(), other.errorLines_.end());
        warnings_ += other.warnings_;
    }
    bool ok() const noexcept { return errors_ == 0; }
    int errors() const noexcept { return errors_; }
    int warnings() const noexcept { return warnings_; }
    // The messages kept; "FILE: too many errors..." stands where the first
    // error was dropped.
    const std::vector<std::string>& messages() const noexcept { return messages_; }
    const std::string& file() const noexcept { return file_; }
    // "FILE:LINE:COLUMN", as a message names a place.
    std::string place(Position at) const {
        return file_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
    }

private:
    enum class Kind : char { ERROR, WARNING, NOTE, OVERFLOW };

    void add(Position at, Kind kind, const std::string& message) {
        static constexpr const char* SEVERITY[] = {"error", "warning", "note"};
        keep(place(at) + ": " + SEVERITY[static_cast<int>(kind)] + ": " + message, kind);
    }
    void keep(std::string message, Kind kind) {
        if (kind == Kind::ERROR) ++keptErrors_;
        lastDropped_ = false;
        messages_.push_back(std::move(message));
        kinds_.push_back(kind);
    }
    // An error past the bound; the first is said.
    void overflow() {
        lastDropped_ = true;
        if (overflowed_) return;
        overflowed_ = true;
        messages_.push_back(file_ + ": too many errors; the first " + std::to_string(MAX_ERRORS) + " are shown");
        kinds_.push_back(Kind::OVERFLOW);
    }

    std::string file_;
    std::vector<std::string> messages_;
    std::vector<Kind> kinds_;  // of each message
    std::set<int> errorLines_;
    const Diagnostics* follows_ = nullptr;
    int errors_ = 0;
    int warnings_ = 0;
    std::size_t keptErrors_ = 0;
    bool overflowed_ = false;   // an error came past the bound and was not kept
    bool lastDropped_ = false;  // the last error was past the bound: its notes go too
};

}  // namespace quorvan::qdb
