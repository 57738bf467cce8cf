#pragma once
// An Image as the bytes of its data file (its text file it holds whole).

#include "image/Image.h"

namespace quorvan::qdb {

Bytes dataFileBytes(const Image& image);  // the intro items must be encodable

}  // namespace quorvan::qdb
