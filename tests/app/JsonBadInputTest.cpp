// Input the JSON display cannot take: each line gets one error message and
// is dropped, the game goes on exactly as without it, and the reader's hold
// on memory stays bounded whatever comes in.

#include <gtest/gtest.h>

#include "JsonRun.h"
#include "displays/JsonLines.h"

namespace quorvan::testing {
namespace {

struct BadCase {
    const char* name;
    std::string line;
    const char* error;  // a part of the error message
};

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class JsonBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonBadInput, IsAnsweredWithAnErrorAndDroppedWhereverItComes) {
    const DemoFolder folder;
    const std::vector<std::string> messages = {lineMessage("DEMO"), keyMessage("Space"), textMessage("tak"),
                                               lineMessage("e lamp"), R"({"type":"state"})"};
    const JsonRunResult plain = playJson(folder.path(), messages);
    // At the name prompt, at the space bar's, in a line being typed, at a
    // command prompt: one error each, and otherwise the same output.
    for (std::size_t at = 0; at < messages.size(); ++at) {
        SCOPED_TRACE("before message " + std::to_string(at + 1));
        std::vector<std::string> input = messages;
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), GetParam().line);
        const JsonRunResult run = playJson(folder.path(), input, 1000);
        ASSERT_EQ(run.lines.size(), plain.lines.size() + 1);
        const Json& error = run.messages[at + 1];
        ASSERT_EQ(error.at("type"), "error") << run.lines[at + 1];
        EXPECT_NE(error.at("message").get<std::string>().find(GetParam().error), std::string::npos) << error;
        std::vector<std::string> rest = run.lines;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at) + 1);
        EXPECT_EQ(rest, plain.lines);
        EXPECT_LE(run.heldInput, JsonLines::MAX_LINE + 16 * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, JsonBadInput,
    ::testing::Values(
        BadCase{"NotJson", "take lamp", "not JSON"},
        BadCase{"Empty", "", "not JSON"},
        BadCase{"CutShort", R"({"type":"line","text":"take)", "not JSON"},
        BadCase{"TwoObjects", R"({"type":"state"} {"type":"state"})", "not JSON"},
        BadCase{"AnArray", R"(["line","take lamp"])", "a JSON object"},
        BadCase{"AString", R"("take lamp")", "a JSON object"},
        BadCase{"NoType", R"({"text":"take lamp"})", "no \"type\""},
        BadCase{"TypeNotAString", R"({"type":1})", "no \"type\""},
        BadCase{"UnknownType", R"({"type":"look"})", "unknown message type \"look\""},
        BadCase{"LineWithoutText", R"({"type":"line"})", "\"text\" string"},
        BadCase{"TextNotAString", R"({"type":"text","text":42})", "\"text\" string"},
        BadCase{"UnknownKey", R"({"type":"key","key":"Hyper"})", "unknown key \"Hyper\""},
        BadCase{"KeyInLowerCase", R"({"type":"key","key":"enter"})", "unknown key"},
        BadCase{"KeyNotAString", R"({"type":"key","key":13})", "\"key\" string"},
        BadCase{"OutsideTheCodePage", R"({"type":"line","text":"take \u20ac"})", "U+20AC"},
        BadCase{"AnEmoji", R"({"type":"text","text":"\ud83d\ude00"})", "U+1F600"},
        BadCase{"AControlCharacter", R"({"type":"text","text":"a\tb"})", "U+0009"},
        BadCase{"EnterInAText", R"({"type":"text","text":"look\n"})", "U+000A"},
        BadCase{"EscapedNul", R"({"type":"line","text":"a\u0000b"})", "U+0000"},
        BadCase{"TheSymbolOfAControlByte", R"({"type":"text","text":"\u266a"})", "U+266A"},
        BadCase{"NulByte", std::string(R"({"type":"line","text":"a)") + '\0' + R"("})", "NUL byte (byte 25)"},
        BadCase{"NotUtf8", "{\"type\":\"line\",\"text\":\"caf\xE9\"}", "not UTF-8 (byte 27)"},
        BadCase{"OverlongUtf8", "{\"type\":\"line\",\"text\":\"\xC0\xAF\"}", "not UTF-8"},
        BadCase{"LoneSurrogate", R"({"type":"line","text":"\ud800"})", "not JSON"},
        BadCase{"NestedTooDeep", R"({"type":"state","more":)" + nested(16) + "}", "deeper than 16"},
        BadCase{"NestedFarTooDeep", nested(30000), "deeper than 16"},
        BadCase{"LongerThan64KiB",
                R"({"type":"line","text":")" + std::string(JsonLines::MAX_LINE, 'a') + R"("})", "longer than 65536"},
        BadCase{"SaveNotAString", R"({"type":"set-state","save":[]})", "\"save\" string"}),
    [](const auto& param) { return std::string(param.param.name); });

// Fields a message does not use, and nesting within the limit, are no fault.
TEST(JsonInput, FieldsAMessageDoesNotUseAreIgnored) {
    const DemoFolder folder;
    const JsonRunResult plain = playJson(folder.path(), {lineMessage("DEMO"), keyMessage("Space"), lineMessage("i")});
    const JsonRunResult extra = playJson(
        folder.path(), {R"({"text":"DEMO","type":"line","n":1})", R"({"type":"key","key":"Space","text":"x"})",
                        R"({"type":"line","text":"i","more":)" + nested(15) + "}\r"});
    EXPECT_EQ(extra.lines, plain.lines);
}

// Lines cut anywhere by the reads, a byte at a time included, are the same lines.
TEST(JsonInput, ReadsOfAnySizeGiveTheSameRun) {
    const DemoFolder folder;
    std::vector<std::string> input;
    for (const std::string& line : demoWalkthrough()) input.push_back(lineMessage(line));
    input.resize(12);
    const JsonRunResult whole = playJson(folder.path(), input);
    for (const std::size_t chunk : {1u, 7u, 64u}) EXPECT_EQ(playJson(folder.path(), input, chunk).lines, whole.lines);
}

// A line of any length, in reads of any size, is held only up to its limit.
TEST(JsonInput, ALineFarPastTheLimitIsDroppedInBoundedMemory) {
    const DemoFolder folder;
    const std::string huge(8 * 1024 * 1024, 'x');
    const JsonRunResult run = playJson(folder.path(), {huge, lineMessage("DEMO"), huge + "\r"}, 65536);
    ASSERT_EQ(run.ofType("error").size(), 2u);
    EXPECT_EQ(run.ofType("update").size(), 2u);
    EXPECT_LE(run.heldInput, JsonLines::MAX_LINE + 16 * 1024);
    // Exactly the limit is still a line.
    const std::string atLimit = R"({"type":"line","text":")" + std::string(JsonLines::MAX_LINE - 25, 'a') + R"("})";
    ASSERT_EQ(atLimit.size(), JsonLines::MAX_LINE);
    EXPECT_EQ(playJson(folder.path(), {atLimit}).ofType("error").size(), 0u);
}

}  // namespace
}  // namespace quorvan::testing
