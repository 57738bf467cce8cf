// The warnings of a source: those of its built database, each at the place
// in the source of what it is about, but for those that a comment on that
// line marks as meant ("# quiet: KIND" and the reason).
#include <algorithm>
#include <map>
#include <vector>

#include "build/Parts.h"
#include "check/Warnings.h"
#include "source/Cursor.h"
#include "source/Lexer.h"
#include "source/ProgramReader.h"

namespace quorvan::qdb::parts {
namespace {

// Turns the map round, from number to name. If two names had the same number, the first in
// alphabetical order would stay.
std::map<int, std::string> byNumber(const std::map<std::string, int>& names) {
    std::map<int, std::string> numbers;
    for (const auto& [name, n] : names) numbers.emplace(n, name);
    return numbers;
}

// Leads from the numbers in the built database back to the source: to the names for the wording of
// a warning, and to the line and column where it belongs. It keeps references and a view of the
// source, so all of these must outlive it.
class Placer {
public:
    Placer(BuildState& s, const std::vector<Entry>& entries, std::string_view source)
        : s_(s), entries_(entries), source_(source), rooms_(byNumber(s.symbols.rooms)),
          objects_(byNumber(s.symbols.objects)), messages_(byNumber(s.symbols.messages)),
          counters_(byNumber(s.symbols.counters)), flags_(byNumber(s.symbols.flags)) {}

    // A number without a name is shown as the number itself, as for the filler 26.
    std::string name(ArgKind kind, int n) const {
        const auto of = [n](const std::map<int, std::string>& names) {
            const auto found = names.find(n);
            return found != names.end() ? found->second : std::to_string(n);
        };
        switch (kind) {
            case ArgKind::OBJECT: return of(objects_);
            case ArgKind::ROOM: return of(rooms_);
            // The two special locations are tested before the room names. Only this kind gives 0 a
            // word; for ROOM, a 0 stays "0".
            case ArgKind::LOCATION: return n == CARRIED ? "carried" : n == 0 ? "nowhere" : of(rooms_);
            case ArgKind::MESSAGE: return of(messages_);
            case ArgKind::COUNTER: return of(counters_);
            case ArgKind::FLAG: return of(flags_);
            default: return std::to_string(n);
        }
    }

    // Lists, in rising order, the numbers whose names the source itself declares. The counter
    // moves has a number but no declaration, so it is left out. The argument must be the Placer's
    // own map, because kindOf goes by its address.
    std::vector<int> declared(const std::map<int, std::string>& names) const {
        std::vector<int> numbers;
        for (const auto& [n, name] : names) {
            if (s_.symbols.declared.count(kindOf(names) + " " + name)) numbers.push_back(n);
        }
        return numbers;
    }
    // Returned by reference, since declared would take a copy of the counters for flags.
    const std::map<int, std::string>& counters() const { return counters_; }
    const std::map<int, std::string>& flags() const { return flags_; }

    // Gives no position when the number is out of range, belongs to the filler or has no
    // declaration; warnings then drops the warning.
    std::optional<Position> place(const WarningSubject& w) const {
        using K = WarningSubject::Kind;
        const auto entry = [&w](const auto& list) -> std::optional<Position> {
            const auto i = static_cast<std::size_t>(w.number - 1);
            // The subtraction above wraps for a number below 1, so that case is ruled out before
            // the index is used.
            if (w.number < 1 || i >= list.size() || !list[i]) return std::nullopt;
            return list[i]->position();
        };
        switch (w.kind) {
            case K::ROOM: return entry(s_.rooms);
            case K::OBJECT: {  // what is said of an object is said of its text
                const auto i = static_cast<std::size_t>(w.number - 1);
                if (w.number < 1 || i >= s_.objects.size() || !s_.objects[i]) return std::nullopt;
                const ObjectDecl& o = *s_.objects[i];
                return o.text.given ? o.text.position() : o.position();
            }
            case K::MESSAGE: return entry(s_.messages);
            case K::COUNTER: return declaredAt("counter", counters_, w.number);
            case K::FLAG: return declaredAt("flag", flags_, w.number);
            case K::STEP: return stepAt(w);
        }
        return std::nullopt;
    }

    // A comment on the line that says the case is meant.
    bool quiet(int line, const std::string& kind) {
        // Even an empty source gets one line start, so an empty list can only mean that the lines
        // were not looked up yet.
        if (lineStarts_.empty()) {
            lineStarts_.push_back(0);  // where each line begins, found once for all warnings
            for (std::size_t at = source_.find('\n'); at != std::string_view::npos; at = source_.find('\n', at + 1)) {
                lineStarts_.push_back(at + 1);
            }
        }
        if (line < 1 || static_cast<std::size_t>(line) > lineStarts_.size()) return false;
        const std::size_t start = lineStarts_[static_cast<std::size_t>(line - 1)];
        const std::string_view text = source_.substr(start, source_.find('\n', start) - start);
        // The mark counts only behind a # sign. The whole rest of the line is searched, so one
        // comment can hold marks for several kinds.
        const std::size_t comment = text.find('#');
        return comment != std::string_view::npos &&
               text.find("quiet: " + kind, comment) != std::string_view::npos;
    }

private:
    // Compares addresses, not contents: the counters and flags may well hold equal maps, for
    // instance when both are empty.
    std::string kindOf(const std::map<int, std::string>& names) const {
        return &names == &counters_ ? "counter" : "flag";
    }
    std::optional<Position> declaredAt(const char* kind, const std::map<int, std::string>& names, int n) const {
        const auto name = names.find(n);
        if (name == names.end()) return std::nullopt;
        // The key is put together as declare in the numbering does it, the kind, a blank and the
        // name; the two must stay alike.
        const auto at = s_.symbols.declared.find(std::string(kind) + " " + name->second);
        if (at == s_.symbols.declared.end()) return std::nullopt;
        return at->second;
    }

