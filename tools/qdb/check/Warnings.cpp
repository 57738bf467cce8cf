#include "check/Warnings.h"

#include <map>
#include <optional>
#include <set>

#include "check/CheckContext.h"
#include "tokens/StepDecoder.h"

namespace quorvan::qdb {
namespace {

// The tokens the warnings look at, by their numbers.
enum Token : int {
    CARRIED_TEST = 1,
    EQUALS = 16,
    AT_LEAST = 17,
    EQUALS_COUNTER = 18,
    AT_LEAST_COUNTER = 19,
    FLAG_TEST = 20,
    MOVE = 25,
    MOVE_WITH = 26,
    BRING = 27,
    SWAP = 30,
    MOVE_NOUN = 31,
    MOVE_NOUN_WITH = 32,
    BRING_NOUN = 33,
    SWAP_NOUN = 36,
    GO_TO = 38,
    GO_TO_OBJECT = 39,
    ADD_COUNTER = 42,
    SET_COUNTER = 43,
    SET_FLAG = 44,
    CLEAR_FLAG = 45,
    PRINT = 46,
};

constexpr int MOVE_COUNTER = 0;
// Past this many values a counter is taken to reach any value.
constexpr std::size_t MAX_KNOWN_VALUES = 256;

struct Step {
    const TokenInfo* token = nullptr;
    bool negated = false;
    std::array<int, 2> args{};
    int index = 0;
    int number() const { return token ? token->number : -1; }
};

struct Program {
    WarningSubject where;  // of its first token
    std::vector<Step> steps;
    WarningSubject at(const Step& step) const {
        WarningSubject s = where;
        s.step = step.index;
        return s;
    }
};

std::vector<Step> stepsOf(const Bytes& bytes) {
    std::vector<Step> steps;
    int index = 0;
    for (StepCursor cursor(bytes); const auto t = cursor.next(); ++index) {
        if (t->status == StepStatus::CUT_SHORT) break;
        Step step;
        step.token = t->token;
        step.negated = t->negated;
        for (std::size_t i = 0; i < static_cast<std::size_t>(t->argCount) && i < 2; ++i) step.args[i] = t->args[i];
        step.index = index;
        steps.push_back(step);
    }
    return steps;
}

std::vector<Program> programsOf(const Image& image) {
    std::vector<Program> programs;
    for (std::size_t i = 0; i < image.autoActions.size(); ++i) {
        Program p;
        p.where = {WarningSubject::Kind::STEP, static_cast<int>(i) + 1, true, 0};
        p.steps = stepsOf(image.autoActions[i]);
        programs.push_back(std::move(p));
    }
    const DatabaseHeader header = image.header();
    std::set<Int16> seen;  // the words of a noun share one program
    for (long k = header.nounsPerVerb + 1; k <= header.actionEntryCount; ++k) {
        const Int16 pointer = image.actionEntry(static_cast<std::size_t>(k));
        if (!holdsProgram(pointer) || !seen.insert(pointer).second) continue;
        Program p;
        p.where = {WarningSubject::Kind::STEP, static_cast<int>(k), false, 0};
        p.steps = stepsOf(programText(textOf(image, pointer)));
        programs.push_back(std::move(p));
    }
    return programs;
}

class Analysis {
public:
    explicit Analysis(const WarningInput& input) : in_(input), image_(input.image), programs_(programsOf(input.image)) {}

    std::vector<Warning> run() {
        collectUses();
        unreachableRooms();
        unusedMessages();
        flagsAndCounters();
        neverCarried();
        neverHappens();
        objectTexts();
        return std::move(warnings_);
    }

private:
    void warn(WarningSubject subject, const char* kind, std::string text) {
        warnings_.push_back({subject, kind, std::move(text)});
    }
    std::string name(ArgKind kind, int n) const { return in_.name(kind, n); }
    std::string describe(const Step& step) const {
        std::string text = std::string(step.negated ? "not " : "") + std::string(step.token->name);
        for (int i = 0; i < step.token->argCount; ++i) {
            const ArgKind kind = step.token->args[static_cast<std::size_t>(i)];
            if (kind == ArgKind::IGNORED) continue;
            const int value = step.args[static_cast<std::size_t>(i)];
            text += " " + (kind == ArgKind::SIGNED ? std::to_string(signedValueOf(static_cast<std::uint8_t>(value)))
                                                   : name(kind, value));
        }
        return "'" + text + "'";
    }

