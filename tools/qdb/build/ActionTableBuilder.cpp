// The action table: each action's entry at its verb's row and its noun's
// column, the rows as narrow as keeps every noun off another verb's
// programs (or as nouns-per-verb says), the table as long as the highest
// verb needs (or as action-entries says).
#include <algorithm>
#include <map>

#include "build/Parts.h"
#include "build/ProgramCompiler.h"
#include "common/Suggestions.h"
#include "common/Words.h"

namespace quorvan::qdb::parts {
namespace {

using Cells = std::map<std::pair<int, int>, Entry>;  // by verb and noun column

template <typename Map>
std::string closeWord(const std::string& word, const Map& words) {
    std::vector<std::string> known;
    for (const auto& [w, number] : words) known.push_back(w);
    return didYouMean(word, known);
}

std::optional<int> verbNumber(BuildState& s, const Ref& ref) {
    if (ref.kind == Ref::Kind::NAME) {
        const auto found = s.symbols.verbs.find(upperCase(ref.name));
        if (found == s.symbols.verbs.end()) {
            s.d.error(ref.position(),
                      "no verb has the word " + upperCase(ref.name) + closeWord(upperCase(ref.name), s.symbols.verbs));
            return std::nullopt;
        }
        return found->second;
    }
    if (!isByte(ref.value)) {
        s.d.error(ref.position(), "verb number " + std::to_string(ref.value) + " lies outside 0..255");
        return std::nullopt;
    }
    return ref.value;
}

std::vector<int> nounColumns(BuildState& s, const std::optional<Ref>& ref) {
    if (!ref) return {1};
    if (ref->kind == Ref::Kind::NAME) {
        const auto found = s.symbols.nouns.find(upperCase(ref->name));
        if (found == s.symbols.nouns.end()) {
            s.d.error(ref->position(), "no noun has the word " + upperCase(ref->name) +
                                           closeWord(upperCase(ref->name), s.symbols.nouns));
            return {};
        }
        return found->second;
    }
    if (ref->value < 1 || !isByte(ref->value)) {
        s.d.error(ref->position(), "noun number " + std::to_string(ref->value) + " lies outside 1..255");
        return {};
    }
    return {ref->value};
}

// The entry an action declares; nothing when it has faults.
std::optional<Entry> entryOf(BuildState& s, const ActionDecl& action) {
    Entry entry;
    entry.line = action.line;
    entry.column = action.column;
    if (action.rawPointer) {
        if (*action.rawPointer < -32768 || *action.rawPointer > 7) {
            s.d.error(action.position(), "@" + std::to_string(*action.rawPointer) +
                                       " would name records of the text file; a raw pointer lies in "
                                       "-32768..7 (qdb places the texts itself)");
            return std::nullopt;
        }
        entry.rawPointer = *action.rawPointer;
    } else if (action.text.given) {
        Bytes text;
        for (const Bytes& piece : action.text.pieces) text += piece;
        entry.text = text;
    } else {
        ProgramCompiler compiler(s.symbols, s.d);
        auto bytes = compiler.compile(action.program, false, action.line);
        if (!bytes) return std::nullopt;
        entry.program = std::move(*bytes);
        entry.source = &action.program;
    }
    return entry;
}

// A program that looks up the noun's object, in a column whose noun names none.
void nounFaults(BuildState& s, const ProgramStep& step, const std::vector<int>& columns) {
    for (const int column : columns) {
        const int object = column <= static_cast<int>(MAP_SIZE)
                               ? byteAt(s.image.nounMap, static_cast<std::size_t>(column - 1)) - MAP_OFFSET
                               : 0;
        if (column == 1) {
            s.nounFault(step, "a command without a noun (column 1) has none");
        } else if (object <= 0) {
            s.nounFault(step, "noun " + std::to_string(column) + " names no object");
        }
    }
}

// The programs by verb and noun column, as the actions declare them.
Cells collectCells(BuildState& s) {
    Cells cells;
    for (const ActionDecl& action : s.a.actions) {
        const auto verb = verbNumber(s, action.verb);
        const std::vector<int> columns = nounColumns(s, action.noun);
        std::optional<Entry> entry = entryOf(s, action);
        if (!verb) continue;
        if (!entry) {
            // Its faults are reported, and the build stops; its place still
            // shows a second program for the same words.
            entry = Entry{};
            entry->line = action.line;
            entry->column = action.column;
        }
        s.highestVerb = std::max(s.highestVerb, *verb);
        if (const auto& step = action.program.nounStep) nounFaults(s, *step, columns);
        for (const int column : columns) {
            const auto [at, fresh] = cells.emplace(std::make_pair(*verb, column), *entry);
            if (!fresh) {
                const std::string name = s.symbols.programName(*verb, column);
                s.d.error(action.position(), name + " has a program already");
                s.d.note(at->second.position(), "the first program of " + name + " is here");
            }
        }
    }
    return cells;
}

// A noun beyond nounsPerVerb is looked up in a later verb's row: the
// first such lookup that meets a program, which would run in its place.
std::optional<std::string> collision(const BuildState& s, const Cells& cells, int perVerb) {
    if (perVerb < 1) return std::nullopt;
    for (const int noun : s.nounSlots) {
        if (noun <= perVerb) continue;
        for (int verb = 1; verb <= s.highestVerb; ++verb) {
            const int k = verb * perVerb + noun;
            const int row = (k - 1) / perVerb;
            const int column = (k - 1) % perVerb + 1;
            const auto found = cells.find({row, column});
            if (found == cells.end()) continue;
            return "with nouns-per-verb " + std::to_string(perVerb) + ", " + s.symbols.programName(verb, noun) +
                   " would run the program of " + s.symbols.programName(row, column) + " (line " +
                   std::to_string(found->second.line) + ")";
        }
    }
    return std::nullopt;
}

// nounsPerVerb: the setting, or the narrowest row that keeps every noun
// off another verb's programs.
std::optional<int> rowWidth(BuildState& s, const Cells& cells) {
    int highestNoun = 1;
    for (const auto& [key, entry] : cells) highestNoun = std::max(highestNoun, key.second);
    if (!s.a.nounsPerVerb) {
        int perVerb = highestNoun;
        while (collision(s, cells, perVerb)) ++perVerb;
        if (!isByte(perVerb)) {
            s.d.error(1, "noun " + std::to_string(perVerb) +
                             " has a program, but the header holds at most 255 nouns per verb");
            return std::nullopt;
        }
        return perVerb;
    }
    const int perVerb = *s.a.nounsPerVerb;
    // A setting that does not fit is the one fault: the entries it would misplace are not reported.
    if (highestNoun > perVerb && !cells.empty()) {
        s.d.error(s.a.nounsPerVerbAt, "nouns-per-verb " + std::to_string(perVerb) + " is less than noun " +
                                          std::to_string(highestNoun) +
                                          ", which has a program: its entries would fall into the next verb's row");
        return std::nullopt;
    }
    if (const auto clash = collision(s, cells, perVerb)) {
        s.d.error(s.a.nounsPerVerbAt, *clash);
        return std::nullopt;
    }
    return perVerb;
}

}  // namespace

ActionTable actionTable(BuildState& s) {
    ActionTable table;
    const Cells cells = collectCells(s);
    const auto perVerb = rowWidth(s, cells);
    if (!perVerb) return table;
    table.nounsPerVerb = *perVerb;
    const long count = s.a.actionEntries ? *s.a.actionEntries : static_cast<long>(s.highestVerb + 1) * *perVerb;
    if (count > 32767) {
        s.d.error(1, "the action table would need " + std::to_string(count) + " entries, more than 32767");
        return table;
    }
    table.entries.assign(static_cast<std::size_t>(count), Entry{});
    for (const auto& [key, entry] : cells) {
        const long k = static_cast<long>(key.first) * *perVerb + key.second;
        if (k < 1 || k > count) {
            s.d.error(entry.position(), s.symbols.programName(key.first, key.second) + " would be entry " + std::to_string(k) + ", beyond the " + std::to_string(count) +
                                      " entries of the action table");
            continue;
        }
        table.entries[static_cast<std::size_t>(k - 1)] = entry;
    }
    return table;
}

}  // namespace quorvan::qdb::parts
