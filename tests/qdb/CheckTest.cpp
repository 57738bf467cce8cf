// qdb check finds the faults of damaged databases, one line each, and finds
// none in what qdb builds.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "QdbTestSupport.h"
#include "check/Checker.h"
#include "commands/Commands.h"

namespace quorvan::qdb::testing {
namespace {

// Sound source that the damages below start from. The verbs number 1 to 4 and the nouns LAMP 2 and
// BOX 3, so with nounsPerVerb 2 the one action, RUB LAMP, is entry 4 x 2 + 2 = 10, the last of the
// table. The text file has 7 records: signature, header, lamp, hall, cellar, message and program.
// Offsets, numbers and messages in the cases below are worked out from this source, so a change
// here shifts them.
const char* const BASE = R"(verb take
verb drop
verb go
verb rub
noun lamp -> lamp
noun box
room hall "Hall"
  north cellar
  text "A hall.\n"
room cellar "Cellar"
  south hall
  text "A cellar.\n"
object lamp "lamp"
  at hall
  weight 5
  points 1
  text "A lamp."
message m "M.\n"
action rub lamp: print m
auto: light-on
)";

// Goes through the bytes of both files, not the Image, so that faults which exist only in the
// written form, such as a cut file or a wrong header byte, reach the checker too.
std::vector<std::string> checkOf(const Bytes& data, const Bytes& text) {
    return checkDatabase(readImage(data, text));
}

// One way to spoil the database built from BASE. The two changes run in order: the image's before
// it is turned into data file bytes, the files' on the result.
struct Damage {
    const char* name;
    std::function<void(Image&)> image;          // changes made before the files are written
    std::function<void(Bytes&, Bytes&)> files;  // then to the data and text file bytes
    // Part of one expected fault line. A damage may cause further faults, which the test accepts.
    const char* finds;
};

// Shown by its name rather than as a dump of the case's bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Stand in for the half of a damage that a case does not use, because calling an empty
// std::function would throw.
void none(Image&) {}
void noFiles(Bytes&, Bytes&) {}

// Position of the action table's entry k (1-based) in the pointer list.
std::size_t entry(const Image& image, int k) {
    // The pointer list holds objects, rooms, messages and then the action table. For BASE, entry
    // 10 is at 2 + 3 + 1 + 10 - 1 = 15, the last of 16 pointers; the - 1 turns the 1-based entry
    // into a vector index.
    const DatabaseHeader h = image.header();
    return static_cast<std::size_t>(h.objectEnd + h.roomEnd + h.messageCount + k - 1);
}

// The header is record 2, so its byte 0 is at offset 32 of the text file. The cases use byte 1 for
// nounsPerVerb, 2, 3 and 5 for the object, room and auto-action ends, and 9 for the count of
// action entries. The text must reach that byte, since nothing here checks its size.
void setHeaderByte(Bytes& text, std::size_t byte, int value) { text[32 + byte] = static_cast<char>(value); }

// Gives RUB LAMP another program by appending a record to the text file and pointing entry 10 at
// it; the old program's record stays but is no longer named. The program must fit in 32 bytes, as
// resize would cut a longer one.
void setProgram(Image& image, const Bytes& program) {
    Bytes record = program;
    record.resize(32, ' ');  // no padding zeros: the program's own bytes decide where it ends
    image.textFile += record;
    // The count is taken after the append, so it is the new record's own 1-based number: 8 for
    // BASE, which makes the pointer 8 x 8 = 64. A pointer with nothing added to that product
    // covers a single record.
    image.pointers[entry(image, 10)] = static_cast<Int16>(static_cast<int>(image.recordCount()) * 8);
}

// Some numbers follow from the layout. BASE has no introduction, so its end item takes 5 bytes,
// and the two word tables with their maps take 2040 + 255 + 2040 + 255 = 4590. The objects thus
// begin at 4595, and the lamp's weight, its third byte, is at 4597. A cut at 3000 falls in the
// noun table, which spans 2300 to 4339. The last pointer is 56, so edits at the end of the data
// file hit those digits: replacing the 6 by 0x gives 50x.
const Damage DAMAGES[] = {
    {"Byte26InARawSection", [](Image& i) { i.objects[0][2] = 26; }, noFiles,
     "in the objects: byte 26 at offset 4597 ends the data file for the interpreter"},
    {"ObjectEndMismatch", none, [](Bytes&, Bytes& t) { setHeaderByte(t, 2, 3); },
     "the object end mark stands at 2 but the header says 3"},
    {"RoomEndMismatch", none, [](Bytes&, Bytes& t) { setHeaderByte(t, 3, 2); },
     "the room end mark stands at 3 but the header says 2"},
    {"AutoActionEndMismatch", none, [](Bytes&, Bytes& t) { setHeaderByte(t, 5, 1); },
     "the auto-action end mark stands at 2 but the header says 1"},
    {"MissingTextFile", none, [](Bytes&, Bytes& t) { t.clear(); }, "the text file holds no header record"},
    {"TruncatedDataFile", none, [](Bytes& d, Bytes&) { d.resize(3000); }, "in the noun table: the data file ends at offset"},
    {"PointerOutOfRange", none, [](Bytes& d, Bytes&) { d.replace(d.size() - 4, 2, "99999"); },
     "lies outside -32768..32767 (overflow)"},
    {"ExitToNoRoom", [](Image& i) { i.rooms[0][0] = 9; }, noFiles,
     "room 1 (Hall): the exit north leads to room 9, which does not exist"},
    {"LocationOfNoRoom", [](Image& i) { i.objects[0][0] = 7; }, noFiles, "object 1 (lamp) lies in room 7, which does not exist"},
    {"HomeOfNoRoom", [](Image& i) { i.objects[0][1] = 7; }, noFiles, "has room 7 as its home, which does not exist"},
    {"StartInNoRoom", [](Image& i) { i.startRoom = 5; }, noFiles, "the start room 5 does not exist"},
    {"ShortenedObjectRecord", [](Image& i) { i.objects[0] = Bytes("\x01\x01\x05 ") + Bytes(28, ' '); }, noFiles,
     "keeps 3 bytes, so its points cannot be read"},
    {"AllBlankObjectRecord", [](Image& i) { i.objects[0] = Bytes(32, ' '); }, noFiles,
     "object 1: the loader removes the blanks at the end of its record and keeps 0 bytes, so the starting load "
     "cannot read its location (failure 5)"},
    {"CarriedObjectWithoutWeight", [](Image& i) { i.objects[0] = Bytes("\xFF\x01") + Bytes(30, ' '); }, noFiles,
     "keeps 2 bytes, so the starting load cannot read its weight"},
    {"PointerItemThatIsNoNumber", none, [](Bytes& d, Bytes&) { d.replace(d.size() - 3, 1, "0x"); },
     "the pointer item \"50x\" at offset"},
    {"ObjectReadAsEndMark", [](Image& i) { i.objects[0] = Bytes("\xFF") + Bytes(31, ' '); }, noFiles,
     "reads as the end mark"},
    {"NounMapBeyondTheObjects", [](Image& i) { i.nounMap[1] = 32 + 4; }, noFiles,
     "the noun LAMP (2) names object 4, which does not exist"},
    {"NounMapBelow32", [](Image& i) { i.nounMap[0] = 5; }, noFiles, "below 32"},
    {"LowerCaseWord", [](Image& i) { i.verbTable[1] = 't'; }, noFiles, "holds lower-case letters and can never be matched"},
    {"RoomTextPointerZero", [](Image& i) { i.pointers[2] = 0; }, noFiles,
     "room 1 (Hall)'s text has text pointer 0, which names no record (failure 63 when shown)"},
    {"ObjectTextBeyondTheFile", [](Image& i) { i.pointers[0] = 800; }, noFiles,
     "object 1 (lamp)'s text: its records 100..100 lie beyond the 7 records of the text file"},
    {"ProgramBeyondTheFile", none, [](Bytes&, Bytes& t) { t.resize(6 * 32); },
     "the program of verb 4 RUB, noun 2 LAMP: its records 7..7 lie beyond the 6 records of the text file"},
    {"ProgramZeroByteBeyondTheFile", none, [](Bytes&, Bytes& t) { t.resize(6 * 32 + 2); },
     "the program of verb 4 RUB, noun 2 LAMP: its records 7..7 lie beyond the 6 records and 2 bytes of the text file"},
    {"ProgramCutShort", [](Image& i) { setProgram(i, bytes({25, 0})); }, noFiles,
     "byte 1: the program ends inside 'move', before all its argument bytes (failure 5)"},
    {"UndefinedToken", [](Image& i) { setProgram(i, bytes({70, 0})); }, noFiles, "byte 1: undefined token 70"},
    {"NoZeroByte", [](Image& i) { setProgram(i, bytes({48})); }, noFiles, "holds no zero byte, so it runs as an empty program"},
    {"TokenNamesNoObject", [](Image& i) { setProgram(i, bytes({1, 9, 0})); }, noFiles, "names object 9, which does not exist"},
    {"TokenNamesNoRoom", [](Image& i) { setProgram(i, bytes({38, 4, 0})); }, noFiles, "names room 4, which does not exist"},
    {"TokenPrintsNoMessage", [](Image& i) { setProgram(i, bytes({46, 2, 0})); }, noFiles,
     "prints message 2, which does not exist"},
    {"NounObjectInAnAutoAction", [](Image& i) { i.autoActions[0] = bytes({8, 0}); }, noFiles,
     "auto action 1, byte 1: 'noun-carried' looks up the noun's object, which is 0 before the first command"},
    // A token whose arguments lie past the runner's last position is no
    // program cut short: the run fails where its position would wrap.
    {"ArgumentsPastTheLastPosition",
     [](Image& i) { i.autoActions[0] = Bytes(32766, toChar(22)) + bytes({4, 1, 1, 0}); }, noFiles,
     "auto action 1: its run reaches byte 32768, past byte 32767"},
    {"NounBeyondNounsPerVerb", [](Image& i) {
         // DROP BOX is looked up at 2 x 2 + 3 = 7, which is also GO's column 1, 3 x 2 + 1. The
         // entry is 0 in BASE, so it borrows the pointer of RUB LAMP to hold a program that can be
         // run by mistake.
         i.pointers[entry(i, 7)] = i.pointers[entry(i, 10)];  // go's column 1, where DROP BOX lands
     },
     [](Bytes&, Bytes& t) { setHeaderByte(t, 1, 2); }, "with noun 3 BOX (beyond nounsPerVerb 2) runs the program of verb 3"},
    {"RowBeyondTheTable", none, [](Bytes& d, Bytes& t) {
         // RUB's row takes entries 4 x 2 + 1 = 9 and 10, so a count of 9 cuts it in half.
         setHeaderByte(t, 9, 9);  // 9 entries: the last pointer is left unread
         (void)d;
     },
     "verb 4 RUB: its row of the action table, entries 9..10, reaches beyond the 9 entries of the table"},
};

class CheckFinds : public ::testing::TestWithParam<Damage> {};

// Checks the undamaged files first, so that a fault found later must come from the damage. It then
// looks for the expected words in any of the fault lines, and lists all of them on failure.
TEST_P(CheckFinds, TheFaultOfADamagedDatabase) {
    const Damage& damage = GetParam();
    Image image = buildOk(BASE);
    ASSERT_TRUE(checkOf(dataFileBytes(image), image.textFile).empty());
    damage.image(image);
    Bytes data = dataFileBytes(image);
    // Copied only after the image was changed, since setProgram appends to the image's own text
    // file.
    Bytes text = image.textFile;
    damage.files(data, text);
    const auto faults = checkOf(data, text);
    bool found = false;
    for (const auto& fault : faults) found = found || fault.find(damage.finds) != std::string::npos;
    EXPECT_TRUE(found) << "expected ..." << damage.finds << "...\ngot:\n" << joined(faults);
}

// Names each instance after its case. GoogleTest requires these names to be unique and to consist
// of letters, digits and underscores, so a new case needs such a name.
INSTANTIATE_TEST_SUITE_P(Damages, CheckFinds, ::testing::ValuesIn(DAMAGES),
                         [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

// A file that cannot be opened gives an empty string and no error here; for the guide, the
// assertion on the heading then stops the test.
std::string readSource(const std::string& relative) {
    std::ifstream file(std::string(QUORVAN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Check, TheDemoAndTheGuidesExampleAreClean) {
    const Image demo = buildOk(readSource("examples/demo.qdb"));
    EXPECT_EQ(joined(checkOf(dataFileBytes(demo), demo.textFile)), "");

    const std::string guide = readSource("docs/authoring.md");
    const std::size_t heading = guide.find("## A complete small adventure");
    ASSERT_NE(heading, std::string::npos);
    // Takes the first fence after the heading that has nothing behind its backticks; a fence with
    // a language name would be passed over. The 4 is the length of the fence and its newline, so
    // the source starts on the next line.
    const std::size_t start = guide.find("```\n", heading) + 4;
    const std::size_t end = guide.find("```", start);
    const Image example = buildOk(guide.substr(start, end - start));
    EXPECT_EQ(joined(checkOf(dataFileBytes(example), example.textFile)), "");
}

// A text file may end inside its last record, whose missing bytes read as
// zeros: a program whose zero byte stands in the file is whole.
TEST(Check, AProgramInTheCutLastRecordIsWhole) {
    const Image image = buildOk(BASE);
    // These two assertions pin what the cut relies on: the program is record 7, at offset 192, and
    // its zero byte is the third byte. Keeping 195 bytes therefore just includes it, whereas the
    // damage ProgramZeroByteBeyondTheFile keeps 194 and loses it.
    ASSERT_EQ(image.textFile.size(), 7u * 32);
    ASSERT_EQ(image.textFile.substr(6 * 32, 3), bytes({46, 1, 0}));
    EXPECT_EQ(joined(checkOf(dataFileBytes(image), image.textFile.substr(0, 6 * 32 + 3))), "");
}

// The command: one line per fault after the name, and its exit status.
TEST(Check, ExitStatusAndOutput) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("qdb-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Image image = buildOk(BASE);
    ASSERT_FALSE(saveFiles(dir / "GOOD", image));
    // The same image is spoilt after GOOD was saved, so the two databases differ in exactly these
    // two faults, and the counts in the summary stay equal.
    image.rooms[0][0] = 9;
    image.startRoom = 5;
    ASSERT_FALSE(saveFiles(dir / "BAD", image));
    std::ostringstream out, err;
    EXPECT_EQ(runCommand({"check", (dir / "GOOD").string()}, out, err), EXIT_OK);
    // Starts after the number of rooms, because both expected lines put the name and the 2 before
    // it. The 4095 is 32767 / 8, the highest record number that fits in a pointer.
    const std::string summary = " rooms, 1 object, 1 message, 1 action, 1 auto action, 7 of the 4095 text records a pointer can reach: ";
    EXPECT_EQ(out.str(), (dir / "GOOD").string() + ": 2" + summary + "no faults\n");
    out.str("");
    // The name may carry the data file's extension.
    EXPECT_EQ(runCommand({"check", (dir / "BAD.DAT").string()}, out, err), EXIT_FAULTS);
    EXPECT_EQ(out.str(), (dir / "BAD").string() + ": room 1 (Hall): the exit north leads to room 9, which does not exist\n" +
                             (dir / "BAD").string() + ": the start room 5 does not exist\n" +
                             (dir / "BAD").string() + ": 2" + summary + "2 faults\n");
    EXPECT_EQ(runCommand({"check", (dir / "MISSING").string()}, out, err), EXIT_UNREADABLE);
    std::filesystem::remove_all(dir);
}

// A header end of 0 agrees with a section that has no end mark within 255
// entries, so the loader takes the files, keeps none of the section's records
// and reads no pointer for them. check and dump name the texts that have no
// pointer, and never read past the pointer list.
TEST(Check, ASectionTheHeaderGivesNoPointersIsAFaultInCheckAndDump) {
    struct Case {
        const char* name;
        std::size_t headerByte;
        // Copies one record 255 times, which fills the section to the point where the loader stops
        // looking for an end mark.
        std::function<void(Image&)> fill;  // 255 records
        const char* finds;
        const char* dumpFails;
    };
    const Case cases[] = {
        {"objects", 2, [](Image& i) { i.objects.assign(255, i.objects[0]); },
         "object 1 (lamp)'s text has no text pointer: the header's object end 0 leaves none for it in the pointer "
         "list (failure 5 when shown)",
         "the database cannot be dumped: object 1 has no text pointer: the header's object end 0 leaves none for it"},
        {"rooms", 3, [](Image& i) { i.rooms.assign(255, i.rooms[1]); },
         "room 1 (Cellar)'s text has no text pointer: the header's room end 0 leaves none for it in the pointer list "
         "(failure 5 when shown)",
         "the database cannot be dumped: room 1 has no text pointer: the header's room end 0 leaves none for it"},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("qdb-no-pointers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = buildOk(BASE);
        c.fill(image);
        Bytes data = dataFileBytes(image);
        const Bytes endMark(32, '\xFF');
        // The first run of 32 bytes of 255 closes the objects. For the rooms the search goes on
        // behind it and finds the next mark. Erasing the mark leaves the start room or the auto
        // actions directly after the 255 records.
        std::size_t at = data.find(endMark);
        if (c.headerByte == 3) at = data.find(endMark, at + 32);
        data.erase(at, 32);
        Bytes text = image.textFile;
        setHeaderByte(text, c.headerByte, 0);
        const ReadReport report = readImage(data, text);
        // The files must load, or the commands would report a load failure instead of the missing
        // pointers.
        ASSERT_TRUE(report.loadable) << joined(report.faults);
        // The temporary streams close at the end of their statements, so both files are complete
        // before the command reads them.
        std::ofstream(dir / "NONE.DAT", std::ios::binary) << data;
        std::ofstream(dir / "NONE.REF", std::ios::binary) << text;
        std::ostringstream out, err;
        EXPECT_EQ(runCommand({"check", (dir / "NONE").string()}, out, err), EXIT_FAULTS);
        EXPECT_NE(out.str().find(c.finds), std::string::npos) << out.str();
        out.str("");
        EXPECT_EQ(runCommand({"dump", (dir / "NONE").string()}, out, err), EXIT_FAULTS);
        EXPECT_NE(err.str().find(c.dumpFails), std::string::npos) << err.str();
        // A failed dump must not leave part of a source on standard output.
        EXPECT_EQ(out.str(), "");
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorvan::qdb::testing
