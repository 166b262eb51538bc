// The device a downloaded track came from: name and version, serial number, protocol id and the
// pilot, who is kept when the device gives none.
#include <gtest/gtest.h>

#include "data/BalizasFixture.h"
#include "tracks/TVolGPS.h"

namespace {

using VolDispositivoTest = BalizasFixture;

TEST_F(VolDispositivoTest, SourceDeviceJoinsNameAndVersionAndKeepsAKnownPilot)
{
    TVolGPS t(nullptr);
    t.Set_Source_Device("Aircotec TOP Navigator TNCOM", "Ver:2.1", "12345", "Ana", "ATN");
    EXPECT_STREQ(t.dispositivo.c_str(), "Aircotec TOP Navigator TNCOM  Ver:2.1");
    EXPECT_STREQ(t.dispositivo_serie.c_str(), "12345");
    EXPECT_STREQ(t.dispositivo_extra.c_str(), "ATN");
    EXPECT_STREQ(t.nombre_piloto.c_str(), "Ana");

    t.Set_Source_Device("MLR", "SP24XC 2.70", "", "", "MLR");
    EXPECT_STREQ(t.dispositivo.c_str(), "MLR  SP24XC 2.70");
    EXPECT_STREQ(t.dispositivo_serie.c_str(), "");
    EXPECT_STREQ(t.nombre_piloto.c_str(), "Ana");  // an empty pilot leaves the one before
}

}  // namespace
