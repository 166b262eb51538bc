// The extra point columns an I record declares, and the pilot defaults a downloaded flight takes.
#include "tracks/TCampoPuntVol.h"

#include <gtest/gtest.h>

#include "base/TConfig.h"
#include "tracks/TVolGPS.h"

namespace {

TEST(TCamposPuntVol, AnIRecordGivesItsColumnsInOrder)
{
    TCamposPuntVol campos;
    ASSERT_TRUE(campos.Parse_I_Record("I073639VAR4042IAS4345HDT4648GSP4951WDI5254WVE5557TMP"));
    ASSERT_EQ(campos.Num(), 7);
    const int esperados[7][3] = {{10, 36, 39}, {4, 40, 42}, {16, 43, 45}, {3, 46, 48},
                                 {9, 49, 51},  {8, 52, 54}, {11, 55, 57}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(campos[i].campo, esperados[i][0]) << i;
        EXPECT_EQ(campos[i].primer_byte, esperados[i][1]) << i;
        EXPECT_EQ(campos[i].ultimo_byte, esperados[i][2]) << i;
    }
    // An unknown code is kept as a column of no field; a record is read again from empty.
    ASSERT_TRUE(campos.Parse_I_Record("I013638XYZ"));
    ASSERT_EQ(campos.Num(), 1);
    EXPECT_EQ(campos[0].campo, -1);
}

TEST(TCamposPuntVol, MalformedRecordsStopAtTheirFirstBadBlock)
{
    const std::pair<const char*, int> casos[] = {
        {"I023639VAR40", 1},          // the second block is cut
        {"I023639VARxx42IAS", 1},     // not digits
        {"I023936VAR4042IAS", 0},     // the last byte before the first
        {"I993639VAR", 1},            // more announced than present
        {"I00", 0},
    };
    for (const auto& c : casos) {
        TCamposPuntVol campos;
        EXPECT_TRUE(campos.Parse_I_Record(c.first)) << c.first;
        EXPECT_EQ(campos.Num(), c.second) << c.first;
    }
    const char* const malos[] = {"", "B0736", "I", "Ix1", nullptr};
    for (const char* malo : malos) {
        TCamposPuntVol campos;
        EXPECT_FALSE(campos.Parse_I_Record(malo));
        EXPECT_EQ(campos.Num(), 0);
    }
}

TEST(TVolGPSVuelo, PilotDefaultsComeFromTheSettings)
{
    ASSERT_NE(Config, nullptr);
    Config->Defaults.Defecto_Nombre_Despegue = "Organya";
    Config->Defaults.Defecto_Nombre_Piloto = "ANA";
    Config->Defaults.Defecto_Glider_Type = "Hornet";
    Config->Defaults.Default_glider_id = "D-4449";
    Config->Defaults.Default_competition_id = "TH";
    Config->Defaults.Default_competition_class = "CLUB";
    TVolGPS v(nullptr);
    v.texto_cabecera_2 = "HFXYZ\r\n";
    v.Set_Pilot_Defaults();
    EXPECT_STREQ(v.nombre_despegue.c_str(), "Organya");
    EXPECT_STREQ(v.nombre_piloto.c_str(), "ANA");
    EXPECT_STREQ(v.tipo_planeador.c_str(), "Hornet");
    EXPECT_STREQ(v.id_planeador.c_str(), "D-4449");
    EXPECT_STREQ(v.id_competicion.c_str(), "TH");
    EXPECT_STREQ(v.clase_competicion.c_str(), "CLUB");
    EXPECT_TRUE(v.texto_cabecera_2.IsEmpty());
    for (auto* s : {&Config->Defaults.Defecto_Nombre_Despegue, &Config->Defaults.Defecto_Nombre_Piloto,
                    &Config->Defaults.Defecto_Glider_Type, &Config->Defaults.Default_glider_id,
                    &Config->Defaults.Default_competition_id, &Config->Defaults.Default_competition_class})
        *s = "";
}

}  // namespace
