/*
 * Lists the steps of a source's programs with their byte offsets, so that a position in a built
 * program leads back to a source line. The factory parses the source, takes the auto actions in
 * the order they are declared, then builds a probe version to learn which action entry holds which
 * action's program. stepsOf supplies the steps in both cases, and the two lookups afterwards only
 * read what the factory stored.
 */
#include "trace/SourcePrograms.h"

#include "build/Builder.h"
#include "database/FileFormat.h"
#include "image/Image.h"
#include "source/Cursor.h"
#include "source/Lexer.h"
#include "source/ProgramReader.h"
#include "source/SourceParser.h"

namespace quorvan::qdb {
namespace {

// A probe program's two bytes name the action it stands for; neither is 0.
constexpr int PROBE_BASE = 250;

SourceSteps stepsOf(const ProgramSource& program, const std::string& file) {
    // The parse has read this text already and reported its faults.
    Diagnostics reread(file);
    // The lexer and cursor start from the program's own line, so that the steps carry line numbers
    // of the source file and not of the excerpt.
    Lexer lexer(program.text, program.line, reread);
    Cursor cursor({}, program.line, [&lexer](SourceLine& l) { return lexer.nextLine(l); });
    ProgramReader reader(cursor, reread);
    SourceSteps steps;
    std::size_t offset = 0;
    for (ProgramStep step; reader.next(step);) {
        steps.push_back({offset, step});
        const bool byte = step.kind == ProgramStep::Kind::BYTE || step.token == nullptr;
        // A token takes one byte and one more per argument, a raw byte just one. After a token
        // with two arguments at offset 0 the next step is at 3.
        offset += byte ? 1 : 1 + static_cast<std::size_t>(step.token->argCount);
    }
    return steps;
}

bool isProgram(const ActionDecl& action) { return !action.rawPointer && !action.text.given; }

}  // namespace

const SourceStep* stepAt(const SourceSteps& steps, std::size_t offset) {
    for (const SourceStep& s : steps) {
        if (s.offset == offset) return &s;
        // Offsets rise through the list, so the first larger one ends the search. An offset inside
        // a step's arguments finds nothing: with steps at 0 and 3, offset 1 gives nullptr.
        if (s.offset > offset) break;
    }
    return nullptr;
}

// Which action entry each action program fills is the build's to say: the
// source is built once more with each action's program replaced by two raw
// bytes that number it, and the entries are read back.
std::optional<SourcePrograms> SourcePrograms::of(const std::string& source, Diagnostics& diagnostics) {
    Adventure adventure = parseSource(source, diagnostics);
    if (!diagnostics.ok()) return std::nullopt;
    SourcePrograms programs;
    programs.file_ = diagnostics.file();
    for (const AutoDecl& action : adventure.autoActions) programs.autos_.push_back(stepsOf(action.program, programs.file_));

    std::vector<std::string> probes;
    probes.reserve(adventure.actions.size());
    for (std::size_t i = 0; i < adventure.actions.size(); ++i) {
        const long n = static_cast<long>(i);
        // Both digits are shifted up by one: action 0 becomes bytes 1 and 1, action 250 bytes 2
        // and 1, action 600 bytes 3 and 101. The first byte stays within 255 for up to 63750
        // actions.
        probes.push_back("byte " + std::to_string(n / PROBE_BASE + 1) + ", byte " + std::to_string(n % PROBE_BASE + 1));
    }
    // The real program texts are copied before the probes overwrite them, since stepsOf needs them
    // once the entries are known.
    const std::vector<ActionDecl> actions = adventure.actions;
    for (std::size_t i = 0; i < adventure.actions.size(); ++i) adventure.actions[i].program.text = probes[i];
    adventure.asFound = true;
    const std::optional<Image> image = buildImage(adventure, diagnostics);
    if (!image) return std::nullopt;
    const DatabaseHeader header = image->header();
    programs.nounsPerVerb_ = header.nounsPerVerb;
    for (long k = 1; k <= header.actionEntryCount; ++k) {
        const Int16 pointer = image->actionEntry(static_cast<std::size_t>(k));
        if (!holdsProgram(pointer)) continue;
        const Bytes bytes = programText(textOf(*image, pointer));
        if (bytes.size() < 2) continue;
        // This undoes the probe's numbering: bytes 3 and 101 give 2 * 250 + 101 - 1 = 600.
        const auto i = static_cast<std::size_t>((byteAt(bytes, 0) - 1) * PROBE_BASE + byteAt(bytes, 1) - 1);
        // An entry's bytes need not be a probe, so the number is checked. A negative one has
        // become huge in the cast and fails the range test, and an action given by raw pointer or
        // text has no program to list.
        if (i < actions.size() && isProgram(actions[i])) programs.entries_[k] = stepsOf(actions[i].program, programs.file_);
    }
    return programs;
}

const SourceSteps* SourcePrograms::autoAction(int k) const {
    // Auto actions count from 1, so 0 and numbers past the last give nullptr.
    if (k < 1 || static_cast<std::size_t>(k) > autos_.size()) return nullptr;
    return &autos_[static_cast<std::size_t>(k - 1)];
}

const SourceSteps* SourcePrograms::actionEntry(const ParsedCommand& command) const {
    // The key is the 1-based entry number under which the factory stored the steps. With 10 nouns
    // per verb, verb 2 and noun 3 give entry 23. The verb is widened to long before the
    // multiplication.
    const auto found = entries_.find(long{command.verbNumber} * nounsPerVerb_ + command.nounNumber);
    return found != entries_.end() ? &found->second : nullptr;
}

}  // namespace quorvan::qdb