    // Where each flag and counter is first tested and first changed, what
    // programs give to the player, print and go to.
    void collectUses() {
        for (const Program& p : programs_) {
            for (const Step& s : p.steps) {
                if (!s.token) continue;
                const auto first = [&](std::map<int, WarningSubject>& map, int n) { map.emplace(n, p.at(s)); };
                switch (s.number()) {
                    case EQUALS:
                    case AT_LEAST: first(counterTests_, s.args[0]); break;
                    case EQUALS_COUNTER:
                    case AT_LEAST_COUNTER:
                        first(counterTests_, s.args[0]);
                        first(counterTests_, s.args[1]);
                        break;
                    case ADD_COUNTER:
                    case SET_COUNTER: first(counterChanges_, s.args[0]); break;
                    case FLAG_TEST: first(flagTests_, s.args[0]); break;
                    case SET_FLAG:
                    case CLEAR_FLAG: first(flagChanges_, s.args[0]); break;
                    case PRINT: printed_.insert(s.args[0]); break;
                    case GO_TO: goTo_.insert(s.args[0]); break;
                    case GO_TO_OBJECT: anyRoom_ = true; break;
                    case MOVE:
                        if (s.args[1] == CARRIED) given_.insert(s.args[0]);
                        break;
                    case BRING: given_.insert(s.args[0]); break;
                    // What takes another object's place may take the player's.
                    case MOVE_WITH: given_.insert(s.args[0]); break;
                    case SWAP:
                        given_.insert(s.args[0]);
                        given_.insert(s.args[1]);
                        break;
                    case SWAP_NOUN:
                        given_.insert(s.args[0]);
                        nounGiven_ = true;
                        break;
                    case MOVE_NOUN:
                        if (s.args[0] == CARRIED) nounGiven_ = true;
                        break;
                    case MOVE_NOUN_WITH:
                    case BRING_NOUN: nounGiven_ = true; break;
                    default: break;
                }
            }
        }
    }

    // A record qdb lays out under the number it keeps free: no warning.
    static bool filler(const Bytes& record, const Bytes& fillerRecord) { return record == fillerRecord; }

    void unreachableRooms() {
        const int rooms = static_cast<int>(image_.rooms.size());
        if (anyRoom_ || rooms == 0) return;  // a program sends the player to an object's room
        std::vector<bool> reached(static_cast<std::size_t>(rooms) + 1, false);
        std::vector<int> queue;
        const auto reach = [&](int r) {
            if (r >= 1 && r <= rooms && !reached[static_cast<std::size_t>(r)]) {
                reached[static_cast<std::size_t>(r)] = true;
                queue.push_back(r);
            }
        };
        reach(image_.startRoom);
        for (const int r : goTo_) reach(r);
        while (!queue.empty()) {
            const int r = queue.back();
            queue.pop_back();
            const Bytes& record = image_.rooms[static_cast<std::size_t>(r - 1)];
            for (std::size_t e = 0; e < EXIT_COUNT && e < record.size(); ++e) reach(byteAt(record, e));
        }
        for (int r = 1; r <= rooms; ++r) {
            if (reached[static_cast<std::size_t>(r)] || filler(image_.rooms[static_cast<std::size_t>(r - 1)], fillerRoomRecord())) continue;
            warn({WarningSubject::Kind::ROOM, r}, "unreachable",
                 "room " + name(ArgKind::ROOM, r) + " cannot be reached: no exit and no program leads there from the start room");
        }
    }

    void unusedMessages() {
        const int messages = image_.header().messageCount;
        for (int m = 1; m <= messages; ++m) {
            if (printed_.count(m)) continue;
            const auto pointer = image_.messageText(static_cast<std::size_t>(m));
            if (!pointer || spanOf(*pointer).first < 1) continue;  // no text: the number qdb keeps free
            warn({WarningSubject::Kind::MESSAGE, m}, "unused", "message " + name(ArgKind::MESSAGE, m) + " is never printed");
        }
    }

