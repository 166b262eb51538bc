/*
 * These tests drive TPowerStatus::Get with a fake clock and a fake power source, and count the
 * reads to tell a new query from a repeated answer. Get asks the system again only when two
 * seconds have passed since its last attempt, and a failed attempt counts as one.
 */
#include "base/TPowerStatus.h"

#include <gtest/gtest.h>

#include "base/PocketSH.h"
#include "platform/clock/ClockFake.h"
#include "platform/power/PowerFake.h"

namespace {

class TPowerStatusTest : public ::testing::Test {
protected:
    void SetUp() override { Desvincula_PocketSH(); }
    void TearDown() override { Desvincula_PocketSH(); }

    // One Get; its result, with the outputs in the members.
    bool Get()
    {
        // Both outputs start at values that the failure checks do not expect, so a Get that leaves
        // them untouched is noticed.
        corriente = true;
        nivel = 12345;
        return estado.Get(corriente, nivel);
    }

    plat::ClockFake reloj;
    plat::PowerFake energia;
    TPowerStatus estado;
    bool corriente = false;
    uint32_t nivel = 0;
};

TEST_F(TPowerStatusTest, TheSystemIsAskedAtMostOnceEveryTwoSeconds)
{
    struct Caso {
        uint32_t inicio;
        uint32_t pausa;
        int consultas;
    };
    const Caso casos[] = {
        {100000, 1999, 1},
        {100000, 2000, 2},
        {0xFFFFFC00u, 1999, 1},  // the tick count wraps in between
        {0xFFFFFC00u, 2000, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.inicio << " + " << c.pausa);
        TPowerStatus s;
        // The fake is shared by all the cases, so only the increase in its reads counts.
        const int antes = energia.Reads();
        reloj.SetTickCount(c.inicio);
        energia.Set(plat::kAcLineOffline, 40);
        ASSERT_TRUE(s.Get(corriente, nivel));
        EXPECT_FALSE(corriente);
        EXPECT_EQ(nivel, 40u);
        energia.Set(plat::kAcLineOnline, 90);
        reloj.Advance(c.pausa);
        ASSERT_TRUE(s.Get(corriente, nivel));
        EXPECT_EQ(energia.Reads() - antes, c.consultas);
        EXPECT_EQ(corriente, c.consultas == 2);
        EXPECT_EQ(nivel, c.consultas == 2 ? 90u : 40u);
    }
}

// At tick 0 a zeroed time of last query would look less than two seconds old; the one read shows
// that a new object asks anyway.
TEST_F(TPowerStatusTest, TheFirstQueryAsksEvenAtTickZero)
{
    energia.Set(plat::kAcLineOnline, 77);
    EXPECT_TRUE(Get());
    EXPECT_TRUE(corriente);
    EXPECT_EQ(nivel, 77u);
    EXPECT_EQ(energia.Reads(), 1);
}

TEST_F(TPowerStatusTest, AFailedQueryKeepsTheAnswerBeforeIt)
{
    reloj.SetTickCount(50000);
    energia.Set(plat::kAcLineOnline, 80);
    ASSERT_TRUE(Get());

    energia.SetFailing(true);
    reloj.Advance(2000);
    EXPECT_FALSE(Get());
    EXPECT_FALSE(corriente);
    EXPECT_EQ(nivel, 0u);
    // 1999 ticks after the failure nothing is asked: the result is still false, but the outputs go
    // back to the earlier 80 on mains.
    reloj.Advance(1999);
    EXPECT_FALSE(Get()) << "the failure is kept with the answer before it";
    EXPECT_TRUE(corriente);
    EXPECT_EQ(nivel, 80u);
    EXPECT_EQ(energia.Reads(), 2);

    energia.SetFailing(false);
    energia.Set(plat::kAcLineOffline, 79);
    // Completes 2000 ticks since the failed attempt, so the system is asked again.
    reloj.Advance(1);
    EXPECT_TRUE(Get());
    EXPECT_FALSE(corriente);
    EXPECT_EQ(nivel, 79u);
}

TEST_F(TPowerStatusTest, AnUnknownLevelIsASuccessWithTheUnknownMark)
{
    energia.Set(plat::kAcLineOnline, plat::kBatteryPercentUnknown);
    EXPECT_TRUE(Get());
    EXPECT_TRUE(corriente);
    EXPECT_EQ(nivel, TPowerStatus::kNivelDesconocido);
}

// Unlike a failing query, a missing function is never called, hence zero reads.
TEST_F(TPowerStatusTest, AMissingSystemFunctionFailsWithoutAsking)
{
    energia.SetMissing(true);
    EXPECT_FALSE(Get());
    EXPECT_FALSE(corriente);
    EXPECT_EQ(nivel, 0u);
    EXPECT_EQ(energia.Reads(), 0);
}

}  // namespace
