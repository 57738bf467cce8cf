#pragma once
// The vocabulary of a database as the parser finds it, and the action table
// by its words: each verb with its synonyms, each noun line with the object
// it names, and which verb and noun have a program.

#include <string>
#include <vector>

#include "image/Image.h"

namespace quorvan::qdb {

struct VerbWords {
    int number = 0;
    std::vector<std::string> words;  // lower case, in the order of their slots
};

// The words of one noun line: each is a noun of its own, and all name one
// object and answer the same programs.
struct NounWords {
    std::vector<int> numbers;
    std::vector<std::string> words;  // lower case
    int object = 0;                  // 0: none
};

class Vocabulary {
public:
    // nounLines: the source's noun lines (their words in capitals) to group
    // the nouns by; without them, nouns in consecutive slots that name the
    // same object and answer the same programs are grouped, as qdb dump does.
    Vocabulary(const Image& image, const std::vector<std::vector<std::string>>& nounLines = {});

    const std::vector<VerbWords>& verbs() const noexcept { return verbs_; }
    const std::vector<NounWords>& nouns() const noexcept { return nouns_; }

    // The entry of verb and noun (1 for the verb's column 1) holds a program.
    bool hasProgram(int verb, int noun) const;
    // Its program, cut after its zero byte; empty without one.
    Bytes program(int verb, int noun) const;
    // "unlock door", or the verb alone for its column 1.
    std::string entryName(const VerbWords& verb, const NounWords* noun) const;

private:
    Int16 entry(int verb, int noun) const;
    bool sameEntries(int a, int b) const;
    void groupByLines(const std::vector<std::vector<std::string>>& lines, std::vector<NounWords> single);
    void groupBySlots(std::vector<NounWords> single);

    const Image& image_;
    std::vector<VerbWords> verbs_;
    std::vector<NounWords> nouns_;
};

}  // namespace quorvan::qdb
