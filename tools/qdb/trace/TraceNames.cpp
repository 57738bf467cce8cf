/*
 * Turns the numbers of a database into words for the trace. fromSource builds the source once and
 * turns the build's name-to-number tables round, while an object made by default has empty tables
 * but for counter 0. Lookups fall back to digits where a table has no name, so callers need not
 * know whether a source was given. actionEntry alone asks that directly, because its two forms
 * differ in wording.
 */
#include "trace/TraceNames.h"

#include "build/Builder.h"
#include "common/Words.h"
#include "database/FileFormat.h"
#include "source/SourceParser.h"

namespace quorvan::qdb {
namespace {

// Number to name, from the build's name to number.
std::map<int, std::string> byNumber(const std::map<std::string, int>& numbers) {
    // The first name to claim a number stays, since emplace does not overwrite. The input is
    // ordered by name, so where "bin" and "box" both stand for 4, 4 is called "bin".
    std::map<int, std::string> names;
    for (const auto& [name, n] : numbers) names.emplace(n, name);
    return names;
}

}  // namespace

// The source is built as qdb build builds it, and the numbers its build
// gave the names are the ones the database holds: whatever builds traces.
std::optional<TraceNames> TraceNames::fromSource(const std::string& source, Diagnostics& diagnostics, Image* built) {
    const Adventure adventure = parseSource(source, diagnostics);
    if (!diagnostics.ok()) return std::nullopt;
    BuiltNumbers numbers;
    std::optional<Image> image = buildImage(adventure, diagnostics, {}, &numbers);
    if (!image) return std::nullopt;
    // Nothing after this can return without a result, so the caller's image is changed only when
    // names come back too. The image is moved out and must not be used below.
    if (built != nullptr) *built = std::move(*image);
    TraceNames names;
    names.fromSource_ = true;
    for (const AutoDecl& action : adventure.autoActions) names.autoLabels_.push_back(action.label);
    for (const VerbDecl& verb : adventure.verbs) names.verbLines_.push_back(verb.words);
    for (const NounDecl& noun : adventure.nouns) names.nounLines_.push_back(noun.words);
    names.rooms_ = byNumber(numbers.rooms);
    names.objects_ = byNumber(numbers.objects);
    names.messages_ = byNumber(numbers.messages);
    // This replaces the default table, so counter 0 is called "moves" from here on only if the
    // build's own numbers say so.
    names.counters_ = byNumber(numbers.counters);
    names.flags_ = byNumber(numbers.flags);
    return names;
}

std::string TraceNames::nameOr(const Names& names, int n) {
    const auto found = names.find(n);
    return found != names.end() ? found->second : std::to_string(n);
}

std::string TraceNames::argument(ArgKind kind, std::uint8_t byte) const {
    switch (kind) {
        case ArgKind::OBJECT: return nameOr(objects_, byte);
        case ArgKind::ROOM: return nameOr(rooms_, byte);
        case ArgKind::LOCATION:
            // CARRIED and 0 get words for a location argument only. For a room argument the same
            // bytes are looked up as room numbers.
            if (byte == CARRIED) return "carried";
            if (byte == 0) return "nowhere";
            return nameOr(rooms_, byte);
        case ArgKind::COUNTER: return counter(byte);
        case ArgKind::FLAG: return flag(byte);
        case ArgKind::MESSAGE: return nameOr(messages_, byte);
        case ArgKind::SIGNED: return std::to_string(signedValueOf(byte));
        case ArgKind::NUMBER:
        case ArgKind::IGNORED: break;
    }
    return std::to_string(byte);
}

std::string TraceNames::place(int location) const {
    if (location == CARRIED) return "carried";
    if (location == 0) return "nowhere";
    const auto found = rooms_.find(location);
    // A room without a name becomes "room 12" and not the bare "12" that argument gives, since
    // here the text must make sense inside a sentence.
    return found != rooms_.end() ? found->second : "room " + std::to_string(location);
}

std::string TraceNames::object(int n) const { return nameOr(objects_, n); }
std::string TraceNames::counter(int n) const { return nameOr(counters_, n); }
std::string TraceNames::flag(int n) const { return nameOr(flags_, n); }

std::string TraceNames::autoAction(int k) const {
    std::string text = "auto " + std::to_string(k);
    // For k = 0 the subtraction gives -1, which the cast makes huge, so the range test below also
    // covers it and the label is left out.
    const auto index = static_cast<std::size_t>(k - 1);
    if (index < autoLabels_.size() && !autoLabels_[index].empty()) text += " " + autoLabels_[index];
    return text;
}

std::string TraceNames::firstWordOf(const std::vector<std::vector<std::string>>& lines, const std::string& word) {
    for (const auto& line : lines) {
        for (const std::string& w : line) {
            // The declared words are cut before comparing, so the word passed in must already be
            // cut to that length and be in upper case to match. The answer is the line's first
            // word, uncut: with a line UNLOCK, OPEN the typed OPEN gives "unlock".
            if (w.substr(0, MAX_WORD_LENGTH) == word) return lowerCase(line.front());
        }
    }
    // A word found on no line is shown as it was typed, in lower case.
    return lowerCase(word);
}

std::string TraceNames::actionEntry(const ParsedCommand& command) const {
    // Column 1 is the entry for a verb without a particular noun, so with a source the verb stands
    // alone.
    const bool column1 = command.nounNumber == 1;
    if (fromSource_) {
        std::string text = firstWordOf(verbLines_, command.verbWord);
        if (!column1) text += " " + firstWordOf(nounLines_, command.nounWord);
        return text;
    }
    // The numbers come first and the command's words in brackets, as in "verb 5 noun 3 (UNLOCK
    // DOOR)". A command without a noun word closes the bracket after the verb.
    std::string text = "verb " + std::to_string(command.verbNumber) + " noun " + std::to_string(command.nounNumber) +
                       " (" + command.verbWord;
    if (command.nounWord != NO_WORD) text += " " + command.nounWord;
    return text + ")";
}

}  // namespace quorvan::qdb
