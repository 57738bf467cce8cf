#include "trace/TraceNames.h"

#include "build/Builder.h"
#include "common/Words.h"
#include "database/FileFormat.h"
#include "source/SourceParser.h"
#include "tokens/StepDecoder.h"

namespace quorvan::qdb {
namespace {

// One kind of name and the action whose first argument takes it.
struct Probe {
    std::string_view token;
    std::vector<std::string> names;
    std::map<int, std::string>* into;
};

// The probe's program as a source writes it: the token with each name in turn.
std::string probeText(std::string_view token, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text.append(text.empty() ? "" : ", ").append(token).append(" ").append(name);
        if (token == "add-counter") text += " 1";
    }
    return text;
}

// Names the source numbers itself; an explicit number is known as it stands.
std::vector<std::string> numberedByQdb(const std::vector<NumberedName>& list, std::map<int, std::string>& known) {
    std::vector<std::string> names;
    for (const NumberedName& entry : list) {
        if (entry.number) known[*entry.number] = entry.name;
        else names.push_back(entry.name);
    }
    return names;
}

template <typename Decl>
std::vector<std::string> namesOf(const std::vector<Decl>& decls) {
    std::vector<std::string> names;
    for (const Decl& decl : decls) names.push_back(decl.name);
    return names;
}

}  // namespace

// The source is built once more with its programs replaced by one auto
// action per kind of name, each naming every name of that kind in turn; the
// argument bytes the build writes are the numbers. The probe is marked
// as-found, so that the build checks nothing the probe itself brings in.
std::optional<TraceNames> TraceNames::fromSource(const std::string& source, Diagnostics& diagnostics, Image* built) {
    Adventure adventure = parseSource(source, diagnostics);
    if (!diagnostics.ok()) return std::nullopt;
    const std::optional<Image> real = buildImage(adventure, diagnostics);
    if (!real) return std::nullopt;
    if (built != nullptr) *built = *real;
    TraceNames names;
    names.fromSource_ = true;
    for (const AutoDecl& action : adventure.autoActions) names.autoLabels_.push_back(action.label);
    for (const VerbDecl& verb : adventure.verbs) names.verbLines_.push_back(verb.words);
    for (const NounDecl& noun : adventure.nouns) names.nounLines_.push_back(noun.words);

    std::vector<Probe> probes = {
        {"go-to", namesOf(adventure.rooms), &names.rooms_},
        {"remove", namesOf(adventure.objects), &names.objects_},
        {"print", namesOf(adventure.messages), &names.messages_},
        {"add-counter", numberedByQdb(adventure.counters, names.counters_), &names.counters_},
        {"set-flag", numberedByQdb(adventure.flags, names.flags_), &names.flags_},
    };
    std::erase_if(probes, [](const Probe& probe) { return probe.names.empty(); });
    adventure.actions.clear();
    adventure.autoActions.clear();
    adventure.asFound = true;
    std::vector<std::string> texts;  // the probes' programs, which the build reads
    for (const Probe& probe : probes) texts.push_back(probeText(probe.token, probe.names));
    for (const std::string& text : texts) {
        AutoDecl action;
        action.program.text = text;
        action.program.line = 1;
        adventure.autoActions.push_back(action);
    }
    const std::optional<Image> image = buildImage(adventure, diagnostics);
    if (!image) return std::nullopt;
    for (std::size_t p = 0; p < probes.size(); ++p) {
        std::size_t i = 0;
        for (StepCursor cursor(image->autoActions[p]); const auto token = cursor.next();) {
            if (i < probes[p].names.size() && token->argCount > 0) (*probes[p].into)[token->args[0]] = probes[p].names[i];
            ++i;
        }
    }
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
    return found != rooms_.end() ? found->second : "room " + std::to_string(location);
}

std::string TraceNames::object(int n) const { return nameOr(objects_, n); }
std::string TraceNames::counter(int n) const { return nameOr(counters_, n); }
std::string TraceNames::flag(int n) const { return nameOr(flags_, n); }

std::string TraceNames::autoAction(int k) const {
    std::string text = "auto " + std::to_string(k);
    const auto index = static_cast<std::size_t>(k - 1);
    if (index < autoLabels_.size() && !autoLabels_[index].empty()) text += " " + autoLabels_[index];
    return text;
}

std::string TraceNames::firstWordOf(const std::vector<std::vector<std::string>>& lines, const std::string& word) {
    for (const auto& line : lines) {
        for (const std::string& w : line) {
            if (w.substr(0, MAX_WORD_LENGTH) == word) return lowerCase(line.front());
        }
    }
    return lowerCase(word);
}

std::string TraceNames::actionEntry(const ParsedCommand& command) const {
    const bool column1 = command.nounNumber == 1;
    if (fromSource_) {
        std::string text = firstWordOf(verbLines_, command.verbWord);
        if (!column1) text += " " + firstWordOf(nounLines_, command.nounWord);
        return text;
    }
    std::string text = "verb " + std::to_string(command.verbNumber) + " noun " + std::to_string(command.nounNumber) +
                       " (" + command.verbWord;
    if (command.nounWord != NO_WORD) text += " " + command.nounWord;
    return text + ")";
}

}  // namespace quorvan::qdb
