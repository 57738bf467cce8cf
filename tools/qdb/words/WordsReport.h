#pragma once
// qdb words: the vocabulary of a database as an author reads it. Each verb
// with its synonyms, each noun line with the object it names, the nouns each
// verb has a program for, and the words no program answers.
//
//     Verbs
//        1  take get        built-in take where no program answers
//     ...
//     Programs, by verb: the nouns with a program of their own; * the verb's column 1
//       unlock  door
//     ...
//     Words no program uses
//       verbs  take (built-in take)

#include <ostream>

#include "view/ViewNames.h"
#include "view/Vocabulary.h"

namespace quorvan::qdb {

void writeWords(const Vocabulary& vocabulary, const ViewNames& names, std::ostream& out);

}  // namespace quorvan::qdb
