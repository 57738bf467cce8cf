#pragma once
// The introduction items qdb makes of free text: each word with the blanks and
// line ends after it, so that the loader's wrap test moves whole words; the
// last item is the single byte 255 that ends the section.

#include <vector>

#include "support/Bytes.h"

namespace quorvan::qdb {

std::vector<Bytes> splitIntroduction(const Bytes& text);

}  // namespace quorvan::qdb
