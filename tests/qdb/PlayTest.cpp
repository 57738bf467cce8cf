// A database qdb builds loads and plays in the interpreter as its source says.
#include <gtest/gtest.h>

#include "QdbTestSupport.h"
#include "support/GameHarness.h"

namespace quorvan::qdb::testing {
namespace {

using quorvan::testing::GameHarness;
using quorvan::testing::GameRun;

const char* const GAME = R"(intro
  "alpha-01 alpha-02 alpha-03 alpha-04 alpha-05 alpha-06 alpha-07 alpha-08 alpha-09 "
  "alpha-10 alpha-11\n"
  "THE END\n"
verb take get
verb drop
verb go
verb rub
noun lamp -> lamp
room hall "Hall"
  north yard
  text "A long hall, with a comma.\n"
       "The yard lies north.\n"
room yard "Yard"
  south hall
  text "A yard."
object lamp "a brass lamp"
  at hall
  weight 10
  points 5
  text "A brass lamp stands here,"
       "polished and bright."
message rubbed "The lamp grows warm, then cool.\n"
action rub lamp: present lamp, print rubbed, end
action drop lamp: carried lamp, drop-all, print rubbed
)";

void addGame(GameHarness& game) {
    const Image image = buildOk(GAME);
    game.writeFile("GAME.DAT", dataFileBytes(image));
    game.writeFile("GAME.REF", image.textFile);
}

TEST(Play, IntroductionWrapsBetweenWords) {
    GameHarness game;
    addGame(game);
    game.type("GAME\r");
    const GameRun run = game.run();
    // Eight items of nine characters end in column 72; the ninth would pass
    // the right edge, so it starts the next row whole.
    const int first = run.findRow("alpha-01");
    ASSERT_GT(first, 0) << run.text();
    EXPECT_EQ(run.row(first), "alpha-01 alpha-02 alpha-03 alpha-04 alpha-05 alpha-06 alpha-07 alpha-08");
    EXPECT_EQ(run.row(first + 1), "alpha-09 alpha-10 alpha-11");
    EXPECT_EQ(run.row(first + 2), "THE END");
}

TEST(Play, RoomsObjectsProgramsAndBuiltInCommands) {
    GameHarness game;
    addGame(game);
    game.type("GAME\r rub lamp\rget lamp\rdrop lamp\rn\r");
    const GameRun run = game.run();
    const std::string text = run.text();
    EXPECT_NE(text.find("Hall\nA long hall, with a comma.\nThe yard lies north.\n"
                        "A brass lamp stands here,       polished and bright.\n"
                        ">rub lamp\nThe lamp grows warm, then cool.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(">get lamp\nThe lamp taken.\n"), std::string::npos) << text;
    // drop is taken over for the lamp: the program puts it down, so the
    // score keeps the lamp's points.
    EXPECT_NE(text.find(">drop lamp\nThe lamp grows warm, then cool.\n>n\nYard\nA yard.>"), std::string::npos)
        << text;
    EXPECT_NE(run.row(25).find("Score:  5"), std::string::npos) << run.row(25);
}

}  // namespace
}  // namespace quorvan::qdb::testing
