#include "core/PocketSH.h"

#include <gtest/gtest.h>

#include "core/Ventanas.h"
#include "platform/power/PowerFake.h"

namespace {

TEST(PocketSHTest, ThePowerFunctionIsBoundOnFirstUse)
{
    plat::PowerFake energia;
    energia.Set(plat::kAcLineOffline, 64);
    Desvincula_PocketSH();
    plat::SystemPowerStatusEx s{};
    ASSERT_TRUE(Estado_Energia_Ex(&s, true));
    EXPECT_EQ(s.acLineStatus, plat::kAcLineOffline);
    EXPECT_EQ(s.batteryLifePercent, 64);
    EXPECT_FALSE(Estado_Energia_Ex(nullptr, false));

    // Bound: a function that goes missing later is still called.
    energia.SetMissing(true);
    EXPECT_TRUE(Estado_Energia_Ex(&s, false));
    // Bound again while missing: false, and the system is not asked.
    Desvincula_PocketSH();
    const int lecturas = energia.Reads();
    EXPECT_FALSE(Estado_Energia_Ex(&s, false));
    EXPECT_EQ(energia.Reads(), lecturas);
    Desvincula_PocketSH();
}

TEST(VentanasTest, BothHandlesAreNullAtLoad)
{
    EXPECT_EQ(hWndPrincipal, nullptr);
    EXPECT_EQ(hWndPadreDialogos, nullptr);
}

}  // namespace