    void flagsAndCounters() {
        const auto declaredUnused = [&](const std::vector<int>& declared, const std::map<int, WarningSubject>& tests,
                                        const std::map<int, WarningSubject>& changes, WarningSubject::Kind kind,
                                        ArgKind arg, const char* what) {
            for (const int n : declared) {
                if (tests.count(n) || changes.count(n)) continue;
                warn({kind, n}, "unused", std::string(what) + " " + name(arg, n) + " is declared but never used");
            }
        };
        declaredUnused(in_.declaredCounters, counterTests_, counterChanges_, WarningSubject::Kind::COUNTER,
                       ArgKind::COUNTER, "counter");
        declaredUnused(in_.declaredFlags, flagTests_, flagChanges_, WarningSubject::Kind::FLAG, ArgKind::FLAG, "flag");
        for (const auto& [n, at] : flagTests_) {
            if (!flagChanges_.count(n)) {
                warn(at, "never-set", "flag " + name(ArgKind::FLAG, n) + " is tested but never set: it is always clear");
            }
        }
        for (const auto& [n, at] : flagChanges_) {
            if (!flagTests_.count(n)) warn(at, "never-tested", "flag " + name(ArgKind::FLAG, n) + " is set but never tested");
        }
        for (const auto& [n, at] : counterTests_) {
            if (n != MOVE_COUNTER && !counterChanges_.count(n)) {
                warn(at, "never-set", "counter " + name(ArgKind::COUNTER, n) + " is tested but never changed: it is always 0");
            }
        }
        for (const auto& [n, at] : counterChanges_) {
            if (n != MOVE_COUNTER && !counterTests_.count(n)) {
                warn(at, "never-tested", "counter " + name(ArgKind::COUNTER, n) + " is changed but never tested");
            }
        }
    }

    // Whether the player can ever hold the object: it can be taken, starts
    // carried, or a program gives it (or gives a noun's object, and a noun names it).
    bool canBeCarried(int object) const {
        if (object < 1 || object > static_cast<int>(image_.objects.size())) return true;
        const Bytes& record = image_.objects[static_cast<std::size_t>(object - 1)];
        if (byteAt(record, 0) == CARRIED || byteAt(record, 2) != FIXED_WEIGHT || given_.count(object)) return true;
        if (!nounGiven_) return false;
        for (std::size_t i = 0; i < image_.nounMap.size(); ++i) {
            if (byteAt(image_.nounMap, i) - MAP_OFFSET == object) return true;
        }
        return false;
    }

    void neverCarried() {
        for (const Program& p : programs_) {
            for (const Step& s : p.steps) {
                if (s.number() != CARRIED_TEST || canBeCarried(s.args[0])) continue;
                warn(p.at(s), "never-carried",
                     describe(s) + " tests an object that is never carried: " + name(ArgKind::OBJECT, s.args[0]) +
                         " is fixed, and no program gives it to the player, so the test " +
                         (s.negated ? "always holds" : "never holds"));
            }
        }
    }

    // The values each counter can take, from 0 and the constant changes,
    // each change counted where the conditions before it on the same
    // counter let it happen; nothing for a counter that can take any.
    using Values = std::set<int>;
    static int wrap(int v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }
    static bool holds(const Step& s, int value) {
        const int n = s.args[1];
        return s.number() == EQUALS ? value == n : value >= n;
    }
    static bool testsCounter(const Step& s, int counter) {
        return (s.number() == EQUALS || s.number() == AT_LEAST) && s.args[0] == counter;
    }

    std::optional<Values> valuesOf(int counter) {
        if (counter == MOVE_COUNTER) return std::nullopt;
        // Only the clauses that change the counter can add a value: the
        // others are never walked again, however many rounds it takes.
        const std::vector<Clause>& clauses = changingClauses()[counter];
        Values values = {0};
        for (bool grew = true; grew;) {
            grew = false;
            for (const Clause& c : clauses) {
                grew = clauseValues(*c.program, c.begin, c.end, counter, values) || grew;
                if (values.size() > MAX_KNOWN_VALUES) return std::nullopt;
            }
        }
        return values;
    }

