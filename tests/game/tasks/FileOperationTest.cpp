/*
 * Checks how records of a value and a text are saved to a real file and read back. Each test
 * points the writable path at a temporary directory made for it, then saves a list or writes raw
 * bytes, and compares what reading returns. The fixture has its own encoder for the expected
 * bytes, so the layout is checked independently of the code under test. The last test kills a
 * forked child in the middle of repeated saves.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "utils/FileOperation.h"

namespace {

using Records = std::vector<std::pair<int64_t, std::string>>;

class FileOperationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = engine::FileUtils::getInstance()->getWritablePath();
        engine::FileUtils::getInstance()->setWritablePath(
            testenv::makeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { engine::FileUtils::getInstance()->setWritablePath(saved_); }

    static void save(const Records& records)
    {
        std::vector<std::unique_ptr<ItemNotifyModel>> owned;
        std::vector<ItemNotifyModel*> list;
        for (const auto& r : records) {
            // When owned grows, the unique_ptrs move but the models stay put, so the raw pointers
            // in list remain valid through saveNotify.
            owned.push_back(std::make_unique<ItemNotifyModel>(ItemNotifyModel{r.first, r.second}));
            list.push_back(owned.back().get());
        }
        FileOperation::saveNotify(list);
    }
    static Records read()
    {
        Records out;
        for (ItemNotifyModel* item : FileOperation::readNotify()) {
            out.emplace_back(item->value, item->text);
            // The items from readNotify are heap objects that the caller must delete.
            delete item;
        }
        return out;
    }
    static std::string fileBytes()
    {
        std::ifstream in(FileOperation::getPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeBytes(const std::string& bytes)
    {
        std::ofstream(FileOperation::getPath(), std::ios::binary) << bytes;
    }
    /// One record as the file holds it.
    static std::string record(int64_t value, int32_t length, const std::string& text)
    {
        std::string out;
        // Shifting the unsigned form keeps a negative number's bit pattern: a length of -1 becomes
        // four 0xFF bytes. The length is separate from the text so that a head can disagree with
        // what follows it.
        for (int i = 0; i < 8; ++i) out += static_cast<char>(static_cast<uint64_t>(value) >> (8 * i));
        for (int i = 0; i < 4; ++i) out += static_cast<char>(static_cast<uint32_t>(length) >> (8 * i));
        return out + text;
    }

    std::string saved_;
};

TEST_F(FileOperationTest, RoundTripKeepsPositiveRecordsInOrderInTheLittleEndianLayout)
{
    save({{5, "năm"}, {0, "zero"}, {-3, "minus"}, {int64_t{1} << 40, ""}, {2, "two"}});
    EXPECT_EQ(read(), (Records{{5, "năm"}, {int64_t{1} << 40, ""}, {2, "two"}}));
    EXPECT_EQ(fileBytes().substr(0, 16), record(5, 4, "năm").substr(0, 16));
    // The values 0 and -3 are in the file too, so reading is what drops them: 60 bytes of heads
    // plus 16 of text, with "năm" taking 4, make 76.
    EXPECT_EQ(fileBytes().size(), 5 * 12u + 4 + 4 + 5 + 0 + 3);

    save({});
    EXPECT_EQ(fileBytes(), "");
    EXPECT_EQ(read(), Records{});
}

TEST_F(FileOperationTest, MissingFileReadsEmptyAndLogs)
{
    engine::LogCapture log;
    EXPECT_EQ(read(), Records{});
    EXPECT_EQ(log.count("can not open file"), 1);
}

TEST_F(FileOperationTest, TextOver299BytesIsRefusedAndTheOthersSaved)
{
    const std::string limit(299, 'a');
    save({{1, "x"}, {2, std::string(300, 'b')}, {3, limit}});
    EXPECT_EQ(read(), (Records{{1, "x"}, {3, limit}}));
}

TEST_F(FileOperationTest, BadLengthStopsReadingKeepingEarlierRecords)
{
    struct Case {
        const char* what;
        std::string tail;
    };
    const std::string first = record(1, 2, "ok");
    // The first two tails end in a well-formed record 3 that must not turn up: reading stops at a
    // bad length instead of skipping on.
    const Case cases[] = {
        {"negative length", record(2, -1, "zz") + record(3, 1, "c")},
        {"length over 299", record(2, 300, std::string(300, 'z')) + record(3, 1, "c")},
        {"huge length", record(2, 0x7fffffff, "zz")},
        {"text cut short", record(2, 10, "abc")},
        {"head cut short", record(2, 1, "a").substr(0, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(first + c.tail);
        EXPECT_EQ(read(), (Records{{1, "ok"}}));
    }
    writeBytes(first + record(2, 299, std::string(299, 'y')));
    EXPECT_EQ(read().size(), 2u) << "299 bytes is still a valid length";
}

// The child saves one of two lists over and over and is killed at some moment; the file then holds one of the
// lists whole.
TEST_F(FileOperationTest, KillDuringSavesLeavesAWholeFile)
{
    Records a, b;
    // The lists differ in values and text lengths, so a mixture of both or a shortened list equals
    // neither.
    for (int i = 1; i <= 200; ++i) {
        a.emplace_back(i, std::string(250, 'a'));
        b.emplace_back(i + 1000, std::string(120, 'b'));
    }
    // Puts a whole list in place first, since the kill may arrive before the child completes a
    // save.
    save(a);
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no exit, so the child never runs on into the test runner's code.
            for (int i = 0;; ++i) save(i % 2 ? a : b);
        }
        usleep(static_cast<useconds_t>(3000 + 2000 * round));
        kill(child, SIGKILL);
        int status = 0;
        // SIGKILL takes effect asynchronously; waiting ensures that the child has stopped writing
        // before the file is read.
        waitpid(child, &status, 0);
        const Records now = read();
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " records";
    }
}

} // namespace
