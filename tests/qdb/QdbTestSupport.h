#pragma once
// Helpers for the qdb tests: build a source held in a string, and reach the
// parts of the result by their meaning.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "build/Builder.h"
#include "image/DatabaseFiles.h"
#include "image/Image.h"
#include "image/ImageReader.h"
#include "image/ImageWriter.h"

namespace quorvan::qdb::testing {

// The image of a source that must build; the test fails with the messages
// otherwise.
inline Image buildOk(const std::string& source) {
    Diagnostics diagnostics("test.qdb");
    auto image = buildSource(source, diagnostics);
    std::string messages;
    for (const auto& message : diagnostics.messages()) messages += message + "\n";
    EXPECT_TRUE(image.has_value()) << messages;
    return image.value_or(Image{});
}

// The messages of a source that must not build.
inline std::vector<std::string> buildErrors(const std::string& source) {
    Diagnostics diagnostics("test.qdb");
    const auto image = buildSource(source, diagnostics);
    EXPECT_FALSE(image.has_value()) << "the source built";
    return diagnostics.messages();
}

// The code block of docs/authoring.md marked "<!-- guide-test: NAME -->".
inline std::string guideBlock(const std::string& name) {
    std::ifstream file(std::string(QUORVAN_SOURCE_DIR) + "/docs/authoring.md");
    const std::string marker = "<!-- guide-test: " + name + " -->";
    std::string block;
    bool marked = false;
    bool inside = false;
    for (std::string line; std::getline(file, line);) {
        if (line == marker) {
            marked = true;
        } else if (marked && line.rfind("```", 0) == 0) {
            if (inside) return block;
            inside = true;
        } else if (inside) {
            block += line + "\n";
        }
    }
    ADD_FAILURE() << "the guide has no block " << name;
    return "";
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// The smallest adventure: one room with its text.
inline const char* const ONE_ROOM = "room hall \"Hall\"\n  text \"A hall.\\n\"\n";

inline Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

}  // namespace quorvan::qdb::testing
