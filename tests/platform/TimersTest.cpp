/*
 * Exercises timers against a fake clock, so no real time passes. Moving the clock runs nothing by
 * itself: expiries happen inside DispatchTimers, which calls Registra and returns how many timers
 * it ran. Registra logs the ids in a global list, since the callback receives nothing but the id,
 * and the fixture empties that list before each test.
 */
#include "platform/timers/Timers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/clock/ClockFake.h"

namespace {

std::vector<uint32_t> expirados;
// A timer the next expiry of Registra kills; 0 for none.
uint32_t a_matar = 0;

void Registra(uint32_t id)
{
    expirados.push_back(id);
    if (a_matar != 0) {
        plat::KillTimer(a_matar);
        a_matar = 0;
    }
}

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        expirados.clear();
        a_matar = 0;
    }
    void TearDown() override
    {
        // The result is ignored because a test may already have killed some of these.
        for (uint32_t id : creados) plat::KillTimer(id);
    }

    uint32_t Crea(uint32_t interval)
    {
        const uint32_t id = plat::SetTimer(interval, Registra);
        creados.push_back(id);
        return id;
    }

    plat::ClockFake reloj;
    std::vector<uint32_t> creados;
};

TEST_F(TimersTest, TimersExpireOnTheClockWhenDispatched)
{
    const uint32_t a = Crea(100);
    const uint32_t b = Crea(250);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);

    reloj.Advance(99);
    EXPECT_EQ(plat::DispatchTimers(), 0);
    reloj.Advance(1);
    EXPECT_EQ(plat::DispatchTimers(), 1);
    EXPECT_EQ(expirados, std::vector<uint32_t>{a});

    // Missed intervals give one expiry, and the next interval starts at the dispatch.
    reloj.Advance(400);
    // The clock stands at 500. Timer a was due at 200 and b at 250, so both run once; a is next
    // due at 600, not at 200 plus some multiple.
    EXPECT_EQ(plat::DispatchTimers(), 2);
    reloj.Advance(99);
    EXPECT_EQ(plat::DispatchTimers(), 0);
    reloj.Advance(1);
    EXPECT_EQ(plat::DispatchTimers(), 1);
    EXPECT_EQ(expirados, (std::vector<uint32_t>{a, a, b, a}));

    EXPECT_TRUE(plat::KillTimer(a));
    EXPECT_FALSE(plat::KillTimer(a));
    reloj.Advance(1000);
    EXPECT_EQ(plat::DispatchTimers(), 1);
    EXPECT_EQ(expirados.back(), b);
}

TEST_F(TimersTest, AProcedureMayKillATimerOfTheSameDispatch)
{
    const uint32_t a = Crea(10);
    const uint32_t b = Crea(10);
    // Both timers are due at 10, but a runs first and kills b, so b must be skipped although it
    // was already due.
    a_matar = b;
    reloj.Advance(10);
    EXPECT_EQ(plat::DispatchTimers(), 1);
    EXPECT_EQ(expirados, std::vector<uint32_t>{a});
}

TEST_F(TimersTest, OnlyTheStartingThreadRunsATimer)
{
    uint32_t ajeno = 0;
    std::thread([&] { ajeno = plat::SetTimer(10, Registra); }).join();
    // This timer did not go through Crea, so it is listed by hand for the cleanup.
    creados.push_back(ajeno);
    reloj.Advance(10);
    EXPECT_EQ(plat::DispatchTimers(), 0);
    EXPECT_TRUE(expirados.empty());
    EXPECT_TRUE(plat::KillTimer(ajeno)) << "any thread may kill it";
}

TEST_F(TimersTest, BadArgumentsAreRefused)
{
    EXPECT_EQ(plat::SetTimer(10, nullptr), 0u);
    EXPECT_FALSE(plat::KillTimer(0));
}

}  // namespace