    // A clause of a program: its steps begin..end, token 56 left out.
    struct Clause {
        const Program* program;
        std::size_t begin;
        std::size_t end;
    };
    // For each counter, in program order, the clauses that add to it or set it.
    std::map<int, std::vector<Clause>>& changingClauses() {
        if (changingClausesMade_) return changingClauses_;
        changingClausesMade_ = true;
        for (const Program& p : programs_) {
            for (std::size_t begin = 0; begin < p.steps.size();) {
                std::size_t end = begin;
                while (end < p.steps.size() && p.steps[end].number() != END_OF_CLAUSE) ++end;
                std::set<int> changed;
                for (std::size_t i = begin; i < end; ++i) {
                    const Step& s = p.steps[i];
                    if (s.token && (s.number() == ADD_COUNTER || s.number() == SET_COUNTER)) changed.insert(s.args[0]);
                }
                for (const int counter : changed) changingClauses_[counter].push_back({&p, begin, end});
                begin = end + 1;
            }
        }
        return changingClauses_;
    }

    // The values the clause's changes of counter give: a plain change sees
    // the values its conditions let through; a marked one (the clause's
    // "else") may see any.
    static bool clauseValues(const Program& p, std::size_t begin, std::size_t end, int counter, Values& values) {
        Values current = values;
        Values added;
        for (std::size_t i = begin; i < end; ++i) {
            const Step& s = p.steps[i];
            if (!s.token) continue;
            if (testsCounter(s, counter)) {
                Values kept;
                for (const int v : current) {
                    if (holds(s, v) != s.negated) kept.insert(v);
                }
                current = std::move(kept);
                continue;
            }
            const bool change = (s.number() == ADD_COUNTER || s.number() == SET_COUNTER) && s.args[0] == counter;
            if (!change) continue;
            const int amount = signedValueOf(static_cast<std::uint8_t>(s.args[1]));
            const Values& seen = s.negated ? values : current;
            Values next;
            for (const int v : seen) next.insert(s.number() == SET_COUNTER ? amount : wrap(v + amount));
            if (!s.negated) current = next;
            added.insert(next.begin(), next.end());
        }
        const std::size_t before = values.size();
        values.insert(added.begin(), added.end());
        return values.size() != before;
    }

    static std::string valuesText(const Values& values) {
        std::string text;
        std::size_t i = 0;
        for (const int v : values) {
            if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
            text += std::to_string(v);
            ++i;
        }
        return text;
    }

    void neverHappens() {
        std::map<int, std::optional<Values>> known;
        for (const Program& p : programs_) {
            for (std::size_t begin = 0; begin < p.steps.size();) {
                std::size_t end = begin;
                while (end < p.steps.size() && p.steps[end].number() != END_OF_CLAUSE) ++end;
                deadClause(p, begin, end, known);
                begin = end + 1;
            }
        }
    }

    // The first condition of the clause on a counter that never holds, with
    // a plain action after it that it keeps from happening.
    void deadClause(const Program& p, std::size_t begin, std::size_t end, std::map<int, std::optional<Values>>& known) {
        std::map<int, Values> current;
        for (std::size_t i = begin; i < end; ++i) {
            const Step& s = p.steps[i];
            if (s.number() == ADD_COUNTER || s.number() == SET_COUNTER) {
                current.erase(s.args[0]);  // what the clause's conditions let through is changed
                continue;
            }
            if (!s.token || (s.number() != EQUALS && s.number() != AT_LEAST)) continue;
            const int counter = s.args[0];
            if (!counterChanges_.count(counter)) continue;  // "never changed" says it already
            auto found = known.find(counter);
            if (found == known.end()) found = known.emplace(counter, valuesOf(counter)).first;
            if (!found->second) continue;
            const Values& values = *found->second;
            auto at = current.try_emplace(counter, values).first;
            Values kept;
            for (const int v : at->second) {
                if (holds(s, v) != s.negated) kept.insert(v);
            }
            at->second = kept;
            if (!kept.empty()) continue;
            const Step* action = nullptr;
            for (std::size_t j = i + 1; j < end && !action; ++j) {
                if (p.steps[j].token && p.steps[j].token->action() && !p.steps[j].negated) action = &p.steps[j];
            }
            if (!action) return;
            warn(p.at(*action), "never-happens",
                 describe(*action) + " can never happen: " + describe(s) + " before it never holds (" +
                     name(ArgKind::COUNTER, counter) + " is only ever " + valuesText(values) + ")");
            return;
        }
    }