    // The step-th step of the program, read again from the source.
    std::optional<Position> stepAt(const WarningSubject& w) const {
        const ProgramSource* program = nullptr;
        const auto i = static_cast<std::size_t>(w.number - 1);
        if (w.autoAction && i < s_.a.autoActions.size()) program = &s_.a.autoActions[i].program;
        // An entry that is a text, a raw pointer or nothing has no program source, so a step in it
        // has no place.
        if (!w.autoAction && i < entries_.size()) program = entries_[i].source;
        if (!program) return std::nullopt;
        Diagnostics reread(s_.d.file());
        Lexer lexer(program->text, program->line, reread, program->column);
        Cursor cursor({}, program->line, [&lexer](SourceLine& l) { return lexer.nextLine(l); });
        ProgramReader reader(cursor, reread);
        // Steps count from 0, while the numbers of actions and entries count from 1.
        int n = 0;
        for (ProgramStep step; reader.next(step); ++n) {
            if (n == w.step) return step.position();
        }
        // The program has fewer steps than w.step asks for, so the warning goes to where the
        // program begins.
        return Position{program->line, program->column};
    }

    BuildState& s_;
    const std::vector<Entry>& entries_;
    std::string_view source_;
    std::vector<std::size_t> lineStarts_;
    std::map<int, std::string> rooms_, objects_, messages_, counters_, flags_;
};

// The first row of a text wider than 40 columns: rows end at the text's
// own line ends, a room description loses its blanks at the end.
std::optional<std::string> wideRow(const TextDecl& text) {
    // The pieces are joined first, because a row can run on from one piece into the next. Only
    // blanks at the very end are dropped; those before an inner line end count towards the width.
    Bytes joined;
    for (const Bytes& piece : text.pieces) joined += piece;
    while (!joined.empty() && joined.back() == ' ') joined.pop_back();
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('\r', start);
        if (end == Bytes::npos) end = joined.size();
        // A row of exactly 40 passes. With 38 characters, a line end and 41 more, the first row
        // ends at 38, the next starts at 39 and ends at 80, and its 41 characters are returned.
        if (end - start > 40) return joined.substr(start, end - start);
        start = end + 1;
    }
    return std::nullopt;
}

// Looks at the texts as declared, not at the built database, and adds to the same list, so that
// these warnings are sorted in with the others. It covers rooms and messages.
void wideTexts(BuildState& s, Placer& placer, std::vector<std::pair<Position, std::string>>& placed) {
    const auto check = [&](const TextDecl& text, const std::string& what) {
        const auto row = wideRow(text);
        // The mark has to stand on the line where the text begins, even if the wide row comes
        // further down.
        if (!row || placer.quiet(text.line, "wide")) return;
        placed.emplace_back(text.position(), what + " has a row of " + std::to_string(row->size()) +
                                                 " characters, wider than the 40 columns the source lays its texts "
                                                 "out for: '" + *row + "' [wide]");
    };
    for (const RoomDecl& room : s.a.rooms) check(room.text, "the text of room " + room.name);
    for (const MessageDecl& message : s.a.messages) check(message.text, "message " + message.name);
}

}  // namespace

// Collects all warnings with their places before it reports the first, since findWarnings need not
// follow the order of the source and the wide rows are added last.
void warnings(BuildState& s, const std::vector<Entry>& entries, std::string_view source) {
    Placer placer(s, entries, source);
    WarningInput input{s.image, [&placer](ArgKind kind, int n) { return placer.name(kind, n); },
                       placer.declared(placer.counters()), placer.declared(placer.flags())};
    std::vector<std::pair<Position, std::string>> placed;
    for (const Warning& w : findWarnings(input)) {
        const auto at = placer.place(w.subject);
        // The position is tested first, as quiet needs its line.
        if (!at || placer.quiet(at->line, w.kind)) continue;
        placed.emplace_back(*at, w.text + " [" + w.kind + "]");
    }
    if (s.a.layout40) wideTexts(s, placer, placed);
    // In the order of the source, as an editor lists them.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        // Compares the line, then the column: 3:9 comes before 3:12, and both before 4:1. The sort
        // is stable, so warnings at the same place stay in the order they were found.
        return std::pair(a.first.line, a.first.column) < std::pair(b.first.line, b.first.column);
    });
    for (const auto& [at, text] : placed) s.d.warning(at, text);
}

}  // namespace quorvan::qdb::parts
