/*
 * Replaces the global operator new and delete so that requests are counted and, while a trace is
 * on, their call stacks are kept in a fixed array. note() does this bookkeeping before malloc or
 * aligned_alloc supplies the memory. Naming the stacks is left to takeTracedSites(), which runs
 * addr2line and groups them by their innermost src/ line. The order of use is startTrace(), the
 * work to be measured, stopTrace(), then takeTracedSites().
 */
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <sstream>

namespace bench::allocation {
namespace {

constexpr int MAX_FRAMES = 32;
// Once the store is full, traced allocations are still counted but leave no stack, so the sites
// can add up to less than the rise in count().
constexpr std::size_t MAX_STACKS = 8192;

struct Stack {
    int depth;
    std::array<void*, MAX_FRAMES> frames;
};

std::uint64_t allocations = 0;
bool tracing = false;
bool inTrace = false;  // backtrace itself may allocate on its first call
std::array<Stack, MAX_STACKS> stacks;
std::size_t stackCount = 0;

// Runs before the memory is asked for, so a request that then fails is counted too.
void note() noexcept {
    ++allocations;
    if (!tracing || inTrace || stackCount == MAX_STACKS) return;
    inTrace = true;
    Stack& stack = stacks[stackCount++];
    stack.depth = backtrace(stack.frames.data(), MAX_FRAMES);
    inTrace = false;
}

void* allocate(std::size_t size) {
    note();
    // malloc(0) may return null, which would look like a failure here; asking for one byte keeps
    // null for real exhaustion.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    note();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment for aligned_alloc: 40 bytes at 32 give 71 / 32 = 2,
    // so 64.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}

// One inline chain per address, innermost function first, from addr2line.
struct Location {
    std::string function;
    std::string file;  // "path:line"
};

// Matches addr2line's answers to the addresses by order alone. The map is empty when dladdr or
// popen fails.
std::map<void*, std::vector<Location>> symbolize(const std::vector<void*>& addresses) {
    std::map<void*, std::vector<Location>> result;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&count), &self) == 0) return result;
    const auto base = reinterpret_cast<std::uintptr_t>(self.dli_fbase);
    std::ostringstream command;
    // The pid is spelled out because /proc/self in the child would mean addr2line itself. It is
    // written before std::hex, which stays in force on the stream.
    command << "addr2line -a -C -f -i -e /proc/" << getpid() << "/exe";
    for (void* address : addresses) {
        // A return address points after the call; step back into it.
        command << " 0x" << std::hex << (reinterpret_cast<std::uintptr_t>(address) - base - 1);
    }
    FILE* pipe = popen(command.str().c_str(), "r");
    if (pipe == nullptr) return result;
    std::vector<std::string> lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size();) {
        // With -a each answer opens with a line holding the address, and that "0x" marks where one
        // chain ends and the next begins.
        if (lines[i].rfind("0x", 0) != 0 || next >= addresses.size()) {
            ++i;
            continue;
        }
        std::vector<Location>& chain = result[addresses[next++]];
        for (++i; i < lines.size() && lines[i].rfind("0x", 0) != 0; i += 2) {
            chain.push_back(Location{lines[i], i + 1 < lines.size() ? lines[i + 1] : ""});
        }
    }
    return result;
}

// Cuts at the last "/src/": "/a/src/b/src/play/X.cpp:12" becomes "src/play/X.cpp:12".
std::string repositoryRelative(const std::string& file) {
    const auto at = file.rfind("/src/");
    return at == std::string::npos ? file : file.substr(at + 1);
}

}  // namespace

std::uint64_t count() noexcept { return allocations; }

// Stacks already kept stay: a second trace adds to the first until takeTracedSites() empties the
// store.
void startTrace() noexcept {
    // The unwinder loads itself on the first backtrace; do that outside the trace.
    static const bool warmed = [] {
        std::array<void*, 4> frames{};
        backtrace(frames.data(), 4);
        return true;
    }();
    (void)warmed;
    tracing = true;
}

void stopTrace() noexcept { tracing = false; }

// Call it with the trace off, since the containers built here allocate through operator new and
// would add stacks of their own.
std::vector<Site> takeTracedSites() {
    std::vector<void*> addresses;
    for (std::size_t s = 0; s < stackCount; ++s) {
        for (int f = 0; f < stacks[s].depth; ++f) addresses.push_back(stacks[s].frames[static_cast<std::size_t>(f)]);
    }
    std::sort(addresses.begin(), addresses.end());
    // A repeated address would have its chain appended twice in symbolize().
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    const auto symbols = symbolize(addresses);

    std::map<std::string, std::uint64_t> counts;
    for (std::size_t s = 0; s < stackCount; ++s) {
        std::string place;
        std::string fallback;
        // Frames run from the innermost outwards, so the first src/ location found is the one
        // closest to the allocation.
        for (int f = 0; f < stacks[s].depth && place.empty(); ++f) {
            const auto found = symbols.find(stacks[s].frames[static_cast<std::size_t>(f)]);
            if (found == symbols.end()) continue;
            for (const Location& location : found->second) {
                if (location.file.find("/src/") != std::string::npos) {
                    place = repositoryRelative(location.file) + " " + location.function;
                    break;
                }
                if (fallback.empty() && location.function.find("bench::allocation") == std::string::npos &&
                    location.function.find("operator new") == std::string::npos) {
                    fallback = location.function;
                }
            }
        }
        // If nothing could be symbolized, the fallback is empty and all stacks fall under the bare
        // "(outside src) ".
        ++counts[place.empty() ? "(outside src) " + fallback : place];
    }
    stackCount = 0;
    std::vector<Site> sites;
    for (const auto& [place, n] : counts) sites.push_back(Site{place, n});
    std::sort(sites.begin(), sites.end(), [](const Site& a, const Site& b) { return a.count > b.count; });
    return sites;
}

}  // namespace bench::allocation

// The replaced global allocation functions.
void* operator new(std::size_t size) { return bench::allocation::allocate(size); }
void* operator new[](std::size_t size) { return bench::allocation::allocate(size); }
// allocate() reports failure by throwing; this form must return null instead.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::allocation::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::allocation::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return bench::allocation::allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return bench::allocation::allocateAligned(size, a); }
// free() takes memory from both malloc and aligned_alloc, so every form of delete can ignore size
// and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
