/*
 * These tests pin down how DStringTmp objects borrow text buffers from the pool that Pool_DString
 * points to and give them back when destroyed. Most run in a fixture that swaps in an empty pool,
 * so buffer counts and addresses can be predicted. Strings live in inner blocks because the
 * release under test happens at destruction.
 */
#include "base/TPoolDString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Puts a fresh pool in place of the engine's for the length of a test.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = Pool_DString;
        Pool_DString = &pool;
    }
    // Runs after the test body's locals are gone, so their buffers have already come back to this
    // pool and not to the engine's.
    void TearDown() override { Pool_DString = previous; }

    TPoolDString pool;
    TPoolDString* previous = nullptr;
};

// Uses plain TEST, not the fixture, so it sees the pool made at load time.
TEST(PoolGlobalTest, TheEnginePoolExistsAfterLoad)
{
    ASSERT_NE(Pool_DString, nullptr);
    EXPECT_LE(Pool_DString->Num(), kBuffersPool);
}

TEST_F(PoolTest, AReleasedBufferGoesToTheNextTemporaryWithAnEmptyText)
{
    const char* buffer = nullptr;
    {
        DStringTmp s;
        EXPECT_EQ(s.clentot(), 0);  // the pool was empty: no buffer
        s = "abcdefghijklmnopqrst";
        buffer = s.c_str();
    }
    EXPECT_EQ(pool.Num(), 1);
    DStringTmp next;
    EXPECT_EQ(next.c_str(), buffer);
    EXPECT_STREQ(next.c_str(), "");
    EXPECT_EQ(pool.Num(), 0);
    // Appending must start at the beginning: a length left over from the 20 letters would put the
    // x after them.
    next << "x";
    EXPECT_STREQ(next.c_str(), "x");
}

TEST_F(PoolTest, TheLastReleasedBufferIsTakenFirst)
{
    const char* first = nullptr;
    const char* second = nullptr;
    {
        // Held by pointer so the release order can be chosen: a goes first, then b, which makes
        // b's buffer the top of the stack.
        auto a = std::make_unique<DStringTmp>();
        auto b = std::make_unique<DStringTmp>();
        *a = "first";
        *b = "second";
        first = a->c_str();
        second = b->c_str();
        a.reset();
        b.reset();
    }
    DStringTmp x;
    DStringTmp y;
    EXPECT_EQ(x.c_str(), second);
    EXPECT_EQ(y.c_str(), first);
}

// The limit is on capacity, not on the number of buffers: room for 300 characters is over it, room
// for 200 is not.
TEST_F(PoolTest, BuffersPastTheCapacityBoundAreFreedNotKept)
{
    {
        DStringTmp s;
        s.rellena('z', 300);
        EXPECT_GT(s.clentot(), kCapacidadMaxPool);
    }
    EXPECT_EQ(pool.Num(), 0);
    {
        DStringTmp s;
        s.rellena('z', 200);
        ASSERT_LE(s.clentot(), kCapacidadMaxPool);
    }
    EXPECT_EQ(pool.Num(), 1);
}

TEST_F(PoolTest, AFullPoolFreesFurtherReleases)
{
    {
        // All the strings must be alive together; made one after another, they would keep reusing
        // a single buffer.
        std::vector<std::unique_ptr<DStringTmp>> strings;
        for (int i = 0; i < kBuffersPool + 1; ++i) {
            strings.push_back(std::make_unique<DStringTmp>());
            strings.back()->itoa(i);
        }
    }
    EXPECT_EQ(pool.Num(), kBuffersPool);
    DStringTmp one_more;
    EXPECT_EQ(pool.Num(), kBuffersPool - 1);
}

TEST_F(PoolTest, ARecycledBufferForgetsItsCodePageAndPrecision)
{
    {
        DStringTmp s;
        s = "text";
        s.SetCodepage(1254);
        s.SetPrecision_Floats(6);
    }
    DStringTmp s;
    // Proves the buffer really came from the pool; otherwise the checks below would pass on a new
    // one.
    ASSERT_GT(s.clentot(), 0);
    EXPECT_EQ(s.f_codepageC(), 0);
    s << 2.5;
    DString fresh;
    fresh << 2.5;
    EXPECT_STREQ(s.c_str(), fresh.c_str());
}

TEST_F(PoolTest, AnEmptiedPoolHandsOutNothingAndFreesWhatComesBack)
{
    // Takes its buffer before the emptying and returns it after, when the pool must no longer keep
    // it.
    auto late = std::make_unique<DStringTmp>();
    *late = "released after the emptying";
    {
        DStringTmp s;
        s = "held";
    }
    ASSERT_EQ(pool.Num(), 1);
    pool.Vacia();
    EXPECT_EQ(pool.Num(), 0);
    DStringTmp after;
    EXPECT_EQ(after.clentot(), 0);
    late.reset();  // its buffer is freed (the sanitizer sees a leak or a double free otherwise)
    EXPECT_EQ(pool.Num(), 0);
    pool.Vacia();  // a second emptying is harmless
}

TEST_F(PoolTest, EightThreadsShareThePoolWithoutSharingABuffer)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            const std::string mine(static_cast<size_t>(10 + t), static_cast<char>('a' + t));
            for (int i = 0; i < kRounds; ++i) {
                DStringTmp a;
                DStringTmp b;
                if (!a.IsEmpty() || !b.IsEmpty()) ++wrong;
                a = mine.c_str();
                b << mine.c_str() << i;
                // Gives other threads a chance to overwrite the text if two strings were handed
                // the same buffer.
                std::this_thread::yield();
                if (a.Strcmp(mine.c_str()) != 0 || b.strncmp(mine.c_str(), static_cast<int>(mine.size())) != 0)
                    ++wrong;
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(pool.Num(), 0);
    // Each thread holds two strings at most, so no more than 16 buffers are ever needed at once.
    EXPECT_LE(pool.Num(), 2 * kThreads);
}

}  // namespace
