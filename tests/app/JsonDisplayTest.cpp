// The JSON display played whole: the same keys give, wait by wait, the
// screens of the memory terminal and the text of the plain stream; keys by
// name act as the keys they name; every way of ending is told.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "JsonRun.h"

namespace quorvan::testing {
namespace {

// Each message beside the keys the memory terminal is given for it.
struct Step {
    // One input line for the JSON display, without its line feed; playJson adds that.
    std::string message;
    // The batch that playStepped hands over at a single wait, so one message and one batch must
    // move the game equally far.
    std::vector<Key> keys;
};

// Both runs, compared wait by wait: rows, cursor, bells and what is awaited.
JsonRunResult expectSameAsMemoryTerminal(const std::vector<Step>& steps) {
    std::vector<std::string> input;
    // One batch for each message, in the same order, so that wait number i is answered by the same
    // step in both runs.
    std::deque<std::vector<Key>> batches;
    for (const Step& step : steps) {
        input.push_back(step.message);
        batches.push_back(step.keys);
    }
    const DemoFolder folder;
    JsonRunResult json = playJson(folder.path(), input);
    const std::vector<Shown> shown = playStepped(folder.path(), batches);
    const std::vector<Json> updates = json.ofType("update");
    // playStepped adds the final screen after the last wait, while the JSON run reports that
    // screen in its end message. Three updates therefore go with four entries in shown.
    EXPECT_EQ(updates.size() + 1, shown.size());
    // The size check above does not stop the test, so the shorter length keeps both indexes in
    // range when the runs differ.
    for (std::size_t i = 0; i < std::min(updates.size(), shown.size()); ++i) {
        SCOPED_TRACE("update " + std::to_string(i + 1));
        // Updates are numbered from 1, the loop from 0.
        EXPECT_EQ(updates[i].at("n"), i + 1);
        EXPECT_EQ(updates[i].at("rows"), rowsOf(shown[i].screen));
        EXPECT_EQ(updates[i].at("cursor"), cursorOf(shown[i].screen));
        // Both sides count the bells since the wait before, not since the start of the run.
        EXPECT_EQ(updates[i].at("bells"), shown[i].bells);
        EXPECT_EQ(updates[i].at("wait"), shown[i].wait);
        EXPECT_EQ(updates[i].at("width"), shown[i].screen.width);
    }
    // The entry left over from the loop is compared here. shown is never empty, since playStepped
    // appends this entry even to a run without waits.
    EXPECT_EQ(json.end().at("rows"), rowsOf(shown.back().screen));
    EXPECT_EQ(json.end().at("cursor"), cursorOf(shown.back().screen));
    return json;
}

TEST(JsonDisplay, TheDemoToItsEndShowsWhatTheMemoryTerminalShowsAndWritesThePlainStreamsText) {
    const std::vector<std::string> walkthrough = demoWalkthrough();
    std::vector<Step> steps;
    std::string bytes;
    for (const std::string& line : walkthrough) {
        // The walkthrough is sent as whole lines, also where the game waits for a single key; the
        // comparison shows that both displays treat them alike.
        steps.push_back({lineMessage(line), lineKeys(line)});
        // The stream terminal reads plain bytes, so its lines end with a line feed where lineKeys
        // ends them with the Enter key.
        bytes += line + "\n";
    }
    const JsonRunResult json = expectSameAsMemoryTerminal(steps);
    EXPECT_EQ(json.ofType("error").size(), 0u);
    EXPECT_EQ(json.end().at("reason"), "game over");
    EXPECT_EQ(json.end().at("status"), 0);

    std::string text;
    // The text is joined over all messages, the end message included, so what is printed after the
    // last wait counts too. A message without a "text" field makes at() throw and fails the test.
    for (const Json& message : json.messages) text += message.at("text").get<std::string>();
    // The temporary folder object lives until the whole expression is done, so its path can be
    // used throughout the call. A folder of its own keeps this run apart from the files of the one
    // above.
    EXPECT_EQ(text, plainTranscript(DemoFolder().path(), bytes));
}

TEST(JsonDisplay, WithATranscriptTheFileHoldsTheTextTheMessagesCarry) {
    const DemoFolder folder;
    std::vector<std::string> input;
    for (const std::string& line : demoWalkthrough()) input.push_back(lineMessage(line));
    // Ten lines are enough here, and the run ends when they are used up. The walkthrough must have
    // at least ten: resize would fill up with empty strings, which the display answers with
    // errors.
    input.resize(10);
    // The chunk size is written out only because the transcript is the parameter after it.
    const JsonRunResult json = playJson(folder.path(), input, 4096, folder.path() / "carrow.txt");
    std::string text;
    for (const Json& message : json.messages) text += message.at("text").get<std::string>();
    // playJson has let go of the transcript before it returns, so the file can be read back here.
    // Binary mode keeps the comparison byte for byte.
    std::ifstream file(folder.path() / "carrow.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), text);
    EXPECT_EQ(json.end().at("status"), 0);
}

TEST(JsonDisplay, KeysByNameActAsTheKeysTheyName) {
    using namespace keys;
    // For messages that stand for exactly one key.
    const auto key = [](const char* name, Key k) { return Step{keyMessage(name), {k}}; };
    // lineKeys adds Enter at the end, which a text message does not send, so the last key is taken
    // off: "m" gives m and Enter, and m stays. This holds for ASCII only, since lineKeys makes one
    // key of each byte; é is two bytes in UTF-8 but the single key 130, so its step is written out
    // below.
    const auto text = [](const char* typed) {
        std::vector<Key> k = lineKeys(typed);
        k.pop_back();
        return Step{textMessage(typed), k};
    };
    // Written out once, with the keys the memory terminal gets; then the same
    // run by the names of the browser tests' key scripts must write the same.
    std::vector<Step> steps = {
        {lineMessage("DEMO"), lineKeys("DEMO")},
        key("Space", Key::character(' ')),
        text("take lamp"),
        key("Home", Key::extended(SCAN_HOME)),
        text("m"),
        key("End", Key::extended(SCAN_END)),
        key("Left", Key::extended(SCAN_LEFT)),
        text("X"),
        key("Right", Key::extended(SCAN_RIGHT)),
        key("Right", Key::extended(SCAN_RIGHT)),
        key("CtrlLeft", Key::extended(SCAN_CTRL_LEFT)),
        key("CtrlLeft", Key::extended(SCAN_CTRL_LEFT)),
        key("CtrlRight", Key::extended(SCAN_CTRL_RIGHT)),
        key("CtrlEnd", Key::extended(SCAN_CTRL_END)),
        key("Home", Key::extended(SCAN_HOME)),
        key("Ins", Key::extended(SCAN_INSERT)),
        text("ab"),
        key("Del", Key::extended(SCAN_DELETE)),
        key("Backspace", Key::character(BACKSPACE)),
        key("Tab", Key::character(TAB)),
        key("Up", Key::extended(SCAN_UP)),
        key("Down", Key::extended(SCAN_DOWN)),
        key("F1", Key::extended(SCAN_F1)),
        key("F10", Key::extended(SCAN_F10)),
        key("F12", Key::extended(SCAN_F12)),
        key("AltQ", Key::extended(16)),
        key("AltM", Key::extended(50)),
        key("Alt0", Key::extended(129)),
        key("Esc", Key::character(ESC)),
        // Code page 437 has é, as byte 130.
        {textMessage("\xC3\xA9t\xC3\xA9"), {Key::character(130), Key::character('t'), Key::character(130)}},
        key("Enter", Key::character(ENTER)),
        key("CtrlC", Key::character(CTRL_C)),
        key("Space", Key::character(' ')),
    };
    // This run is checked against the memory terminal and then serves as the yardstick for the
    // second set of names.
    const JsonRunResult byIssueNames = expectSameAsMemoryTerminal(steps);
    EXPECT_EQ(byIssueNames.ofType("error").size(), 0u);
    // The break comes from CtrlC; the Space after it is the closing key.
    EXPECT_EQ(byIssueNames.end().at("reason"), "break");

    // From the names used above to the second set. Names missing here, such as Home, Tab or F10,
    // are sent unchanged in both runs.
    const std::map<std::string, std::string> browserNames = {
        {"Esc", "Escape"}, {"Del", "Delete"}, {"Ins", "Insert"}, {"Left", "ArrowLeft"}, {"Right", "ArrowRight"},
        {"Up", "ArrowUp"}, {"Down", "ArrowDown"}, {"CtrlLeft", "Control+ArrowLeft"},
        {"CtrlRight", "Control+ArrowRight"}, {"CtrlEnd", "Control+End"}, {"CtrlC", "Control+KeyC"},
        {"AltQ", "Alt+KeyQ"}, {"AltM", "Alt+KeyM"}, {"Alt0", "Alt+Digit0"}};
    std::vector<std::string> renamed;
    for (const Step& step : steps) {
        const Json message = Json::parse(step.message);
        // Line and text messages have no "key" field and at() would throw on them, so they take
        // the same way as a name that is not in the map.
        const auto found = message.contains("key") ? browserNames.find(message.at("key")) : browserNames.end();
        renamed.push_back(found == browserNames.end() ? step.message : keyMessage(found->second));
    }
    // Whole output lines are compared, so numbering, text and screens must agree as well as the
    // keys' effect.
    EXPECT_EQ(playJson(DemoFolder().path(), renamed).lines, byIssueNames.lines);
}

struct EndCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    // Complete messages, made by the helpers of JsonRun.h, up to the point where the run ends.
    std::vector<std::string> input;
    const char* reason;
};

class JsonEnd : public ::testing::TestWithParam<EndCase> {};

// The exit status is 0 for each of these endings, the fatal report included; only the reason tells
// them apart.
TEST_P(JsonEnd, IsToldWithItsReasonAndTheExitStatus) {
    const JsonRunResult run = playJson(DemoFolder().path(), GetParam().input);
    EXPECT_EQ(run.end().at("reason"), GetParam().reason);
    EXPECT_EQ(run.end().at("status"), 0);
    // The end message takes the next number after the updates: after three updates its n is 4.
    EXPECT_EQ(run.end().at("n"), run.ofType("update").size() + 1);
}

// InputEnded stops while the game still waits for a command. Break leaves a half-typed line
// behind, so it also covers an ending in the middle of typing.
INSTANTIATE_TEST_SUITE_P(
    Ways, JsonEnd,
    ::testing::Values(
        EndCase{"InputEnded", {lineMessage("DEMO"), keyMessage("Space")}, "input ended"},
        EndCase{"Break", {lineMessage("DEMO"), keyMessage("Space"), textMessage("tak"), keyMessage("CtrlC"),
                          keyMessage("Space")}, "break"},
        // A name that opens nothing: the error report, Esc, the closing key.
        EndCase{"FatalReport", {lineMessage("NOSUCH"), keyMessage("Esc"), keyMessage("Space")}, "fatal report"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvan::testing
