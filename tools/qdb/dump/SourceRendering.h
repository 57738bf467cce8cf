#pragma once
// The whole source of a database as a dump writes it, by the choices that
// make it build into the same files.

#include <optional>
#include <ostream>
#include <string>

#include "image/Image.h"

namespace quorvan::qdb {

struct RenderChoices {
    bool asFound = false;        // qdb check finds faults in the database
    bool rawVocabulary = false;  // the word tables do not follow qdb's layout
    std::optional<int> perVerb, entries;  // the action table's size, where qdb would choose another
};

// autoBodies: false leaves the auto actions' programs out (a trial dump).
void renderSource(const Image& image, const std::string& title, const RenderChoices& choices, bool autoBodies,
                  std::ostream& out);

}  // namespace quorvan::qdb
