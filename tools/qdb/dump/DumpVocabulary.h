#pragma once
// The vocabulary of a dump: verb and noun lines made from the word tables
// where they follow qdb's layout, the tables as raw bytes otherwise; and the
// words the action lines name their verbs and nouns by.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dump/DumpNames.h"
#include "image/WordTables.h"

namespace quorvan::qdb {

class DumpVocabulary {
public:
    DumpVocabulary(const Image& image, bool raw);

    void write(std::ostream& out, const DumpNames& names) const;
    // The word of a verb number, or the number.
    std::string verbRef(int verb) const;
    // The word of a noun column (empty for column 1), or the number; nothing
    // for a word that another of its line stands for.
    std::optional<std::string> nounRef(int noun) const;

private:
    // Nouns in consecutive slots that name the same object and have the same
    // programs, written as one noun line as qdb's own sources group them.
    struct NounGroup {
        std::vector<WordSlot> words;
        int mapByte = MAP_OFFSET;
    };

    bool sameEntries(int a, int b) const;
    void writeRaw(std::ostream& out) const;
    void writeVerbs(std::ostream& out) const;
    void writeNouns(std::ostream& out, const DumpNames& names) const;

    const Image& image_;
    bool raw_;
    std::vector<WordSlot> verbWords_;
    std::vector<NounGroup> groups_;
};

}  // namespace quorvan::qdb
