// The JSON display's input side: the real App through JsonTerminal on the
// standard adventure, with any bytes as its input lines. Input: a flag byte
// (bit 0: the name and the space bar come first; bit 1: a line starting
// with '@' becomes a set-state of a real save with the rest of the line
// written over it, at the offset its first byte gives; bit 2: the last line
// is repeated past the line limit; bit 3: 40 columns), a byte for the size
// of each read (that plus one), then the lines.
// The rules: the run ends by its end message; every output line is a JSON
// object of a known type; updates are numbered from 1 and carry 25 rows of
// the screen's width, a cursor on the screen and a known wait; a state holds
// only bytes; the reader holds no more than one line's limit.

#include <sys/mman.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "app/JsonPlay.h"
#include "displays/JsonTerminal.h"
#include "tokens/SaveFile.h"

using namespace quorvan;
using namespace quorvan::fuzzing;
using Json = nlohmann::json;

namespace {

int memoryFile(const char* name) {
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) violation("memfd_create failed");
    return fd;
}

std::string content(int fd) {
    std::string bytes;
    char buffer[8192];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return bytes;
}

class BytesInput : public StreamInput {
public:
    BytesInput(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk) {}
    std::size_t read(std::span<char> buffer, bool wait) override {
        if (bytes_.empty()) {
            if (wait) throw ProgramEnd(ProgramEnd::Reason::END_OF_INPUT);
            return 0;
        }
        const std::size_t n = std::min({buffer.size(), chunk_, bytes_.size()});
        std::copy_n(bytes_.data(), n, buffer.data());
        bytes_.remove_prefix(n);
        return n;
    }

private:
    std::string_view bytes_;
    std::size_t chunk_;
};

// Save and file names stay inside the scratch directory: a "/" typed is a "_".
class ScratchJsonTerminal : public JsonTerminal {
public:
    using JsonTerminal::JsonTerminal;
    std::optional<Key> readKey(bool wait) override { return inScratch(JsonTerminal::readKey(wait)); }
    std::optional<Key> readSingleKey(bool wait) override { return inScratch(JsonTerminal::readSingleKey(wait)); }

private:
    static std::optional<Key> inScratch(std::optional<Key> key) {
        if (key && key->code == '/') return Key::character('_');
        return key;
    }
};

const std::string& realSave() {
    static const std::string save = [] {
        LoadedWorld loaded(standardFixture(), "SAVED");
        return saveFileText(captureSavedGame(loaded.world()));
    }();
    return save;
}

// A set-state of the real save with part of it written over.
std::string damagedSetState(std::string_view line) {
    std::string save = realSave();
    if (line.size() > 1) {
        const std::size_t at = static_cast<std::uint8_t>(line[1]) * save.size() / 256;
        const std::string_view patch = line.substr(2);
        save.replace(at, std::min(patch.size(), save.size() - at), patch);
    }
    Json message = {{"type", "set-state"}, {"save", ""}};
    std::string& text = message["save"].get_ref<std::string&>();
    for (const char c : save) {  // each byte as the character of its number
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return message.dump();
}

std::string inputLines(std::uint8_t flags, std::string_view rest) {
    std::string input = (flags & 1) != 0 ? "{\"type\":\"line\",\"text\":\"GAME\"}\n{\"type\":\"key\",\"key\":\"Space\"}\n" : "";
    std::string last;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        last = (flags & 2) != 0 && !line.empty() && line[0] == '@' ? damagedSetState(line) : std::string(line);
        input += last;
        input += '\n';
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if ((flags & 4) != 0 && !last.empty()) {
        std::string longLine;
        while (longLine.size() <= JsonLines::MAX_LINE) longLine += last;
        input += longLine + "\n";
    }
    return input;
}

std::size_t codePoints(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    }));
}

void checkScreen(const Json& message, long expectedNumber) {
    if (message.at("n") != expectedNumber) violation("an update out of order, expected", expectedNumber);
    const int width = message.at("width");
    if (width != 80 && width != 40) violation("a width of", width);
    const Json& rows = message.at("rows");
    if (!rows.is_array() || rows.size() != 25) violation("an update without 25 rows");
    for (const Json& row : rows) {
        if (codePoints(row.get<std::string>()) != static_cast<std::size_t>(width)) violation("a row not of the width");
    }
    const Json& cursor = message.at("cursor");
    const int r = cursor.at(0), c = cursor.at(1);
    if (r < 1 || r > 25 || c < 1 || c > width + 1 || !cursor.at(2).is_boolean()) violation("a cursor off the screen");
    if (!message.at("text").is_string() || message.at("bells") < 0) violation("an update without text or bells");
}

void checkOutput(const std::string& output) {
    long updates = 0;
    bool ended = false;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t lineFeed = output.find('\n', at);
        if (lineFeed == std::string::npos) violation("the output ends inside a line");
        if (ended) violation("output after the end message");
        const Json message = Json::parse(output.substr(at, lineFeed - at), nullptr, false);
        at = lineFeed + 1;
        if (!message.is_object()) violation("an output line that is no JSON object");
        const std::string type = message.at("type");
        if (type == "update") {
            checkScreen(message, ++updates);
            const std::string wait = message.at("wait");
            if (wait != "line" && wait != "key") violation("an unknown wait");
        } else if (type == "end") {
            checkScreen(message, ++updates);
            if (message.at("status") != 0 || !message.at("reason").is_string()) violation("a bad end");
            ended = true;
        } else if (type == "error") {
            if (message.at("message").get<std::string>().empty()) violation("an error without its message");
        } else if (type == "state") {
            for (const char c : message.at("save").get<std::string>()) {
                if (static_cast<std::uint8_t>(c) >= 0xC4) violation("a state holding more than bytes");
            }
        } else {
            violation("an output line of unknown type");
        }
    }
    if (!ended) violation("the run ended without its end message");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool written = (standardFixture().writeTo(scratchDirectory(), "GAME"), true);
    (void)written;
    static const int output = memoryFile("json");
    if (size < 2) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    clearScratch({"GAME.DAT", "GAME.REF"});
    const std::string input = inputLines(byteAt(bytes, 0), bytes.substr(2));
    if (ftruncate(output, 0) != 0 || lseek(output, 0, SEEK_SET) != 0) violation("cannot empty the output");
    std::size_t held = 0;
    try {
        const int columns = (byteAt(bytes, 0) & 8) != 0 ? 40 : 80;
        ScratchJsonTerminal terminal(std::make_unique<BytesInput>(input, byteAt(bytes, 1) + 1u), output, columns);
        playThroughJson(terminal, scratchDirectory());
        held = terminal.heldInput();
    } catch (const std::exception& unexpected) {
        violation(unexpected.what());
    }
    if (held > JsonLines::MAX_LINE + 8192) violation("the reader holds more than a line's limit:", static_cast<long>(held));
    checkOutput(content(output));
    return 0;
}
