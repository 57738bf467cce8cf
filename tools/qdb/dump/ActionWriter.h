#pragma once
// The programs of a dump: every auto action, then every action entry that
// holds something, by its verb and noun words.

#include <ostream>

#include "dump/DumpNames.h"
#include "dump/DumpVocabulary.h"

namespace quorvan::qdb {

// autoBodies: false leaves the auto actions' programs out (a trial dump).
void writePrograms(std::ostream& out, const Image& image, DumpNames& names, const DumpVocabulary& vocabulary,
                   bool autoBodies);

}  // namespace quorvan::qdb
