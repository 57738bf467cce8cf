// The editor files name every token of the action language, so that a token
// added to the table or renamed is highlighted as a token.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tokens/TokenTable.h"

namespace quorvan::qdb::testing {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(std::string(QUORVAN_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The word stands in text with no letter, digit or hyphen on either side.
bool namesWord(const std::string& text, std::string_view word) {
    const auto partOfWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at > 0 && partOfWord(text[at - 1]);
        const bool after = at + word.size() < text.size() && partOfWord(text[at + word.size()]);
        if (!before && !after) return true;
    }
    return false;
}

TEST(EditorFiles, NameEveryToken) {
    for (const char* path : {"editors/vim/syntax/qdb.vim", "editors/vscode/syntaxes/qdb.tmLanguage.json"}) {
        const std::string text = fileText(path);
        for (const TokenInfo& token : TOKENS) EXPECT_TRUE(namesWord(text, token.name)) << path << ": " << token.name;
    }
}

}  // namespace
}  // namespace quorvan::qdb::testing