    // An object's text is printed a record at a time, each record moved
    // whole to the next row when it does not fit: where a record ends and
    // the next begins without a blank between them, the two words are run
    // together on one row or one word is split between two.
    void objectTexts() {
        const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\0'; };
        for (std::size_t n = 1; n <= image_.objects.size(); ++n) {
            const auto pointer = image_.objectText(n);
            if (!pointer || spanOf(*pointer).first < 1) continue;
            const Bytes text = textOf(image_, *pointer);
            for (std::size_t end = RECORD_SIZE; end < text.size(); end += RECORD_SIZE) {
                if (blank(text[end - 1]) || blank(text[end])) continue;
                std::size_t from = end - 1;
                while (from > end - RECORD_SIZE && !blank(text[from - 1])) --from;
                std::size_t to = end;
                while (to + 1 < text.size() && !blank(text[to + 1])) ++to;
                warn({WarningSubject::Kind::OBJECT, static_cast<int>(n)}, "text",
                     "the text of object " + name(ArgKind::OBJECT, static_cast<int>(n)) + " has no blank where record " +
                         std::to_string(end / RECORD_SIZE) + " ends and the next begins: printed record by record, '" +
                         text.substr(from, end - from) + "' and '" + text.substr(end, to + 1 - end) +
                         "' run together on one row or are split between two");
                break;
            }
        }
    }

    const WarningInput& in_;
    const Image& image_;
    std::vector<Program> programs_;
    std::map<int, std::vector<Clause>> changingClauses_;
    bool changingClausesMade_ = false;
    std::vector<Warning> warnings_;
    std::map<int, WarningSubject> counterTests_, counterChanges_, flagTests_, flagChanges_;
    std::set<int> printed_, goTo_, given_;
    bool anyRoom_ = false;
    bool nounGiven_ = false;
};

}  // namespace

std::vector<Warning> findWarnings(const WarningInput& input) { return Analysis(input).run(); }

std::vector<std::string> databaseWarnings(const Image& image) {
    const auto field = [](const Bytes& record, std::size_t first) {
        Bytes name = record.substr(first - 1);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        return shown(name);
    };
    const auto name = [&](ArgKind kind, int n) -> std::string {
        const auto i = static_cast<std::size_t>(n - 1);
        switch (kind) {
            case ArgKind::OBJECT:
                if (n >= 1 && i < image.objects.size()) return std::to_string(n) + " (" + field(image.objects[i], OBJECT_NAME_FIRST) + ")";
                break;
            case ArgKind::LOCATION:
                if (n == CARRIED) return "carried";
                if (n == 0) return "nowhere";
                [[fallthrough]];
            case ArgKind::ROOM:
                if (n >= 1 && i < image.rooms.size()) return std::to_string(n) + " (" + field(image.rooms[i], ROOM_NAME_FIRST) + ")";
                break;
            default: break;
        }
        return std::to_string(n);
    };
    const auto place = [&](const WarningSubject& w) -> std::string {
        using K = WarningSubject::Kind;
        switch (w.kind) {
            case K::ROOM: return "room " + name(ArgKind::ROOM, w.number);
            case K::OBJECT: return "object " + name(ArgKind::OBJECT, w.number);
            case K::MESSAGE: return "message " + std::to_string(w.number);
            case K::COUNTER: return "counter " + std::to_string(w.number);
            case K::FLAG: return "flag " + std::to_string(w.number);
            case K::STEP: break;
        }
        return (w.autoAction ? "auto action " : "action table entry ") + std::to_string(w.number) + ", token " +
               std::to_string(w.step + 1);
    };
    std::vector<std::string> lines;
    for (const Warning& w : findWarnings({image, name, {}, {}})) {
        lines.push_back(place(w.subject) + ": " + w.text + " [" + w.kind + "]");
    }
    return lines;
}

}  // namespace quorvan::qdb
