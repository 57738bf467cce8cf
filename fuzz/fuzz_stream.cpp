// The plain stream: the real App through StreamTerminal, as a walkthrough
// runs it, on the standard adventure. Input: a flag byte (bit 0: the name and
// the space bar come first, as in every walkthrough), then the input bytes.
// The rule: the run ends by a ProgramEnd and the transcript is valid UTF-8.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "app/App.h"
#include "displays/StreamTerminal.h"

using namespace quorvan;
using namespace quorvan::fuzzing;

namespace {

int memoryFile(const char* name) {
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) violation("memfd_create failed");
    return fd;
}

void replaceContent(int fd, std::string_view bytes) {
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) violation("cannot reset a memory file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) violation("cannot write a memory file");
        done += static_cast<std::size_t>(n);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) violation("cannot rewind a memory file");
}

std::string content(int fd) {
    std::string bytes;
    if (lseek(fd, 0, SEEK_SET) != 0) violation("cannot rewind a memory file");
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// Offset of the first byte that breaks UTF-8, or npos.
std::size_t invalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t lead = byteAt(text, i);
        std::size_t length = 1;
        std::uint32_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07u;
        else if (lead >= 0xE0) length = 3, code = lead & 0x0Fu;
        else if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1Fu;
        else if (lead >= 0x80) return i;
        if (i + length > text.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            const std::uint8_t next = byteAt(text, i + k);
            if ((next & 0xC0) != 0x80) return i;
            code = code << 6 | (next & 0x3Fu);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool written = (standardFixture().writeTo(scratchDirectory(), "GAME"), true);
    (void)written;
    static const int input = memoryFile("keys");
    static const int output = memoryFile("transcript");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool named = !bytes.empty() && (byteAt(bytes, 0) & 1) != 0;
    clearScratch({"GAME.DAT", "GAME.REF"});

    std::string keys = named ? "GAME\n \n" : "";
    keys += bytes.empty() ? std::string_view() : bytes.substr(1);
    // "/" would let a save name leave the scratch directory.
    for (char& c : keys) {
        if (c == '/') c = '_';
    }
    replaceContent(input, keys);
    replaceContent(output, "");
    std::optional<ProgramEnd::Reason> end;
    try {
        StreamTerminal terminal(input, output);
        App app(terminal, scratchDirectory(), &terminal);
        app.run();
        end = app.endReason();
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    if (!end) violation("the run ended without a ProgramEnd");
    const std::string transcript = content(output);
    const std::size_t bad = invalidUtf8(transcript);
    if (bad != std::string_view::npos) violation("the transcript is not UTF-8 at byte", static_cast<long>(bad));
    return 0;
}
