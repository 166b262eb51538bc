// The volume page: steps of the bar's increment held within 0 to 100, and the mute that
// disables the steps and gives the volume back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "PaginasFixture.h"
#include "ui/app/TPageVolume.h"
#include "ui/framework/TPDAUIEngineElementButton.h"
#include "ui/framework/TPDAUIEngineElementProgressBar.h"

namespace {

using VolumePage = PaginasFixture;

// Volume 98 with increment 5 goes up to 100, volume 3 down to 0; the bar and the icon's text
// follow.
TEST_F(VolumePage, TheStepsStayWithinTheRange)
{
    struct Caso {
        int32_t volumen;
        const char* orden;
        int32_t despues;
    };
    for (const Caso& c : {Caso{98, "volumeUp", 100}, Caso{3, "volumeDown", 0}, Caso{50, "volumeUp", 55},
                          Caso{50, "volumeDown", 45}, Caso{100, "volumeUp", 100}}) {
        motor->volumen = c.volumen;
        TPageVolume p(&App());
        Muestra(p);
        EXPECT_EQ(p.pgbVolumne->increment, 5);
        EXPECT_EQ(p.pgbVolumne->value, c.volumen);
        p.RaiseCommand(c.orden);
        EXPECT_EQ(motor->volumen, c.despues) << c.volumen << " " << c.orden;
        EXPECT_EQ(p.pgbVolumne->value, c.despues);
        EXPECT_EQ(std::string(p.btnVolumeIcon->label.c_str()), std::to_string(c.despues) + " %");
        Solo_Fondo();
    }
}

// While muted the steps are disabled and the icon looks pressed; "mute" again restores the
// sound with the volume unchanged. "cancel" closes with 0; other commands travel on.
TEST_F(VolumePage, MuteDisablesTheStepsAndKeepsTheVolume)
{
    motor->volumen = 40;
    TPageVolume p(&App());
    Muestra(p);
    EXPECT_TRUE(p.btnVolumeUp->enabled);
    p.RaiseCommand("mute");
    EXPECT_TRUE(motor->mudo);
    EXPECT_FALSE(p.btnVolumeUp->enabled);
    EXPECT_FALSE(p.btnVolumeDown->enabled);
    EXPECT_TRUE(p.btnVolumeIcon->down);
    p.RaiseCommand("mute");
    EXPECT_FALSE(motor->mudo);
    EXPECT_EQ(motor->volumen, 40);
    EXPECT_TRUE(p.btnVolumeDown->enabled);
    EXPECT_FALSE(p.btnVolumeIcon->down);
    TPDAUIEngineCommand otro(nullptr, "ok");
    p.OnCommand(otro);
    EXPECT_EQ(otro.handled, 0);
    p.RaiseCommand("cancel");
    EXPECT_EQ(p.closing, 1);
    EXPECT_EQ(p.resultCode, 0);
}

}  // namespace
