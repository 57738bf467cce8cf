#include "dump/ActionWriter.h"

#include <set>
#include <string>
#include <vector>

#include "dump/EntryWriter.h"
#include "dump/ProgramWriter.h"
#include "tokens/StepDecoder.h"

namespace quorvan::qdb {
namespace {

// Action entries that are read as texts: a message number beyond the
// messages lands in the action table, and row 0 is never run as a
// program. They are written as texts, which keeps their every byte.
std::set<long> entriesReadAsTexts(const Image& image) {
    const DatabaseHeader header = image.header();
    std::set<long> found;
    const long count = header.actionEntryCount;
    for (long k = 1; k <= header.nounsPerVerb && k <= count; ++k) found.insert(k);
    const PointerBlocks blocks = image.blocks();
    const long messages = blocks.messageTextBase;
    const long table = blocks.actionTableBase;
    const auto scan = [&](const Bytes& bytes) {
        StepCursor cursor(bytes);
        while (const auto t = cursor.next()) {
            if (!t->token) continue;
            for (std::size_t i = 0; i < static_cast<std::size_t>(t->argCount); ++i) {
                if (t->token->args[i] != ArgKind::MESSAGE) continue;
                const long k = messages + t->args[i] - table;
                if (k >= 1 && k <= count) found.insert(k);
            }
        }
    };
    for (const Bytes& bytes : image.autoActions) scan(bytes);
    for (long k = 1; k <= count; ++k) {
        const Int16 entry = image.actionEntry(static_cast<std::size_t>(k));
        if (spanOf(entry).first >= 1) scan(programText(textOf(image, entry)));
    }
    return found;
}

// The part of "action VERB NOUN" after the words: a raw pointer, a text, or
// the program on the same line when it is short, below it otherwise.
void writeEntry(std::ostream& out, const Image& image, DumpNames& names, Int16 p, bool readAsText) {
    if (spanOf(p).first < 1) {
        out << " @" << p << "\n";
        return;
    }
    if (readAsText) {
        const std::vector<std::string> lines = joinedTextLines(textOf(image, p));
        out << " text " << lines[0] << "\n";
        for (std::size_t i = 1; i < lines.size(); ++i) out << "  " << lines[i] << "\n";
        return;
    }
    std::vector<std::string> lines;
    writeProgram(programText(textOf(image, p)), false, names, [&](const std::string& line) { lines.push_back(line); });
    if (lines.size() == 1 && lines[0].size() < 60) {
        out << ": " << lines[0] << "\n";
        return;
    }
    out << "\n";
    for (const std::string& line : lines) out << "  " << line << "\n";
}

}  // namespace

void writePrograms(std::ostream& out, const Image& image, DumpNames& names, const DumpVocabulary& vocabulary,
                   bool autoBodies) {
    for (const Bytes& action : image.autoActions) {
        out << "\nauto\n";
        if (!autoBodies) continue;
        writeProgram(action, true, names, [&out](const std::string& line) { out << "  " << line << "\n"; });
    }
    const DatabaseHeader header = image.header();
    const int perVerb = header.nounsPerVerb;
    const std::set<long> texts = entriesReadAsTexts(image);
    for (long k = 1; perVerb > 0 && k <= header.actionEntryCount; ++k) {
        const Int16 p = image.actionEntry(static_cast<std::size_t>(k));
        if (p == 0) continue;
        const int verb = static_cast<int>((k - 1) / perVerb);
        const auto noun = vocabulary.nounRef(static_cast<int>((k - 1) % perVerb + 1));
        if (!noun) continue;
        out << "\naction " << vocabulary.verbRef(verb) << (noun->empty() ? "" : " " + *noun);
        writeEntry(out, image, names, p, texts.count(k) != 0);
    }
}

}  // namespace quorvan::qdb
