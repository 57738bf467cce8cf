// Number items read in bulk from a data file larger than the reader's buffer:
// qdb's one-number-a-line form mixed with every other form, so that items of
// each kind straddle the buffer's refills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatabaseTestSupport.h"
#include "database/DataFile.h"

namespace quorvan {
namespace {

using testing::failureOf;
using testing::ScratchDir;

// The text to read and the values expected from it, kept in step: values[i] belongs to item i.
struct Items {
    std::string text;
    std::vector<Int16> values;
};

// Multiplying by 7919 modulo 32768 spreads the values over 0 to 32767, so the digit counts vary
// and both v and -v fit Int16.
Items mixedItems(int count) {
    Items items;
    for (int i = 0; i < count; ++i) {
        const int v = (i * 7919) % 32768;
        const std::string digits = std::to_string(v);
        switch (i % 8) {
            // The forms that do not give v push their own value and use continue to skip the
            // common push below.
            case 0: items.text += "0\r\n"; items.values.push_back(0); continue;
            case 1: items.text += digits + "\r\n"; break;
            case 2: items.text += "-" + digits + ","; items.values.push_back(static_cast<Int16>(-v)); continue;
            case 3: items.text += " " + digits + "  ,"; break;
            // The lone CR ends this item, and the LF that opens the next form follows directly, so
            // the pair can also be split by a refill.
            case 4: items.text += digits + "\r"; break;
            case 5: items.text += "\n" + digits + "\r\n"; break;
            case 6: items.text += digits + "AB,"; break;
            case 7: items.text += "0000" + digits + "\r\n"; break;
        }
        items.values.push_back(static_cast<Int16>(v));
    }
    return items;
}

TEST(DataFileBulk, EveryFormAcrossRefillsReadsAsItemByItem) {
    const Items items = mixedItems(20000);
    ASSERT_GT(items.text.size(), 100000U);
    ScratchDir dir;
    const auto path = dir.write("MIX.DAT", items.text + "END");

    DataFile bulk = DataFile::open(path);
    std::vector<Int16> values(items.values.size());
    bulk.readNumberItems(values);
    EXPECT_EQ(values, items.values);
    // Shows that the bulk read stopped right behind the last item's line end and took nothing
    // further.
    EXPECT_EQ(bulk.readRaw(3), "END");

    DataFile single = DataFile::open(path);
    for (std::size_t i = 0; i < items.values.size(); ++i) {
        ASSERT_EQ(single.readNumberItem(), items.values[i]) << "item " << i;
    }
}

// Four plain zero lines come first, so the bulk read is already under way when it meets the bad
// item or the end mark.
TEST(DataFileBulk, OverflowAndByte26StopTheLineForm) {
    const std::string zeros = "0\r\n0\r\n0\r\n0\r\n";
    for (const std::string too_big : {"32768\r\n", "999999\r\n", "1234567\r\n"}) {
        DataFile file = DataFile::fromBytes(zeros + too_big + zeros);
        std::vector<Int16> values(8);
        EXPECT_EQ(failureOf([&] { file.readNumberItems(values); }), failure::OVERFLOW) << too_big;
    }
    DataFile ended = DataFile::fromBytes(zeros + "\x1A" + zeros);
    std::vector<Int16> values(5);
    EXPECT_EQ(failureOf([&] { ended.readNumberItems(values); }), failure::INPUT_PAST_END);
    EXPECT_EQ(values, (std::vector<Int16>{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace quorvan
