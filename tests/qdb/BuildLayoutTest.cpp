// The bytes qdb build writes: header, data file sections, pointer list and
// the records of the text file.
#include <gtest/gtest.h>

#include "QdbTestSupport.h"

namespace quorvan::qdb::testing {
namespace {

const char* const SMALL = R"(intro
  "Hi there\n"
verb take get
verb drop
verb go
noun lamp -> lamp
noun box
counter c
room hall "Hall"
  north cellar
  text "Same text.\n"
room cellar "Cellar"
  south hall
  text "Same text.\n"
object lamp "lamp"
  at hall
  weight 10
  points 3
  text "A lamp." "Another record that is long enough to wrap once."
message m "Hello, world.\n"
action take lamp: carried lamp, print m
auto: add-counter c 0, set-counter c -1
auto
)";

Bytes padded(Bytes text, std::size_t size, char fill = ' ') {
    text.resize(size, fill);
    return text;
}

TEST(BuildLayout, HeaderInRecordTwoAndSignatureInRecordOne) {
    const Image image = buildOk(SMALL);
    EXPECT_EQ(image.record(1), padded(SIGNATURE, 32));
    EXPECT_EQ(image.record(2), padded(bytes({0, 2, 2, 3, 1, 3, 0, 0, 0, 8}), 32, '\0'));
    const DatabaseHeader header = image.header();
    EXPECT_EQ(header.nounsPerVerb, 2);  // the highest noun with a program
    EXPECT_EQ(header.actionEntryCount, 8);  // (highest verb 3 + 1) x 2
}

TEST(BuildLayout, IntroductionWordsEachAnItemEndingInByte255) {
    const Image image = buildOk(SMALL);
    EXPECT_EQ(image.introItems, (std::vector<Bytes>{"Hi ", "there\r", "\xFF"}));
    EXPECT_EQ(dataFileBytes(image).substr(0, 22), "\"Hi \"\r\n\"there\r\"\r\n\"\xFF\"\r\n");
}

TEST(BuildLayout, VocabularySlotsAndMaps) {
    const Image image = buildOk(SMALL);
    EXPECT_EQ(image.verbTable.size(), 2040u);
    EXPECT_EQ(image.verbTable.substr(0, 40), " TAKE      GET       DROP      GO       ");
    EXPECT_EQ(image.verbMap.substr(0, 5), " !\"# ");  // GET is verb 1, DROP verb 2, GO verb 3
    EXPECT_EQ(image.verbTable.substr(250, 5), "     ");  // the chunk's filler
    EXPECT_EQ(image.nounTable.substr(0, 30), "           LAMP      BOX      ");  // slot 1 empty
    EXPECT_EQ(image.nounMap.substr(0, 4), " !  ");  // LAMP names object 1
    EXPECT_EQ(image.nounMap.size(), 255u);
}

TEST(BuildLayout, RecordsEndMarksStartRoomAndAutoActions) {
    const Image image = buildOk(SMALL);
    ASSERT_EQ(image.objects.size(), 1u);
    EXPECT_EQ(image.objects[0], bytes({1, 1, 10, 3}) + padded("lamp", 28));
    ASSERT_EQ(image.rooms.size(), 2u);
    EXPECT_EQ(image.rooms[0], bytes({2, 0, 0, 0, 0, 0}) + padded("Hall", 26));
    EXPECT_EQ(image.rooms[1], bytes({0, 1, 0, 0, 0, 0}) + padded("Cellar", 26));
    // Signed 0 is written as 128, -1 as 129; an empty auto action needs two
    // zero bytes, since the loader reads on past a first byte 0.
    EXPECT_EQ(image.autoActions, (std::vector<Bytes>{bytes({42, 1, 128, 43, 1, 129, 0}), bytes({0, 0})}));

    const Bytes data = dataFileBytes(image);
    const std::size_t objects = 22 + 2040 + 255 + 2040 + 255;
    const Bytes endMark(32, '\xFF');
    EXPECT_EQ(data.substr(objects + 32, 32), endMark);
    EXPECT_EQ(data[objects + 64], '\x01');  // start room
    EXPECT_EQ(data.substr(objects + 65 + 64, 32), endMark);
    const std::size_t autos = objects + 65 + 96;
    EXPECT_EQ(data.substr(autos, 10), bytes({42, 1, 128, 43, 1, 129, 0, 0, 0, 255}));
    EXPECT_EQ(data.substr(autos + 10), "26\r\n0\r\n48\r\n48\r\n0\r\n56\r\n0\r\n0\r\n0\r\n64\r\n0\r\n0\r\n0\r\n0\r\n");
}

TEST(BuildLayout, TextsFromRecordThreeSharedWhenEqual) {
    const Image image = buildOk(SMALL);
    // Objects, rooms, messages, then the action table; both rooms share one text.
    EXPECT_EQ(image.pointers, (std::vector<Int16>{26, 0, 48, 48, 0, 56, 0, 0, 0, 64, 0, 0, 0, 0}));
    EXPECT_EQ(image.record(3), padded("A lamp.", 32));
    EXPECT_EQ(image.record(4), padded("Another record that is long", 32));
    EXPECT_EQ(image.record(5), padded("enough to wrap once.", 32));
    EXPECT_EQ(image.record(6), padded("Same text.\r", 32));
    EXPECT_EQ(image.record(7), padded("Hello, world.\r", 32));
    EXPECT_EQ(image.record(8), padded(bytes({1, 1, 46, 1, 0}), 32, '\0'));  // take lamp: verb 1 x 2 + noun 2
    EXPECT_EQ(image.recordCount(), 8u);
}

TEST(BuildLayout, NumberTwentySixIsLeftFree) {
    std::string source;
    for (int i = 1; i <= 27; ++i) {
        source += "room r" + std::to_string(i) + " \"R" + std::to_string(i) + "\"\n  text \"R.\"\n";
        source += "object o" + std::to_string(i) + " \"o\"\n  at r" + std::to_string(i) + "\n  text \"O.\"\n";
        source += "counter c" + std::to_string(i) + "\nflag f" + std::to_string(i) + "\n";
    }
    source += "verb look\naction look: go-to r26, bring o26, set-flag f26, add-counter c26 1, set-flag f25\n";
    const Image image = buildOk(source);
    ASSERT_EQ(image.rooms.size(), 28u);
    EXPECT_EQ(image.rooms[25], Bytes(6, '\0') + Bytes(26, ' '));  // the filler
    EXPECT_EQ(image.rooms[26].substr(6, 3), "R26");
    EXPECT_EQ(image.objects[25], Bytes(4, '\0') + Bytes(28, ' '));
    EXPECT_EQ(image.objects[26].substr(0, 1), bytes({27}));  // object 26 of the source lies in room 27
    EXPECT_EQ(image.pointers[25], 0);  // the filler object has no text
    EXPECT_EQ(image.header().objectEnd, 29);
    const Bytes program = programText(textOf(image, image.pointers.back()));
    EXPECT_EQ(program, bytes({38, 27, 27, 27, 44, 27, 42, 27, 1, 44, 25, 0}));
}

TEST(BuildLayout, ProgramsShareTheirTextAcrossTheWordsOfANoun) {
    const Image image = buildOk(std::string(ONE_ROOM) +
                                "verb take\nverb drop\nverb go\nverb rub\nnoun lamp lantern\n"
                                "action rub lamp: light-on\naction drop: light-off\n");
    const DatabaseHeader header = image.header();
    ASSERT_EQ(header.nounsPerVerb, 3);
    const std::size_t base = static_cast<std::size_t>(header.objectEnd + header.roomEnd + header.messageCount);
    const auto entry = [&](int verb, int noun) { return image.pointers[base + static_cast<std::size_t>(verb * 3 + noun) - 1]; };
    EXPECT_NE(entry(4, 2), 0);
    EXPECT_EQ(entry(4, 2), entry(4, 3));
    EXPECT_EQ(entry(4, 1), 0);
    EXPECT_EQ(programText(textOf(image, entry(2, 1))), bytes({49, 0}));
}

// nounsPerVerb starts at the highest noun with a program, and grows while a
// noun beyond it would be looked up in a later verb's row that holds a
// program, which would run in its place.
TEST(BuildLayout, NounsPerVerbLeavesNoNounOnAnotherVerbsProgram) {
    const std::string verbs = std::string(ONE_ROOM) + "verb take\nverb drop\nverb go\nnoun lamp\nnoun box\n"
                                                      "action take lamp: light-on\n";
    EXPECT_EQ(buildOk(verbs).header().nounsPerVerb, 2);
    const Image image = buildOk(verbs + "action go: light-off\n");
    EXPECT_EQ(image.header().nounsPerVerb, 3);  // with 2, DROP BOX = entry 2 x 2 + 3 = GO's column 1
    const auto messages = buildErrors(verbs + "action go: light-off\nnouns-per-verb 2\n");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "test.qdb:10:16: error: with nouns-per-verb 2, DROP BOX would run the program of GO (line 9)");
}

}  // namespace
}  // namespace quorvan::qdb::testing
