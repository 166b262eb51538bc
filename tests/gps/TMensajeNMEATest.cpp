// NMEA sentences: framing and checksum, the GGA and RMC readers, the short dispatcher and the
// GGA builder.
#include "gps/TMensajeNMEA.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "platform/MountFixture.h"
#include "support/ConfigPropia.h"

namespace {

constexpr char kGGA[] = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// A settings object of its own, so that the position-sentence setting can be chosen.
class TMensajeNMEATest : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        config.Pon();
        puerto.Activo = false;  // no geoid separation taken off
        puerto.Datum = -1;      // coordinates as received
    }
    void TearDown() override
    {
        config.Quita();
        MountFixture::TearDown();
    }

    ConfigPropia config;
    TConfigPuerto puerto{nullptr};
};

TEST_F(TMensajeNMEATest, FramingAndChecksum)
{
    struct Caso {
        std::string linea;
        bool leida;
        bool valida;
        const char* error;
    };
    const std::string sin_suma(kGGA, std::strlen(kGGA) - 5);
    const Caso casos[] = {
        {kGGA, true, true, ""},
        {sin_suma + "*48", true, false, ""},
        {sin_suma + "*4", false, false, "Error in NMEA message in checksum section"},
        {sin_suma, true, false, ""},
        {"garbage" + std::string(kGGA), true, true, ""},
        {"GPGGA,123519", false, false, "Wrong NMEA message. ($ symbol not found)"},
        {"$*47", false, false, "Error in NMEA message in checksum section"},
        {sin_suma + "*ZZ", true, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        TMensajeNMEA m;
        TErrorPr error;
        EXPECT_EQ(m.Lee(c.linea.c_str(), error), c.leida);
        EXPECT_EQ(m.Checksum_Valido, c.valida);
        EXPECT_STREQ(error.Mensaje.c_str(), c.error);
        if (!c.leida) {
            EXPECT_EQ(error.Codigo, 1);
        }
    }
}

TEST_F(TMensajeNMEATest, TypesAndFieldPlaces)
{
    TErrorPr error;
    TMensajeNMEA m;
    ASSERT_TRUE(m.Lee("$PMGNWPL,1,2", error));
    EXPECT_STREQ(m.Tipo.c_str(), "GNWPL");
    ASSERT_TRUE(m.Lee("$D,1", error));
    EXPECT_STREQ(m.Tipo.c_str(), "D");
    // Empty fields keep their places, trailing ones too.
    ASSERT_TRUE(m.Lee("$GPRMC,,V,,,,,,,,,,N", error));
    EXPECT_EQ(m.Num_Campos(), 13);
    ASSERT_TRUE(m.Lee(kGGA, error));
    EXPECT_EQ(m.Num_Campos(), 15);
    TDatosGPSActual r;
    ASSERT_TRUE(m.Lee("$GPRMC,,V,,,,,,,,,,N", error));
    EXPECT_TRUE(m.Lee_RMC(r, &puerto));
    EXPECT_FALSE(r.Fix);
}

TEST_F(TMensajeNMEATest, GgaGivesThePositionAltitudeAndQuality)
{
    TMensajeNMEA m;
    TErrorPr error;
    ASSERT_TRUE(m.Lee(kGGA, error));
    TDatosGPSActual r;
    EXPECT_TRUE(m.Trata_Sentencia(r, &puerto, ""));
    EXPECT_NEAR(r.Posicion.latitud, 48.1173, 1e-9);
    EXPECT_NEAR(r.Posicion.longitud, 11.516667, 1e-6);
    EXPECT_NEAR(r.Posicion.altitud, 545.4, 1e-3);
    EXPECT_TRUE(r.Fix);
    EXPECT_EQ(r.Satelites, 8);
    EXPECT_NEAR(r.HDOP, 0.9, 1e-6);
    EXPECT_EQ(r.Hora.hour, 12);
    EXPECT_EQ(r.Hora.minute, 35);
    EXPECT_FLOAT_EQ(r.Hora.seconds, 19);

    puerto.Activo = true;  // the geoid separation of the sentence is taken off
    TDatosGPSActual g;
    EXPECT_TRUE(m.Trata_Sentencia(g, &puerto, ""));
    EXPECT_NEAR(g.Posicion.altitud, 498.5, 1e-3);

    // A setting that asks for RMC leaves GGA alone.
    Config->TiempoReal.Comanda_NMEA_MovingMap = "RMC";
    TDatosGPSActual otro;
    EXPECT_FALSE(m.Trata_Sentencia(otro, &puerto, ""));
    EXPECT_FALSE(otro.Fix);
}

TEST_F(TMensajeNMEATest, RmcGivesDateSpeedAndCourse)
{
    TMensajeNMEA m;
    TErrorPr error;
    ASSERT_TRUE(m.Lee("$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68", error));
    EXPECT_TRUE(m.Checksum_Valido);
    TDatosGPSActual r;
    EXPECT_TRUE(m.Trata_Sentencia(r, &puerto, ""));
    EXPECT_TRUE(r.Fix);
    EXPECT_NEAR(r.Posicion.latitud, 49.274167, 1e-6);
    EXPECT_NEAR(r.Posicion.longitud, -123.185333, 1e-6);
    EXPECT_EQ(r.Hora.year, 2094);  // two-digit years are read as 20yy
    EXPECT_EQ(r.Hora.month, 11);
    EXPECT_EQ(r.Hora.day, 19);
    EXPECT_NEAR(r.Velocidad, 0.5 * 1852 / 3600, 1e-6);
    EXPECT_NEAR(r.Rumbo, 54.7 * M_PI / 180, 1e-6);
    EXPECT_NEAR(r.Rumbo_Corregido, (54.7 + 20.3) * M_PI / 180, 1e-5);
}

TEST_F(TMensajeNMEATest, RejectedFieldsLeaveNoPosition)
{
    struct Caso {
        const char* linea;
        bool resultado;
    };
    const Caso casos[] = {
        {"$GPGGA,123519,4807,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", false},  // no "."
        {"$GPGGA,123519,4807.,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", true},  // 48 degrees 7 minutes
        {"$GPGGA,123519,4807.038,N,01131.000,E", false},                       // cut short
        {"$GPGGA,123519,nan.0,N,inf.0,E,1,08,0.9,545.4,M,46.9,M,,", false},
        {"$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,", true},  // no fix
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        TMensajeNMEA m;
        TErrorPr error;
        ASSERT_TRUE(m.Lee(c.linea, error));
        TDatosGPSActual r;
        EXPECT_EQ(m.Lee_GGA(r, &puerto), c.resultado);
        EXPECT_TRUE(std::isfinite(r.Posicion.latitud));
        if (!r.Fix) {
            EXPECT_DOUBLE_EQ(r.Posicion.longitud, 200);
        }
    }
    TMensajeNMEA m;
    TErrorPr error;
    ASSERT_TRUE(m.Lee(casos[1].linea, error));
    TDatosGPSActual r;
    ASSERT_TRUE(m.Lee_GGA(r, &puerto));
    EXPECT_NEAR(r.Posicion.latitud, 48 + 7.0 / 60, 1e-9);
}

TEST_F(TMensajeNMEATest, SatelliteSentencesAreGathered)
{
    TDatosGPSActual r;
    const char* previo = "";
    DString tipos[3];
    const char* lineas[] = {"$GPGSV,2,1,08,01,40,083,46", "$GPGSV,2,2,08,02,17,308,41", "$GPGSA,A,3,04,05"};
    for (int i = 0; i < 3; ++i) {
        TMensajeNMEA m;
        TErrorPr error;
        ASSERT_TRUE(m.Lee(lineas[i], error));
        EXPECT_FALSE(m.Trata_Sentencia(r, &puerto, previo));
        tipos[i] = m.Tipo;
        previo = tipos[i].c_str();
    }
    EXPECT_STREQ(r.Texto_Satelites.c_str(), "$GPGSV,2,1,08,01,40,083,46$GPGSV,2,2,08,02,17,308,41");
    EXPECT_STREQ(r.Texto_GSA.c_str(), "$GPGSA,A,3,04,05");
}

TEST_F(TMensajeNMEATest, GgaBuiltAndReadBack)
{
    TDatosGPSActual r;
    r.Hora = TTempsUTC(2024, 5, 1, 10, 2, 3);
    r.Posicion.latitud = 47.9999999;
    r.Posicion.longitud = -11.5166667;
    r.Posicion.altitud = 120;
    TMensajeNMEA m;
    m.Genera_GGA(r);
    ASSERT_EQ(m.Campos_Salida.Num(), 15);
    EXPECT_STREQ(m.Campos_Salida[1].c_str(), "100203.000");
    EXPECT_STREQ(m.Campos_Salida[2].c_str(), "4800.000");  // minutes rounding up to 60 carry
    EXPECT_STREQ(m.Campos_Salida[4].c_str(), "01131.000");
    EXPECT_STREQ(m.Campos_Salida[5].c_str(), "W");
    DString texto;
    m.Genera_Sentencia(texto);
    EXPECT_EQ(texto.c_str()[0], '$');
    EXPECT_EQ(std::string(texto.c_str()).substr(texto.strlen() - 2), "\r\n");

    TMensajeNMEA l;
    TErrorPr error;
    ASSERT_TRUE(l.Lee(texto.c_str(), error));
    EXPECT_TRUE(l.Checksum_Valido);
    TDatosGPSActual leido;
    ASSERT_TRUE(l.Lee_GGA(leido, &puerto));
    EXPECT_NEAR(leido.Posicion.latitud, 48.0, 1e-9);
    EXPECT_NEAR(leido.Posicion.longitud, -11.516667, 1e-6);
}

}  // namespace
