/*
 * Checks that each expiry reaches the object and context its timer was started with, and that a
 * restart, Kill or the destructor ends the system timer behind a TTimer. Registra appends its
 * arguments to the shared vector llamadas, which SetUp empties because it outlives each fixture.
 * Time moves by hand: Pasa first advances the fake clock and then dispatches, so an expiry can
 * only show up after such a step.
 */
#include "base/TTimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock/ClockFake.h"
#include "platform/timers/Timers.h"

namespace {

// One callback call: the context and the timer it came with.
struct Llamada {
    void* contexto;
    TTimer* timer;
};
std::vector<Llamada> llamadas;

void Registra(void* contexto, TTimer* timer)
{
    llamadas.push_back({contexto, timer});
}

class TTimerTest : public ::testing::Test {
protected:
    void SetUp() override { llamadas.clear(); }

    // Moves the clock on and runs this thread's expired timers.
    void Pasa(uint32_t ms)
    {
        reloj.Advance(ms);
        plat::DispatchTimers();
    }

    plat::ClockFake reloj;
    int contexto_a = 0, contexto_b = 0;
};

TEST_F(TTimerTest, EachExpiryReachesItsOwnTimer)
{
    TTimer a, b;
    EXPECT_EQ(a.Get_Id(), 0u);
    const uint32_t id_a = a.Start(100, Registra, &contexto_a);
    const uint32_t id_b = b.Start(150, Registra, &contexto_b);
    EXPECT_NE(id_a, 0u);
    EXPECT_NE(id_b, 0u);
    EXPECT_NE(id_a, id_b);
    EXPECT_EQ(a.Get_Id(), id_a);

    Pasa(100);
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].timer, &a) << "an earlier timer still reaches its object";
    EXPECT_EQ(llamadas[0].contexto, &contexto_a);
    // The clock now stands at 150, where b is due; a could expire again only at 200, so exactly
    // one call is added.
    Pasa(50);
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[1].timer, &b);
    EXPECT_EQ(llamadas[1].contexto, &contexto_b);
}

TEST_F(TTimerTest, StartKillsTheRunningTimerAndKillKeepsTheId)
{
    TTimer a;
    const uint32_t primero = a.Start(100, Registra, &contexto_a);
    const uint32_t segundo = a.Start(300, Registra, &contexto_b);
    EXPECT_NE(primero, segundo);
    EXPECT_FALSE(plat::KillTimer(primero)) << "the first system timer was killed";
    Pasa(100);
    EXPECT_TRUE(llamadas.empty());
    // Both starts happened at time 0, so 100 + 200 completes the 300 ms of the second one.
    Pasa(200);
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].contexto, &contexto_b);

    a.Kill();
    EXPECT_EQ(a.Get_Id(), segundo);
    EXPECT_FALSE(plat::KillTimer(segundo));
    Pasa(300);
    EXPECT_EQ(llamadas.size(), 1u);
    a.Kill();  // killing again changes nothing
    EXPECT_EQ(a.Get_Id(), segundo);
}

TEST_F(TTimerTest, ADestroyedTimerIsNoLongerReached)
{
    // The id outlives the inner scope, so the test can ask for the system timer after the
    // destructor has run.
    uint32_t id = 0;
    {
        TTimer a;
        id = a.Start(100, Registra, &contexto_a);
    }
    EXPECT_FALSE(plat::KillTimer(id));
    TTimer b;
    b.Start(100, Registra, &contexto_b);
    Pasa(100);
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].timer, &b);
}

// A callback that kills its own timer at its first expiry.
void Para(void* contexto, TTimer* timer)
{
    ++*static_cast<int*>(contexto);
    timer->Kill();
}

TEST_F(TTimerTest, ACallbackMayKillItsOwnTimer)
{
    int veces = 0;
    TTimer a;
    a.Start(10, Para, &veces);
    Pasa(10);
    // A second full period: had Kill not taken effect inside the callback, veces would reach 2.
    Pasa(10);
    EXPECT_EQ(veces, 1);
}

}  // namespace
