// The command line: --transcript takes the next argument, or what follows
// its "=", as the file; without one it is there with an empty name, for the
// program to refuse.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Arguments.h"
#include "support/CaseNames.h"

namespace quorvan::testing {
namespace {

struct ArgumentsCase {
    std::string what;
    std::vector<const char*> arguments;
    std::optional<std::string> transcript;
    bool plain;
};

class TranscriptArgument : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(TranscriptArgument, NamesTheFile) {
    const Arguments parsed = Arguments::parse(GetParam().arguments);
    EXPECT_EQ(parsed.transcript, GetParam().transcript);
    EXPECT_EQ(parsed.plain, GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, TranscriptArgument,
    ::testing::Values(ArgumentsCase{"none", {"--plain"}, std::nullopt, true},
                      ArgumentsCase{"the next argument", {"--transcript", "play.txt", "--plain"}, "play.txt", true},
                      ArgumentsCase{"after an equals sign", {"--transcript=logs/a b.txt"}, "logs/a b.txt", false},
                      ArgumentsCase{"the next argument whatever it is", {"--transcript", "--plain"}, "--plain", false},
                      ArgumentsCase{"missing at the end", {"--plain", "--transcript"}, "", true},
                      ArgumentsCase{"empty after the equals sign", {"--transcript="}, "", false},
                      ArgumentsCase{"a longer word is no option", {"--transcripts", "x"}, std::nullopt, false}),
    NameByWhat{});

}  // namespace
}  // namespace quorvan::testing
