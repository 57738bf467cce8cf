#pragma once
// Counts every allocation of the benchmark process (the global operator new
// is replaced in AllocationCounter.cpp) and, while a trace is on, keeps the
// call stack of each one so that it can be named by source line afterwards.

#include <cstdint>
#include <string>
#include <vector>

namespace bench::allocation {

std::uint64_t count() noexcept;

void startTrace() noexcept;
void stopTrace() noexcept;

// The places in the interpreter's own sources (src/...) that allocated while
// the trace was on, most frequent first; the trace is then cleared.
struct Site {
    std::string place;  // "src/play/X.cpp:12 quorvan::X::f()", or the nearest frame outside src/
    std::uint64_t count;
};
std::vector<Site> takeTracedSites();

}  // namespace bench::allocation
