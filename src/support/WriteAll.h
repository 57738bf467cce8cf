#pragma once
// Writing bytes to a descriptor whole: the displays' output, saves and qdb's
// outputs all go through it.

#include <string_view>

namespace quorvan {

// What to do when a write is interrupted by a signal before it wrote
// anything: nullptr tries again at once; a function is called first and may
// end the run by throwing (termination::endRunIfRequested).
using OnInterrupt = void (*)();

// 0 when every byte was written, otherwise the errno of the write that failed
// (EIO for a write that took no byte without saying why).
int writeAll(int fd, std::string_view bytes, OnInterrupt onInterrupt = nullptr);

}  // namespace quorvan
