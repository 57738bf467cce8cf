#pragma once
// Builds small adventure databases (NAME.DAT and NAME.REF) for tests, straight
// from the byte layout, so that tests do not depend on the authoring tool and
// can make malformed files where a fault needs one.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvan::testing {

struct FixtureObject {
    std::uint8_t location = 0;
    std::uint8_t home = 0;
    std::uint8_t weight = 0;
    std::uint8_t points = 0;
    std::string name;  // padded with blanks to 28 bytes
    std::string text;  // "" gives pointer 0 (no text)
};

struct FixtureRoom {
    std::array<std::uint8_t, 6> exits{};  // N S E W U D
    std::string name;                     // padded with blanks to 26 bytes
    std::string text;                     // "" gives pointer 0 (no text)
};

struct DatabaseFixture {
    std::string introduction = "\"Welcome.\xFF\"\r\n";  // the raw bytes of section 1
    std::vector<std::string> verbs;  // word n is element n - 1 (upper case); "" leaves a slot empty
    std::vector<std::string> nouns;
    std::map<int, int> verbSynonyms;  // verb word -> the verb number it stands for
    std::map<int, int> nounObjects;   // noun word -> object number
    std::vector<FixtureObject> objects;
    std::uint8_t startRoom = 1;
    std::vector<FixtureRoom> rooms;
    std::vector<std::string> autoActions;  // token programs, each with its final zero byte
    std::vector<std::string> messages;
    int nounsPerVerb = 10;
    std::map<std::pair<int, int>, std::string> programs;  // (verb, noun) -> program bytes

    // Header values written in place of the counted ones (for mismatch tests).
    std::optional<int> objectEndOverride;
    std::optional<int> roomEndOverride;
    std::optional<int> autoActionEndOverride;
    std::optional<int> messageCountOverride;
    std::optional<int> actionEntryCountOverride;

    struct Files {
        std::string dat;
        std::string ref;
    };
    Files build() const;
    // Writes DIR/NAME.DAT and DIR/NAME.REF.
    void writeTo(const std::filesystem::path& dir, const std::string& name) const;
};

// The TextPointer and records for a text placed at record first.
int textPointer(int firstRecord, std::size_t textLength);

}  // namespace quorvan::testing
