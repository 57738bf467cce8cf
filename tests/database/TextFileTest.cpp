/*
 * Checks how a TextFile reads 32-byte records, counted from 1, as single records, as texts named
 * by a pointer and as a header. Most tests write a small file into the fixture's scratch
 * directory, open it and compare what is read with the bytes written. Reading past the end of the
 * data gives zero bytes, while a record number of 0 or below fails. The last tests cover opening a
 * missing file or directory and moving an open file.
 */
#include "database/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DatabaseTestSupport.h"

namespace quorvan {
namespace {

using testing::failureOf;
using testing::ScratchDir;

// A text file whose record n is 32 copies of the byte n % 251 + 1, so every
// record can be told from its neighbours and none is zero.
std::string numberedRecords(int count) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) bytes += std::string(32, static_cast<char>(n % 251 + 1));
    return bytes;
}

// Gives the bytes expected for records first to last, by the same formula as numberedRecords. The
// values repeat every 251 records, so record 4095 holds the byte 80, as record 79 does.
std::string recordsText(int first, int last) {
    std::string bytes;
    for (int n = first; n <= last; ++n) bytes += std::string(32, static_cast<char>(n % 251 + 1));
    return bytes;
}

class TextFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
};

TEST_F(TextFileTest, RecordsByNumberWithZerosBeyondTheEnd) {
    // Four whole records and six bytes of a fifth.
    TextFile file = TextFile::open(dir.write("T.REF", numberedRecords(4) + "abcdef"));
    const Record third = file.record(3);
    EXPECT_EQ(std::string(third.begin(), third.end()), std::string(32, '\x04'));

    const Record partial = file.record(5);
    EXPECT_EQ(std::string(partial.begin(), partial.end()), "abcdef" + std::string(26, '\0'));
    EXPECT_EQ(file.record(6), Record{});
    EXPECT_EQ(file.record(100000), Record{});
}

TEST_F(TextFileTest, RecordZeroOrBelowIsFailure63) {
    TextFile file = TextFile::open(dir.write("T.REF", numberedRecords(2)));
    for (int n : {0, -1, -32768}) {
        EXPECT_EQ(failureOf([&] { file.record(n); }), failure::BAD_RECORD_NUMBER) << n;
    }
}

// Pointer p starts at record p / 8 and covers p % 8 + 1 records: 8 names record 1 alone, and 23
// gives 2 with remainder 7, so records 2 to 9.
TEST_F(TextFileTest, PointersNameOneToEightRecords) {
    TextFile file = TextFile::open(dir.write("T.REF", numberedRecords(4100)));
    EXPECT_EQ(file.text(8), recordsText(1, 1));
    EXPECT_EQ(file.text(23), recordsText(2, 9));
    EXPECT_EQ(file.text(15), recordsText(1, 8));
    // The largest pointer: records 4095 to 4102, the last two beyond the end.
    EXPECT_EQ(file.text(32767), recordsText(4095, 4100) + std::string(64, '\0'));
}

// Division truncates toward zero, so -9 gives record -1 and remainder -1: a count of 0, and no
// failure because no record is read. With -8 the remainder is 0, so one record is due and record
// -1 fails.
TEST_F(TextFileTest, NegativeAndZeroRecordPointers) {
    TextFile file = TextFile::open(dir.write("T.REF", numberedRecords(4)));
    // A negative remainder reads nothing at all.
    for (int p : {-1, -7, -9, -32767}) EXPECT_EQ(file.text(static_cast<Int16>(p)), "") << p;
    // A first record of 0 or below with records to read is failure 63.
    for (int p : {0, 1, 7, -8, -16, -32768}) {
        EXPECT_EQ(failureOf([&] { file.text(static_cast<Int16>(p)); }), failure::BAD_RECORD_NUMBER) << p;
    }
}

TEST_F(TextFileTest, TextsAreReadFreshOnEveryUse) {
    const auto path = dir.write("T.REF", numberedRecords(2));
    TextFile file = TextFile::open(path);
    EXPECT_EQ(file.text(8), recordsText(1, 1));
    // Overwrites the same path while file stays open, so a text kept from the first call would
    // show here.
    dir.write("T.REF", std::string(64, 'z'));
    EXPECT_EQ(file.text(8), std::string(32, 'z'));
}

TEST_F(TextFileTest, HeaderFromRecordTwoWithBigEndianPairs) {
    std::string bytes(64, ' ');
    const std::string header = "\x07\x0A\x05\x04\x03\x02\x01\x02\x80\x01";
    // Record 2 starts at offset 32. After six single bytes come two pairs, high byte first: 01 02
    // is 256 + 2 = 258, and 80 01 is 32769 - 65536 = -32767.
    bytes.replace(32, header.size(), header);
    const DatabaseHeader h = TextFile::open(dir.write("T.REF", bytes)).header();
    EXPECT_EQ(h.reserved, 7);
    EXPECT_EQ(h.nounsPerVerb, 10);
    EXPECT_EQ(h.objectEnd, 5);
    EXPECT_EQ(h.roomEnd, 4);
    EXPECT_EQ(h.messageCount, 3);
    EXPECT_EQ(h.autoActionEnd, 2);
    EXPECT_EQ(h.reservedPair, 258);
    EXPECT_EQ(h.actionEntryCount, -32767);  // a high byte of 128 or more is negative
}

TEST_F(TextFileTest, MissingFileIsCreatedEmptyAndReadsAsZeros) {
    const auto path = dir.file("NEW.REF");
    TextFile file = TextFile::open(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    const DatabaseHeader h = file.header();
    EXPECT_EQ(h.objectEnd, 0);
    EXPECT_EQ(h.actionEntryCount, 0);
    EXPECT_EQ(file.text(8), std::string(32, '\0'));
}

TEST_F(TextFileTest, OpenFailuresAreMapped) {
    EXPECT_EQ(failureOf([&] { TextFile::open(dir.file("nodir") / "A.REF"); }), failure::PATH_NOT_FOUND);
}

TEST_F(TextFileTest, MovingHandsTheFileOver) {
    TextFile first = TextFile::open(dir.write("T.REF", numberedRecords(1)));
    TextFile second = std::move(first);
    EXPECT_FALSE(first.isOpen());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(second.isOpen());
    EXPECT_EQ(second.text(8), recordsText(1, 1));

    TextFile third;
    EXPECT_EQ(third.record(1), Record{});  // no file: zeros
    third = std::move(second);
    EXPECT_EQ(third.text(8), recordsText(1, 1));
    third.close();
    EXPECT_FALSE(third.isOpen());
}

}  // namespace
}  // namespace quorvan
