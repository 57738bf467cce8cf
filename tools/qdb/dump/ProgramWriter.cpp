/*
 * Turns the bytes of one token program into source lines and hands each to a callback. A
 * StepCursor decodes the steps, each step becomes an item such as a token with its arguments, and
 * the items gather in a line that goes out at the end of a clause or when it grows too long. Where
 * decoding stops early, the remaining bytes follow as byte items.
 */
#include "dump/ProgramWriter.h"

#include <cstring>

#include "tokens/StepDecoder.h"

namespace quorvan::qdb {
namespace {

// The longest line before a line end separates the tokens instead.
constexpr std::size_t LONGEST_LINE = 96;

// Made for a single program: the line being gathered and the kind of its last item carry over from
// step to step.
class ProgramLines {
public:
    // The bytes, names and emit are held by reference and must outlive the object.
    ProgramLines(const Bytes& bytes, DumpNames& names, const std::function<void(const std::string&)>& emit)
        : bytes_(bytes), names_(names), emit_(emit) {}

    void write() {
        StepCursor cursor(bytes_);
        while (const auto t = cursor.next()) {
            if (!t->token) {  // an undefined token takes no argument bytes
                add("byte " + std::to_string(t->byte), false);
                continue;
            }
            // The step's arguments run past the end of the bytes, so it is written raw from its
            // own first byte, and nothing can follow it.
            if (t->status == StepStatus::CUT_SHORT) {
                raw(t->offset);
                if (!line_.empty()) emit_(line_);
                return;
            }
            token(*t);
        }
        // Bytes past the runner's reach are never run: kept as they stand.
        if (cursor.ending() == StepStatus::TOO_LONG) {
            raw(MAX_PROGRAM_POSITION);
            if (!line_.empty()) emit_(line_);
            return;
        }
        const auto stop = cursor.stop();
        // With more bytes behind the stop, the stop byte is written too, since they would
        // otherwise move up into its place. A stop on the last byte needs a line only when it is
        // not zero.
        if (stop && *stop + 1 < bytes_.size()) {
            raw(*stop);
        } else if (stop && byteAt(bytes_, *stop) != 0) {
            add("byte " + std::to_string(byteAt(bytes_, *stop)), false);
        }
        if (!line_.empty()) emit_(line_);
    }

private:
    void token(const DecodedStep& t) {
        std::string item = std::string(t.negated ? (t.token->action() ? "else " : "not ") : "") + std::string(t.token->name);
        for (std::size_t i = 0; i < static_cast<std::size_t>(t.argCount); ++i) {
            const std::string a = names_.argument(t.token->args[i], t.args[i]);
            // An argument without a name to show leaves no gap in the item.
            if (!a.empty()) item += " " + a;
        }
        add(item, t.token->condition);
        if (t.token->number == END_OF_CLAUSE) {
            emit_(line_);
            line_.clear();
        }
    }

    void add(const std::string& item, bool condition) {
        const bool action = !condition && item != "end";
        // The colon comes only where an action follows a condition on the same line, as in "a, b:
        // c, d".
        const char* separator = line_.empty() ? "" : lastWasCondition_ && action ? ": " : ", ";
        // The separator counts towards the length: 90 characters, a separator of 2 and an item of
        // 5 make 97, so the item starts a new line.
        if (line_.size() + std::strlen(separator) + item.size() > LONGEST_LINE) {
            emit_(line_);  // a line end separates tokens as well
            line_.clear();
            separator = "";
        }
        line_.append(separator).append(item);
        lastWasCondition_ = condition;
    }

    // The bytes from `from` on, but the closing zero the build adds again.
    void raw(std::size_t from) {
        std::size_t end = bytes_.size();
        // Only one zero is left off; zeros before it are written as bytes.
        if (end > from && bytes_.back() == '\0') --end;
        for (std::size_t i = from; i < end; ++i) add("byte " + std::to_string(byteAt(bytes_, i)), false);
    }

    const Bytes& bytes_;
    DumpNames& names_;
    const std::function<void(const std::string&)>& emit_;
    std::string line_;
    bool lastWasCondition_ = false;
};

}  // namespace

void writeProgram(const Bytes& bytes, bool autoAction, DumpNames& names,
                  const std::function<void(const std::string&)>& emit) {
    if (autoAction && bytes == Bytes(2, '\0')) return;
    ProgramLines(bytes, names, emit).write();
}

}  // namespace quorvan::qdb
