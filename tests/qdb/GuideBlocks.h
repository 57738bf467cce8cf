#pragma once
// The code blocks of docs/authoring.md marked "<!-- guide-test: NAME -->",
// which the tests run or compare with real output.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace quorvan::qdb::testing {

inline std::string blockOfGuide(const std::string& name) {
    std::ifstream file(std::string(QUORVAN_SOURCE_DIR) + "/docs/authoring.md");
    const std::string marker = "<!-- guide-test: " + name + " -->";
    std::string block;
    bool marked = false;
    bool inside = false;
    for (std::string line; std::getline(file, line);) {
        if (line == marker) marked = true;
        else if (marked && line.rfind("```", 0) == 0) {
            if (inside) return block;
            inside = true;
        } else if (inside) block += line + "\n";
    }
    ADD_FAILURE() << "the guide has no block " << name;
    return "";
}

}  // namespace quorvan::qdb::testing
