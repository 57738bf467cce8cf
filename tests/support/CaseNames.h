#pragma once
// Readable names for the cases of a parameterised test. GoogleTest takes only
// letters, digits and underscores in a name, and shows a case it cannot print
// as a dump of its bytes; a case described in words gets both from the words.

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace quorvan::testing {

// "comma inside quotes" -> "CommaInsideQuotes"; "4 at its room" -> "_4AtItsRoom".
inline std::string caseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
        wordStart = false;
    }
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) name.insert(0, "_");
    return name;
}

// The name generator for cases that describe themselves in a field `what`.
struct NameByWhat {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.what);
    }
};

}  // namespace quorvan::testing
