#include "core/TimeBudget.h"

#include <gtest/gtest.h>

#include "core/TVisor_VelantisPocket.h"
#include "platform/clock/ClockFake.h"

namespace {

// Optional steps run while no more than 100 ms are spent in the frame; each adds its ticks, across
// the tick count's wrap too.
TEST(TimeBudgetTest, RefusesOnceMoreThanTheBudgetIsSpent)
{
    plat::ClockFake reloj;
    reloj.SetTickCount(0xFFFFFFF0u);
    TVisor_VelantisPocket visor;
    ASSERT_TRUE(TimeBudget_Begin(visor));
    reloj.Advance(0x20);
    TimeBudget_End(visor);
    EXPECT_EQ(visor.ms_pintado, 0x20u);
    ASSERT_TRUE(TimeBudget_Begin(visor));
    reloj.Advance(100 - 0x20);
    TimeBudget_End(visor);
    EXPECT_EQ(visor.ms_pintado, 100u);
    ASSERT_TRUE(TimeBudget_Begin(visor));  // exactly the budget spent: one more step
    reloj.Advance(1);
    TimeBudget_End(visor);
    const uint32_t inicio = visor.tick_inicio_pintado;
    reloj.Advance(5);
    EXPECT_FALSE(TimeBudget_Begin(visor));
    EXPECT_EQ(visor.tick_inicio_pintado, inicio);
    visor.ms_pintado = 0;  // the painter's new frame
    EXPECT_TRUE(TimeBudget_Begin(visor));
}

}  // namespace
