/*
 * Puts the whole source together in a fixed order: settings, introduction, vocabulary, counters
 * and flags, rooms, objects, messages, end texts and programs. One DumpNames and one
 * DumpVocabulary serve all the sections, so a thing is named alike wherever it is used. The
 * programs are made twice, first into a stream that drops everything, because the numbers
 * collected in DumpNames are needed before the programs are written.
 */
#include "dump/SourceRendering.h"

#include <sstream>

#include "build/Introduction.h"
#include "dump/ActionWriter.h"
#include "dump/EntryWriter.h"
#include "dump/SourceWriter.h"

namespace quorvan::qdb {
namespace {

constexpr std::size_t FILLER = FILLER_NUMBER;

void settings(std::ostream& out, const Image& image, const DumpNames& names, const RenderChoices& choices) {
    const DatabaseHeader header = image.header();
    // Gathered apart first, so that the blank line before the settings appears only when there is
    // a setting to write.
    std::ostringstream s;
    if (choices.asFound) s << "# qdb check finds faults in this database; as-found keeps them.\nas-found\n";
    if (header.reserved != 0) s << "header-reserved " << int{header.reserved} << "\n";
    if (header.reservedPair != 0) s << "header-reserved-pair " << header.reservedPair << "\n";
    if (choices.perVerb) s << "nouns-per-verb " << *choices.perVerb << "\n";
    if (choices.entries) s << "action-entries " << *choices.entries << "\n";
    std::string use26;
    // The setting is needed when the list is long enough to reach the filler number and the entry
    // there is a real one, which writeRooms then writes like the others.
    if (image.rooms.size() >= FILLER && !names.roomFiller()) use26 += " rooms";
    if (image.objects.size() >= FILLER && !names.objectFiller()) use26 += " objects";
    if (header.messageCount >= FILLER && !names.messageFiller()) use26 += " messages";
    if (!use26.empty()) s << "use-26" << use26 << "\n";
    if (!s.str().empty()) out << "\n" << s.str();
}

// Free text where qdb's own split of it gives the same items, the items
// themselves otherwise.
void introduction(std::ostream& out, const Image& image) {
    const auto& items = image.introItems;
    Bytes text;
    // The last item is left out because it should be the end mark; the form i + 1 < size also
    // holds for an empty list, where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) text += items[i];
    // Free text needs both a lone end mark as the last item and a split that gives back exactly
    // these items; otherwise the items are written one string each, end mark included.
    const bool free = !items.empty() && items.back() == Bytes(1, toChar(END_MARK)) && splitIntroduction(text) == items;
    if (free && text.empty()) return;
    out << "\nintro" << (free ? "" : " items") << "\n";
    if (free) {
        for (const std::string& line : textLines(text)) out << "  " << line << "\n";
    } else {
        for (const Bytes& item : items) out << "  " << quotedString(item) << "\n";
    }
}

// Counters and flags appear in programs only: the programs are made once
// without being kept, so that the numbers they use are known here, and
// written at the end.
void countersAndFlags(std::ostream& out, const Image& image, DumpNames& names, const DumpVocabulary& vocabulary,
                      bool autoBodies) {
    // A stream without a buffer is in a failed state from the start, so what is written to it is
    // dropped while DumpNames still takes note of the numbers.
    std::ostream discard(nullptr);
    writePrograms(discard, image, names, vocabulary, autoBodies);
    if (names.counters().empty() && names.flags().empty()) return;
    out << "\n";
    for (const int c : names.counters()) out << "counter counter" << c << " " << c << "\n";
    for (const int f : names.flags()) out << "flag flag" << f << " " << f << "\n";
}

}  // namespace

void renderSource(const Image& image, const std::string& title, const RenderChoices& choices, bool autoBodies,
                  std::ostream& out) {
    // Not const, unlike the vocabulary: making the programs adds the counters and flags they use.
    DumpNames names(image);
    const DumpVocabulary vocabulary(image, choices.rawVocabulary);
    out << "# " << title << ", written by qdb dump.\n";
    settings(out, image, names, choices);
    introduction(out, image);
    vocabulary.write(out, names);
    // autoBodies must be the same here and in the last call, or the declarations would not match
    // the programs written.
    countersAndFlags(out, image, names, vocabulary, autoBodies);
    writeRooms(out, image, names);
    writeObjects(out, image, names);
    writeMessages(out, image, names);
    writeEndTexts(out, image);
    writePrograms(out, image, names, vocabulary, autoBodies);
}

}  // namespace quorvan::qdb
