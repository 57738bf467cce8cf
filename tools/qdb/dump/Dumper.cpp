#include "dump/Dumper.h"

#include <sstream>

#include "build/Builder.h"
#include "check/Checker.h"
#include "dump/SourceRendering.h"
#include "image/WordTables.h"

namespace quorvan::qdb {
namespace {

bool sameVocabulary(const Image& a, const Image& b) {
    return a.verbTable == b.verbTable && a.verbMap == b.verbMap && a.nounTable == b.nounTable && a.nounMap == b.nounMap;
}

// Builds what would be written and compares: the vocabulary falls back to raw
// bytes, and the size of the action table is written, where qdb's own
// choices would not give the same. The auto actions' bodies have no part in
// either and are left out, so that the trial stays small whatever their size.
std::optional<RenderChoices> chooseRendering(const ReadReport& report, const std::string& title, std::string& error) {
    const Image& image = report.image;
    const DatabaseHeader header = image.header();
    RenderChoices choices;
    choices.asFound = !checkDatabase(report).empty();
    choices.rawVocabulary = !(slotWords(image.verbTable) && slotWords(image.nounTable));
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::ostringstream source;
        renderSource(image, title, choices, false, source);
        Diagnostics diagnostics("dump");
        const auto rebuilt = buildSource(source.str(), diagnostics);
        if (rebuilt && !sameVocabulary(*rebuilt, image) && !choices.rawVocabulary) {
            choices.rawVocabulary = true;
            continue;
        }
        if (!rebuilt) {
            if (!choices.rawVocabulary) {
                choices.rawVocabulary = true;
                continue;
            }
            if (!choices.perVerb) {
                choices.perVerb = header.nounsPerVerb;
                choices.entries = header.actionEntryCount;
                continue;
            }
            error = "the dumped source does not build: " + diagnostics.messages().front();
            return std::nullopt;
        }
        const DatabaseHeader h = rebuilt->header();
        if (h.nounsPerVerb == header.nounsPerVerb && h.actionEntryCount == header.actionEntryCount) return choices;
        choices.perVerb = header.nounsPerVerb;
        choices.entries = header.actionEntryCount;
    }
    return choices;
}

// The source names a text for every room, object and message: one that the
// header gives no pointer cannot be written.
std::optional<std::string> textWithoutPointer(const Image& image) {
    const DatabaseHeader header = image.header();
    const auto missing = [](const std::string& what, std::size_t n, const char* field, int value) {
        return what + " " + std::to_string(n) + " has no text pointer: the header's " + field + " " +
               std::to_string(value) + " leaves none for it in the pointer list";
    };
    for (std::size_t r = 1; r <= image.rooms.size(); ++r) {
        if (!image.roomText(r)) return missing("room", r, "room end", header.roomEnd);
    }
    for (std::size_t n = 1; n <= image.objects.size(); ++n) {
        if (!image.objectText(n)) return missing("object", n, "object end", header.objectEnd);
    }
    for (std::size_t m = 1; m <= header.messageCount; ++m) {
        if (!image.messageText(m)) return missing("message", m, "message count", header.messageCount);
    }
    return std::nullopt;
}

}  // namespace

bool dumpSource(const ReadReport& report, const std::string& title, std::ostream& out, std::string& error) {
    if (!report.loadable) {
        error = "the database does not load: " + (report.faults.empty() ? std::string("?") : report.faults.front());
        return false;
    }
    if (const auto missing = textWithoutPointer(report.image)) {
        error = "the database cannot be dumped: " + *missing;
        return false;
    }
    const auto choices = chooseRendering(report, title, error);
    if (!choices) return false;
    renderSource(report.image, title, *choices, true, out);
    return true;
}

std::optional<std::string> dumpSource(const ReadReport& report, const std::string& title, std::string& error) {
    std::ostringstream out;
    if (!dumpSource(report, title, out, error)) return std::nullopt;
    return std::move(out).str();
}

}  // namespace quorvan::qdb
