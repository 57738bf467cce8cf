#pragma once
// Writing pieces of the source language: strings with their escapes, texts
// split into source lines, and names made from display names.

#include <set>
#include <string>
#include <vector>

#include "support/Bytes.h"

namespace quorvan::qdb {

// A string in double quotes; bytes that are not plain printable characters
// as \n (byte 13), \t, \" , \\ or \xHH.
std::string quotedString(const Bytes& bytes);

// The strings of a text, one per source line: each line end (byte 13) ends a
// string, and long runs are cut between words (the build joins them again).
std::vector<std::string> textLines(const Bytes& text);

// Hands out names that start with a letter, hold only a-z, 0-9 and "-", and
// are unique among those it has given.
class NameMaker {
public:
    explicit NameMaker(std::set<std::string> reserved = {}) : taken_(std::move(reserved)) {}
    std::string make(const Bytes& from, const std::string& fallback);

private:
    std::set<std::string> taken_;
};

}  // namespace quorvan::qdb
