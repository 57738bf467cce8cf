#pragma once
// A small world for running token programs: objects and rooms filled straight
// into the World's tables, messages in a text file of its own, a Console on a
// MemoryTerminal, and a ProgramRunner whose save files go to a fresh
// temporary directory.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "displays/MemoryTerminal.h"
#include "database/World.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"
#include "support/TokenPrograms.h"

namespace quorvan::testing {

struct TestObject {
    std::uint8_t location = 0;
    std::uint8_t home = 0;
    std::uint8_t weight = 0;
};

// The temporary directory of one test, removed with everything in it.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct TestbedSetup {
    std::vector<TestObject> objects = {{1, 1, 10}, {2, 2, 20}, {CARRIED, 3, 5}, {0, 4, 7}};
    int rooms = 5;
    std::vector<std::string> messages;
    std::uint8_t currentRoom = 1;
};

class TokenTestbed {
public:
    explicit TokenTestbed(const TestbedSetup& setup = {});

    // Damages object n's entry: byte `at` (0-based) replaced, or the entry cut.
    void setObjectByte(int n, std::size_t at, std::uint8_t value);
    void shortenObject(int n, std::size_t length);

    // Programs by name (support/TokenPrograms.h) or as bytes.
    void run(std::initializer_list<ProgramPart> parts) { runner.run(program(parts)); }
    void run(const Bytes& bytes) { runner.run(bytes); }
    // The failure number a run ends with, or nullopt when it ends normally.
    std::optional<int> failureOf(const Bytes& bytes);
    std::optional<int> failureOf(std::initializer_list<ProgramPart> parts) { return failureOf(program(parts)); }

    // Row r of the screen with its trailing blanks removed.
    std::string row(int r) const;
    // Rows 1..24 joined by "|", trailing blank rows left out.
    std::string text() const;

    TemporaryDirectory directory;
    World world;
    MemoryTerminal terminal{80};
    Console console{terminal};
    ParsedCommand command;
    ProgramRunner runner;
};

}  // namespace quorvan::testing
