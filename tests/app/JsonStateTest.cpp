// state and set-state: the game taken at a command prompt and put back at
// another, later or in another run, goes on as a fresh run from that prompt
// would; a state the restore refuses changes nothing.

#include <gtest/gtest.h>

#include "JsonRun.h"

namespace quorvan::testing {
namespace {

const std::string STATE = R"({"type":"state"})";

std::string setState(const std::string& save) { return Json{{"type", "set-state"}, {"save", save}}.dump(); }

std::vector<std::string> lines(const std::vector<std::string>& walkthrough, std::size_t from, std::size_t to) {
    std::vector<std::string> messages;
    for (std::size_t i = from; i < to && i < walkthrough.size(); ++i) messages.push_back(lineMessage(walkthrough[i]));
    return messages;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string onlyState(const JsonRunResult& run) {
    const std::vector<Json> states = run.ofType("state");
    EXPECT_EQ(states.size(), 1u);
    return states.empty() ? std::string() : states.front().at("save").get<std::string>();
}

// What a program sees of a continuation whatever was on the screen before:
// the text, the status line and what is awaited, update by update, then how
// it ended.
std::vector<std::string> seen(const std::vector<Json>& messages) {
    std::vector<std::string> views;
    for (const Json& m : messages) {
        views.push_back(m.at("type").get<std::string>() + " | " + m.value("text", "") + " | " +
                        (m.contains("rows") ? statusRow(m) : "") + " | " + m.value("wait", m.value("reason", "")) +
                        " | " + m.value("save", ""));
    }
    return views;
}

std::vector<Json> after(const JsonRunResult& run, std::size_t count) {
    return {run.messages.begin() + static_cast<std::ptrdiff_t>(std::min(count, run.messages.size())),
            run.messages.end()};
}

TEST(JsonState, TwoContinuationsFromATakenStateGoAsFreshRunsFromItsPrompt) {
    const DemoFolder folder;
    const std::vector<std::string> walk = demoWalkthrough();
    const std::size_t prompt = walk.size() / 2;  // where the state is taken
    const std::size_t later = walk.size() - 2;   // where it is put back, the game far on
    ASSERT_GT(walk.size(), 20u);
    const std::vector<std::string> toPrompt = lines(walk, 0, prompt);

    const JsonRunResult taken = playJson(folder.path(), toPrompt + std::vector<std::string>{STATE});
    const std::string save = onlyState(taken);
    ASSERT_NE(save.find("\r\n"), std::string::npos);

    // A save does not hold which room was described last: each continuation
    // begins with L, which describes the room in full whatever it was.
    const std::vector<std::string> first = std::vector<std::string>{lineMessage("l")} + lines(walk, prompt, prompt + 8);
    const std::vector<std::string> second =
        std::vector<std::string>{lineMessage("l"), lineMessage("i")} + lines(walk, prompt, walk.size());

    const JsonRunResult branched = playJson(
        folder.path(),
        lines(walk, 0, later) + std::vector<std::string>{setState(save), STATE} + first +
            std::vector<std::string>{STATE, setState(save)} + second);
    ASSERT_EQ(branched.ofType("error").size(), 0u) << branched.ofType("error").front();

    const JsonRunResult freshFirst = playJson(folder.path(), toPrompt + first + std::vector<std::string>{STATE});
    const JsonRunResult freshSecond = playJson(folder.path(), toPrompt + second);
    // One update for each message before the prompt, and the first one.
    const std::size_t atPrompt = prompt + 1;

    // set-state answers with an update: the status line of the state's prompt.
    const std::size_t setAt = later + 1;
    ASSERT_GT(branched.messages.size(), setAt + 2);
    EXPECT_EQ(branched.messages[setAt].at("type"), "update");
    EXPECT_EQ(statusRow(branched.messages[setAt]), statusRow(freshFirst.messages[atPrompt - 1]));
    EXPECT_EQ(branched.messages[setAt].at("text"), "");
    EXPECT_EQ(branched.messages[setAt + 1].at("save"), save);

    const std::size_t firstFrom = setAt + 2;
    const std::size_t firstCount = first.size() + 1;  // its updates and the state after them
    const std::vector<Json> firstSeen(branched.messages.begin() + static_cast<std::ptrdiff_t>(firstFrom),
                                      branched.messages.begin() + static_cast<std::ptrdiff_t>(firstFrom + firstCount));
    const std::vector<Json> freshFirstSeen(
        freshFirst.messages.begin() + static_cast<std::ptrdiff_t>(atPrompt),
        freshFirst.messages.begin() + static_cast<std::ptrdiff_t>(std::min(atPrompt + firstCount, freshFirst.messages.size())));
    EXPECT_EQ(seen(firstSeen), seen(freshFirstSeen));

    const std::size_t secondFrom = firstFrom + firstCount + 1;  // past set-state's update
    EXPECT_EQ(seen(after(branched, secondFrom)), seen(after(freshSecond, atPrompt)));
    EXPECT_EQ(branched.end().at("reason"), "game over");
    EXPECT_EQ(statusRow(branched.end()), statusRow(freshSecond.end()));
}

// A state changed as a damaged save file is.
struct RefusedCase {
    const char* name;
    std::string (*damage)(const std::string& save);
    const char* error;
};

std::vector<std::string> saveLines(const std::string& save) {
    std::vector<std::string> result;
    for (std::size_t at = 0; at < save.size();) {
        const std::size_t end = save.find("\r\n", at);
        result.push_back(save.substr(at, end - at));
        at = end == std::string::npos ? save.size() : end + 2;
    }
    return result;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string save;
    for (const std::string& line : lines) save += line + "\r\n";
    return save;
}

std::string withLine(const std::string& save, std::ptrdiff_t index, const std::string& line) {
    std::vector<std::string> all = saveLines(save);
    all[static_cast<std::size_t>(index < 0 ? static_cast<std::ptrdiff_t>(all.size()) + index : index)] = line;
    return joined(all);
}

class JsonRefusedState : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(JsonRefusedState, IsAnsweredWithTheFailureAndChangesNothing) {
    const DemoFolder folder;
    const std::vector<std::string> start = {lineMessage("DEMO"), keyMessage("Space")};
    const std::vector<std::string> tail = {lineMessage("n"), STATE};
    const JsonRunResult plain = playJson(folder.path(), start + tail);
    const std::string save = plain.ofType("state").at(0).at("save");

    // The state after a few commands, damaged, is refused at the first prompt.
    const JsonRunResult refused =
        playJson(folder.path(), start + std::vector<std::string>{setState(GetParam().damage(save))} + tail);
    const std::vector<Json> errors = refused.ofType("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].at("message").get<std::string>().find(GetParam().error), std::string::npos)
        << errors[0].at("message");
    std::vector<std::string> rest = refused.lines;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(start.size()) + 1);
    EXPECT_EQ(rest, plain.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, JsonRefusedState,
    ::testing::Values(
        RefusedCase{"CutShort", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "error 62"},
        RefusedCase{"NumberOverflows",
                    [](const std::string& s) { return withLine(s, 1, "40000"); }, "error 6 "},
        RefusedCase{"LocationOutOfRange",
                    [](const std::string& s) { return withLine(s, -2, "256"); }, "error 5 "},
        RefusedCase{"EndMarkMoved",
                    [](const std::string& s) { return withLine(s, -1, "1"); }, "error 5 "},
        RefusedCase{"RoomTheAdventureLacks",
                    [](const std::string& s) {
                        std::string first = saveLines(s)[0];
                        std::size_t comma = 0;
                        for (int i = 0; i < 3; ++i) comma = first.find(',', comma) + 1;
                        first.replace(comma, first.find(',', comma) - comma, "250");
                        return withLine(s, 0, first);
                    },
                    "error 5 "},
        RefusedCase{"ACharacterNoByteIs", [](const std::string& s) { return s + "\xE2\x82\xAC"; }, "U+20AC"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(JsonState, IsTakenAndSetOnlyAtTheCommandPrompt) {
    const DemoFolder folder;
    const std::vector<std::string> start = {lineMessage("DEMO"), keyMessage("Space")};
    const std::string save = onlyState(playJson(folder.path(), start + std::vector<std::string>{STATE}));
    const JsonRunResult plain = playJson(folder.path(), start);
    // At the name prompt, at the space bar's and at a "Save file" prompt.
    const JsonRunResult elsewhere = playJson(
        folder.path(), {STATE, setState(save), lineMessage("DEMO"), STATE, setState(save), keyMessage("Space")});
    EXPECT_EQ(elsewhere.ofType("error").size(), 4u);
    EXPECT_EQ(elsewhere.ofType("update").size(), plain.ofType("update").size());
    const JsonRunResult saving = playJson(folder.path(), start + std::vector<std::string>{lineMessage("save"), STATE});
    EXPECT_EQ(saving.messages.at(saving.messages.size() - 2).at("type"), "error");
    EXPECT_EQ(saving.ofType("update").back().at("wait"), "line");
}

}  // namespace
}  // namespace quorvan::testing
