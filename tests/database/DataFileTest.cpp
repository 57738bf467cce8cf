/*
 * Checks how DataFile cuts a stream of bytes into text items, number items and raw bytes. The two
 * tables read their items from bytes in memory and then drain the stream with rest, so a row fixes
 * both the values and how far the separators were consumed. The other tests cover the failures at
 * the end of the stream and outside 16 bits, and, with real files, refills, open errors and the
 * size limit. Reading only moves forward, so the order of the calls within a test matters.
 */
#include "database/DataFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatabaseTestSupport.h"
#include "support/CaseNames.h"

namespace quorvan {
namespace {

using testing::failureOf;
using testing::ScratchDir;
using namespace std::string_literals;

// Every byte left in the stream before its end.
std::string rest(DataFile& file) {
    // The end shows itself only as a failure, so the loop reads until one is raised. A failure
    // with another number is reported but still ends the loop.
    std::string bytes;
    for (;;) {
        try {
            bytes += static_cast<char>(file.readByte());
        } catch (const RuntimeFailure& failure) {
            EXPECT_EQ(failure.number(), failure::INPUT_PAST_END);
            return bytes;
        }
    }
}

// One input, the items it must split into, and the bytes that must remain.
struct TextItemCase {
    const char* what;
    std::string input;
    std::vector<std::string> items;
    std::string left;  // what the stream still holds after the items
};

// Shown by the description rather than as a dump of the case's bytes.
void PrintTo(const TextItemCase& c, std::ostream* os) { *os << c.what; }

class TextItems : public ::testing::TestWithParam<TextItemCase> {};

// The items are read before rest, which empties the stream; a separator consumed too far or not
// far enough shows up in c.left.
TEST_P(TextItems, ReadAsTheItemSyntaxSays) {
    const TextItemCase& c = GetParam();
    DataFile file = DataFile::fromBytes(c.input);
    for (const std::string& expected : c.items) EXPECT_EQ(file.readTextItem(), expected) << c.what;
    EXPECT_EQ(rest(file), c.left) << c.what;
}

// After a closing quote, blanks and one separator are consumed, and CR LF counts as one: in "A" CR
// CR B the second CR stays. In a plain item an LF and a CR right after it are dropped, so A LF B
// LF CR C reads as ABC. Inputs with zero bytes need the s suffix, or they would be cut at the
// first zero. The literals after \x1A are split because C and D are hex digits and would otherwise
// join the escape.
INSTANTIATE_TEST_SUITE_P(
    DataFile, TextItems,
    ::testing::Values(
        TextItemCase{"comma inside quotes", "\"A, B\",X\r\n", {"A, B", "X"}, ""},
        TextItemCase{"comma splits a plain item and is lost", "A, B\r\n", {"A", "B"}, ""},
        TextItemCase{"plain item loses blanks around it", "   HELLO   ,rest", {"HELLO"}, "rest"},
        TextItemCase{"quoted item keeps its blanks", "\" HI \"   ,rest", {" HI "}, "rest"},
        TextItemCase{"quote then CR LF", "\"A\"\r\nB", {"A"}, "B"},
        TextItemCase{"quote then a lone CR", "\"A\"\rB", {"A"}, "B"},
        TextItemCase{"quote then CR CR keeps the second", "\"A\"\r\rB", {"A"}, "\rB"},
        TextItemCase{"quote then another character begins the next item", "\"A\"B,C",
                     {"A", "B"}, "C"},
        TextItemCase{"line ends inside quotes belong to the item", "\"A\r\nB,C\",", {"A\r\nB,C"}, ""},
        TextItemCase{"zero bytes dropped", "\"A\0B\",C\0D,"s, {"AB", "CD"}, ""},
        TextItemCase{"plain LF dropped, LF CR dropped", "A\nB\n\rC,D", {"ABC"}, "D"},
        TextItemCase{"plain CR LF ends the item", "A\r\nB", {"A"}, "B"},
        TextItemCase{"plain CR without LF ends the item", "A\rB", {"A"}, "B"},
        TextItemCase{"leading tabs go, trailing tabs stay", "\t A\t ,", {"A\t"}, ""},
        TextItemCase{"empty plain item", ",,X,", {"", "", "X"}, ""},
        TextItemCase{"end of file ends a quoted item", "\"ABC", {"ABC"}, ""},
        TextItemCase{"end of file ends a plain item", "ABC  ", {"ABC"}, ""},
        TextItemCase{"byte 26 ends an item", "AB\x1A" "CD,", {"AB"}, ""},
        TextItemCase{"item longer than 255", std::string(300, 'x') + ",", {std::string(300, 'x')}, ""},
        TextItemCase{"last item without separator runs into the next section",
                     "END\xFF VERB,after", {"END\xFF VERB"}, "after"},
        TextItemCase{"blanks after a closing quote are skipped", "\"END\xFF\" OPEN",
                     {"END\xFF"}, "OPEN"},
        TextItemCase{"quote inside a plain item is a character", "A\"B\",C", {"A\"B\""}, "C"}),
    quorvan::testing::NameByWhat());

// Blanks alone do not begin an item, and neither does a comma that ended the one before: "A,"
// holds one item, not a second empty one.
TEST(DataFile, BeginningATextItemAtTheEndIsFailure62) {
    for (const std::string input : {"", "   ", "\x1A" "ABC", "A,"}) {
        DataFile file = DataFile::fromBytes(input);
        // Takes the only item first, so that the checked read starts at the end.
        if (input == "A,") file.readTextItem();
        EXPECT_EQ(failureOf([&] { file.readTextItem(); }), failure::INPUT_PAST_END) << input;
    }
}

// Like TextItemCase, with left again holding what remains after the last value.
struct NumberItemCase {
    const char* what;
    std::string input;
    std::vector<Int16> values;
    std::string left;
};

// Shown by the description rather than as a dump of the case's bytes.
void PrintTo(const NumberItemCase& c, std::ostream* os) { *os << c.what; }

class NumberItems : public ::testing::TestWithParam<NumberItemCase> {};

TEST_P(NumberItems, ReadAsTheItemSyntaxSays) {
    const NumberItemCase& c = GetParam();
    DataFile file = DataFile::fromBytes(c.input);
    for (Int16 expected : c.values) EXPECT_EQ(file.readNumberItem(), expected) << c.what;
    EXPECT_EQ(rest(file), c.left) << c.what;
}

// A CR ends an item even when no digits came before it, so CR LF in front gives a 0, while an LF
// alone is skipped. Digits count up to the first other character: "12AB," gives 12, and "AB," and
// "-," have none and give 0. A blank ends a number, but the character behind it stays, as the X in
// "7 X" shows.
INSTANTIATE_TEST_SUITE_P(
    DataFile, NumberItems,
    ::testing::Values(
        NumberItemCase{"line ends and commas", "12\r\n-5,+7 ,  9\r\n", {12, -5, 7, 9}, ""},
        NumberItemCase{"CR LF first reads a 0 pointer", "\r\n5\r\n", {0, 5}, ""},
        NumberItemCase{"LF alone in front is harmless", "\n5\r\n6", {5, 6}, ""},
        NumberItemCase{"two commas in a row read 0", "1,,2", {1, 0, 2}, ""},
        NumberItemCase{"the limits of 16 bits", "32767,-32768,", {32767, -32768}, ""},
        NumberItemCase{"a blank ends the item", "5 6,", {5, 6}, ""},
        NumberItemCase{"a lone CR ends the item", "12\r34", {12, 34}, ""},
        NumberItemCase{"other characters begin the next item", "7 X", {7}, "X"},
        NumberItemCase{"leading digits read as VAL reads them", "12AB,AB,-,", {12, 0, 0}, ""},
        NumberItemCase{"the last item at the end of the file", "  42", {42}, ""},
        NumberItemCase{"byte 26 ends the stream", "1\x1A" "2", {1}, ""}),
    quorvan::testing::NameByWhat());

// The first two inputs are one step beyond each end of the range. The 20-digit one does not fit 64
// bits either, so the reader cannot simply collect all digits and compare afterwards.
TEST(DataFile, NumberOutsideSixteenBitsIsFailure6) {
    for (const std::string input : {"32768", "-32769", "99999999999999999999", "+40000,"}) {
        DataFile file = DataFile::fromBytes(input);
        EXPECT_EQ(failureOf([&] { file.readNumberItem(); }), failure::OVERFLOW) << input;
    }
}

// Blanks and LFs are passed over in search of an item, so the second input reaches the end without
// beginning one. With a CR in it, the same read would give 0.
TEST(DataFile, BeginningANumberItemAtTheEndIsFailure62) {
    for (const std::string input : {"", " \n \n", "\x1A" "12"}) {
        DataFile file = DataFile::fromBytes(input);
        EXPECT_EQ(failureOf([&] { file.readNumberItem(); }), failure::INPUT_PAST_END) << input;
    }
}

TEST(DataFile, RawReadsKeepEveryByteButStopAtByte26) {
    DataFile file = DataFile::fromBytes("\r\n,\0\xFF\"AB"s);
    // Raw reads treat separators, quotes and zero bytes as plain data. The six bytes end with the
    // quote, so A comes next.
    EXPECT_EQ(file.readRaw(6), "\r\n,\0\xFF\""s);
    EXPECT_EQ(file.readByte(), 'A');
    // Only the B is left, and a raw read that cannot be filled fails rather than returning a short
    // string.
    EXPECT_EQ(failureOf([&] { file.readRaw(2); }), failure::INPUT_PAST_END);

    DataFile stopped = DataFile::fromBytes("AB\x1A" "CD");
    EXPECT_EQ(failureOf([&] { stopped.readRaw(3); }), failure::INPUT_PAST_END);
    // Nothing after the end mark is ever read.
    EXPECT_EQ(failureOf([&] { stopped.readByte(); }), failure::INPUT_PAST_END);
}

TEST(DataFile, OpenReadsAFileLargerThanItsBuffer) {
    ScratchDir dir;
    std::string bytes;
    // The letters repeat every 23 bytes, which does not divide a power of two, so a block lost or
    // read twice would shift the pattern and be noticed.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>('A' + i % 23);
    bytes += ",";
    const auto path = dir.write("BIG.DAT", bytes);

    DataFile file = DataFile::open(path);
    EXPECT_EQ(file.readRaw(100000), bytes.substr(0, 100000));
    // Begins in the middle of the data where the raw read stopped, and ends at the closing comma.
    EXPECT_EQ(file.readTextItem(), bytes.substr(100000, 100000));
    EXPECT_EQ(failureOf([&] { file.readByte(); }), failure::INPUT_PAST_END);
}

TEST(DataFile, Byte26JustPastABufferIsStillTheEnd) {
    ScratchDir dir;
    // The end mark is the byte at offset 65536, the first after a full 64 KB, so it has to be
    // recognised as the first byte of a new block too.
    const std::string bytes = std::string(65536, 'x') + "\x1A" "more";
    DataFile file = DataFile::open(dir.write("EDGE.DAT", bytes));
    EXPECT_EQ(file.readRaw(65536).size(), 65536u);
    EXPECT_EQ(failureOf([&] { file.readByte(); }), failure::INPUT_PAST_END);
}

// A missing file, a missing directory on the way to it, and a directory given as the file each
// have their own outcome.
TEST(DataFile, OpenFailuresAreMapped) {
    ScratchDir dir;
    EXPECT_EQ(failureOf([&] { DataFile::open(dir.file("NONE.DAT")); }), failure::FILE_NOT_FOUND);
    EXPECT_EQ(failureOf([&] { DataFile::open(dir.file("nodir") / "NONE.DAT"); }),
              failure::PATH_NOT_FOUND);
    EXPECT_EQ(failureOf([&] { DataFile::open(dir.path()); }), failure::BAD_FILE_NAME);
}

// A regular file beyond the bound is refused at the open; a source that never
// ends (a device, a FIFO) is stopped once it has given that many bytes.
TEST(DataFile, MoreThanTheSizeLimitIsFailure64) {
    ScratchDir dir;
    const auto path = dir.write("SIZE.DAT", std::string(100, 'x'));
    // The limit is inclusive: 100 bytes pass with a limit of 100 and fail with 99.
    EXPECT_EQ(DataFile::open(path, 100).readRaw(100).size(), 100u);
    EXPECT_EQ(failureOf([&] { DataFile::open(path, 99); }), failure::BAD_FILE_NAME);

    // The device reports no useful size, so the open succeeds and the limit applies while reading:
    // 32768 bytes are within 40000, but another 16384 would make 49152.
    DataFile endless = DataFile::open("/dev/zero", 40000);
    EXPECT_EQ(endless.readRaw(32768).size(), 32768u);
    EXPECT_EQ(failureOf([&] { endless.readRaw(16384); }), failure::BAD_FILE_NAME);
}

// The move takes the bytes and the position along. The source then behaves like a stream at its
// end, and so does a closed one, although B and C were still unread.
TEST(DataFile, ClosedAndMovedFromStreamsReadNothing) {
    DataFile file = DataFile::fromBytes("ABC");
    DataFile moved = std::move(file);
    EXPECT_EQ(moved.readByte(), 'A');
    EXPECT_EQ(failureOf([&] { file.readByte(); }), failure::INPUT_PAST_END);  // NOLINT(bugprone-use-after-move)
    moved.close();
    EXPECT_EQ(failureOf([&] { moved.readByte(); }), failure::INPUT_PAST_END);
}

}  // namespace
}  // namespace quorvan
