#pragma once
// Writes bytes to a descriptor whole, going on after an interrupted write;
// a descriptor that fails otherwise gets no more (the caller goes on without
// the output). False when not all was written.

#include <string_view>

namespace quorvan {

bool writeAll(int descriptor, std::string_view bytes);

}  // namespace quorvan
