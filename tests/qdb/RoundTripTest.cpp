// qdb dump writes a source that builds into the same files for whatever qdb
// built, and into files that play the same for databases made otherwise.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "QdbTestSupport.h"
#include "commands/Commands.h"
#include "dump/Dumper.h"
#include "support/DatabaseFixture.h"

namespace quorvan::qdb::testing {
namespace {

std::string dumpOf(const Bytes& data, const Bytes& text) {
    std::string error;
    const auto source = dumpSource(readImage(data, text), "TEST", error);
    EXPECT_TRUE(source.has_value()) << error;
    return source.value_or("");
}

void expectSameFiles(const Image& original) {
    const Bytes data = dataFileBytes(original);
    const std::string source = dumpOf(data, original.textFile);
    const Image rebuilt = buildOk(source);
    EXPECT_TRUE(dataFileBytes(rebuilt) == data) << source;
    EXPECT_TRUE(rebuilt.textFile == original.textFile) << source;
}

std::string readSource(const std::string& relative) {
    std::ifstream file(std::string(QUORVAN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(RoundTrip, TheDemoByteForByte) {
    expectSameFiles(buildOk(readSource("examples/demo.qdb")));
}

// Sources that use what the demo does not: the fillers at 26, raw bytes and
// pointers, explicit items, numbers and slots, settings.
const char* const SOURCES[] = {
    R"(as-found
intro items
  "ONE, TWO"
  "\xFF"
header-reserved 7
header-reserved-pair -2
room hall "Hall"
  text @0
room yard ""
  north =200
  text "   "
object-end-text "end of the objects"
room-end-text @-3
verb look number 5 slot 3
verb stare
noun thing number 7
noun other
object thing ""
  at carried
  home =99
  weight 255
  points 7
  text "" "x"
counter c 200
flag f 0
action look thing @5
action stare: byte 200, not end, equals c 0
action look other
auto: byte 0, byte 5
auto
auto: byte 128, light-on
auto: else light-on, add-score 0, add-score =0
auto: noun-nowhere =7, noun-nowhere
)",
    R"(verb go
room r1 "R1"
  text "1"
)",
};

TEST(RoundTrip, SourcesWithRawPartsByteForByte) {
    for (const char* source : SOURCES) {
        SCOPED_TRACE(source);
        expectSameFiles(buildOk(source));
    }
}

TEST(RoundTrip, FillersAtTwentySix) {
    std::string source = "verb look\n";
    for (int i = 1; i <= 30; ++i) {
        const std::string n = std::to_string(i);
        source += "room r" + n + " \"R" + n + "\"\n  text \"R" + n + ".\"\n";
        source += "object o" + n + " \"O" + n + "\"\n  at r" + n + "\n  text \"O" + n + ".\"\n";
        source += "message m" + n + " \"M" + n + ".\"\n";
    }
    source += "action look: print m30, go-to r27, bring o27\nauto: print m27\n";
    expectSameFiles(buildOk(source));
}

// The texts and programs every pointer names, position by position: what
// play reads, whatever the layout of the text file.
void expectSamePlay(const quorvan::testing::DatabaseFixture::Files& files) {
    const ReadReport original = readImage(files.dat, files.ref);
    ASSERT_TRUE(original.loadable) << joined(original.faults);
    const std::string source = dumpOf(files.dat, files.ref);
    const Image rebuilt = buildOk(source);
    const Image& a = original.image;
    EXPECT_EQ(rebuilt.introItems, a.introItems);
    EXPECT_TRUE(rebuilt.verbTable == a.verbTable && rebuilt.verbMap == a.verbMap) << source;
    EXPECT_TRUE(rebuilt.nounTable == a.nounTable && rebuilt.nounMap == a.nounMap) << source;
    EXPECT_EQ(rebuilt.objects, a.objects);
    EXPECT_EQ(rebuilt.startRoom, a.startRoom);
    EXPECT_EQ(rebuilt.rooms, a.rooms);
    EXPECT_EQ(rebuilt.autoActions, a.autoActions);
    const DatabaseHeader h = a.header();
    const DatabaseHeader r = rebuilt.header();
    EXPECT_EQ(r.nounsPerVerb, h.nounsPerVerb);
    EXPECT_EQ(r.objectEnd, h.objectEnd);
    EXPECT_EQ(r.roomEnd, h.roomEnd);
    EXPECT_EQ(r.messageCount, h.messageCount);
    EXPECT_EQ(r.actionEntryCount, h.actionEntryCount);
    ASSERT_EQ(rebuilt.pointers.size(), a.pointers.size());
    const std::size_t table = static_cast<std::size_t>(h.objectEnd + h.roomEnd + h.messageCount);
    for (std::size_t i = 0; i < a.pointers.size(); ++i) {
        SCOPED_TRACE("pointer position " + std::to_string(i + 1));
        const Int16 p = a.pointers[i];
        const Int16 q = rebuilt.pointers[i];
        if (spanOf(p).first < 1) {
            EXPECT_EQ(q, p);
        } else if (i >= table) {
            EXPECT_EQ(programText(textOf(rebuilt, q)), programText(textOf(a, p)));
        } else {
            EXPECT_EQ(textOf(rebuilt, q), textOf(a, p));
        }
    }
}

// Position of the action table's entry k (1-based) in the pointer list.
std::size_t entry(const Image& image, int k) {
    const DatabaseHeader h = image.header();
    return static_cast<std::size_t>(h.objectEnd + h.roomEnd + h.messageCount + k - 1);
}

quorvan::testing::DatabaseFixture fixture() {
    quorvan::testing::DatabaseFixture f;
    f.introduction = "Plain item, \"quoted, item\",\r\n  last\xFF\r\n";
    f.verbs = {"TAKE", "DROP", "GO", "OPEN", "UNLOCK"};
    f.verbSynonyms = {{5, 4}};
    f.nouns = {"", "DOOR", "KEY"};
    f.nounObjects = {{3, 1}};
    f.objects = {{3, 3, 5, 2, "a key", "A key lies here, on the floor of the hall."}};
    f.rooms = {{{2, 0, 0, 0, 0, 0}, "Hall", "A hall."}, {{0, 1, 0, 0, 0, 0}, "Garden", ""}};
    f.startRoom = 1;
    f.autoActions = {std::string("\x16\x00", 2), std::string("\x00\x05\x00", 3)};
    f.messages = {"Opened.", "Locked, sorry."};
    f.nounsPerVerb = 10;
    f.programs = {{{4, 2}, std::string("\x01\x01\x2e\x01\x38\x2e\x02\x00", 8)}, {{1, 1}, std::string("\x2e\x01", 2)}};
    return f;
}

TEST(RoundTrip, ADatabaseMadeElsewherePlaysTheSame) {
    expectSamePlay(fixture().build());
}

// An empty name and points 32 are all blanks, which the loader removes with
// the points: a fault that the dump keeps, as found.
TEST(RoundTrip, AnObjectRecordTheLoaderShortensIsKept) {
    auto f = fixture();
    f.objects.push_back({1, 1, 5, 32, "", "A ghost."});
    expectSamePlay(f.build());
}

// A message number beyond the messages prints an action entry's text: of
// row 0, which no command runs, and of a program whose bytes go on after its
// zero byte. The rebuilt entries hold the same whole texts.
TEST(RoundTrip, ActionEntriesPrintedAsMessagesKeepTheirTexts) {
    auto f = fixture();
    f.programs[{0, 1}] = "Row zero.\r";
    f.programs[{2, 2}] = std::string("\x2e\x01\x00 and a tail", 13);
    f.programs[{4, 3}] = std::string("\x2e\x03\x2e\x18\x00", 5);  // messages 3 and 24: entries 1 and 22
    const auto files = f.build();
    expectSamePlay(files);
    const Image original = readImage(files.dat, files.ref).image;
    const Image rebuilt = buildOk(dumpOf(files.dat, files.ref));
    for (const int k : {1, 22}) {
        SCOPED_TRACE("action entry " + std::to_string(k));
        const std::size_t at = static_cast<std::size_t>(entry(original, k));
        EXPECT_EQ(textOf(rebuilt, rebuilt.pointers[at]), textOf(original, original.pointers[at]));
    }
}

TEST(RoundTrip, AVocabularyOutOfQdbsLayoutIsWrittenRaw) {
    auto f = fixture();
    f.verbs[2] = "Go";  // lower case: never matched, but kept as it is
    const auto files = f.build();
    const std::string source = dumpOf(files.dat, files.ref);
    EXPECT_NE(source.find("verb-table "), std::string::npos) << source;
    expectSamePlay(files);
}

// The command writes the source to a file, and refuses a database that the
// interpreter could not load.
TEST(RoundTrip, TheDumpCommand) {
    const auto dir = std::filesystem::temp_directory_path() / ("qdb-dump-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Image image = buildOk(std::string(ONE_ROOM) + "verb look\naction look: light-off\n");
    ASSERT_FALSE(saveFiles(dir / "GOOD", image));
    std::ostringstream out, err;
    const std::string written = (dir / "good.qdb").string();
    EXPECT_EQ(runCommand({"dump", (dir / "GOOD").string(), "-o", written}, out, err), EXIT_OK) << err.str();
    EXPECT_EQ(runCommand({"build", written, "-o", (dir / "AGAIN").string()}, out, err), EXIT_OK) << err.str();
    std::string error;
    const auto again = loadFiles(dir / "AGAIN", error);
    ASSERT_TRUE(again.has_value()) << error;
    EXPECT_TRUE(again->data == dataFileBytes(image) && again->text == image.textFile);

    image.textFile[34] = 9;  // objectEnd 9: the loader stops with a mismatch
    ASSERT_FALSE(saveFiles(dir / "BAD", image));
    EXPECT_EQ(runCommand({"dump", (dir / "BAD").string()}, out, err), EXIT_FAULTS);
    EXPECT_NE(err.str().find("the database does not load: the object end mark stands at 1 but the header says 9"),
              std::string::npos)
        << err.str();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorvan::qdb::testing
