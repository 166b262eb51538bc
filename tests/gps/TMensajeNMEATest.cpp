// NMEA sentences: framing and checksum, the position, instrument and waypoint readers, the
// short dispatcher, the GGA, GGAM and waypoint builders, and bad input.
#include "gps/TMensajeNMEA.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "data/Baliza.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "platform/MountFixture.h"
#include "support/ConfigPropia.h"

namespace {

// The checksum 47 covers the characters between '$' and '*'. FramingAndChecksum cuts the last five
// characters, "*47" and the line end, to build its own endings.
constexpr char kGGA[] = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// A settings object of its own, so that the position-sentence setting can be chosen.
class TMensajeNMEATest : public MountFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last. The settings object is put in place
        // between the two, and tests that change Config rely on it being taken away again in
        // TearDown.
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

// Lee answers two separate questions: its result says whether the line could be split into fields,
// and Checksum_Valido whether the sum agrees. A line with a wrong or absent sum is still read, and
// it is left to the later readers to refuse it.
TEST_F(TMensajeNMEATest, FramingAndChecksum)
{
    struct Caso {
        std::string linea;
        bool leida;
        bool valida;
        const char* error;
    };
    const std::string sin_suma(kGGA, std::strlen(kGGA) - 5);
    // "*48" and "*ZZ" have two characters after the star, so they are read and marked not valid.
    // "*4" has one and is refused, and so is "$*47", which has nothing between '$' and '*'. Text
    // before the '$' is skipped.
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
    // The first two characters of the address are dropped to get the type, so PMGNWPL gives GNWPL
    // just as GPWPL gives WPL.
    ASSERT_TRUE(m.Lee("$PMGNWPL,1,2", error));
    EXPECT_STREQ(m.Tipo.c_str(), "GNWPL");
    // An address too short to lose two characters is kept whole. The one-letter instrument
    // sentences depend on this.
    ASSERT_TRUE(m.Lee("$D,1", error));
    EXPECT_STREQ(m.Tipo.c_str(), "D");
    // Empty fields keep their places, trailing ones too.
    ASSERT_TRUE(m.Lee("$GPRMC,,V,,,,,,,,,,N", error));
    // Twelve commas make thirteen fields, because the address counts as field 0.
    EXPECT_EQ(m.Num_Campos(), 13);
    ASSERT_TRUE(m.Lee(kGGA, error));
    EXPECT_EQ(m.Num_Campos(), 15);
    TDatosGPSActual r;
    ASSERT_TRUE(m.Lee("$GPRMC,,V,,,,,,,,,,N", error));
    // The result says that the sentence was read, not that there is a position: status V gives
    // true with Fix off.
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
    // The last two digits before the point and the fraction are minutes: 48 + 7.038 / 60 =
    // 48.1173. Longitude works alike, 11 + 31 / 60 = 11.516667.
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
    // 545.4 - 46.9 = 498.5. The same parsed message is used again without another Lee, so reading
    // a record from it must not use up its fields.
    EXPECT_NEAR(g.Posicion.altitud, 498.5, 1e-3);

    // A setting that asks for RMC leaves GGA alone.
    Config->TiempoReal.Comanda_NMEA_MovingMap = "RMC";
    TDatosGPSActual otro;
    EXPECT_FALSE(m.Trata_Sentencia(otro, &puerto, ""));
    EXPECT_FALSE(otro.Fix);
}

// Values past a float's range: a GGA or GGAM altitude gives no altitude, other fields 0, never
// an infinity.
TEST_F(TMensajeNMEATest, ValuesPastAFloatsRangeStayFinite)
{
    // Seventy eights, about 8.9e69: a double holds this, but a float ends near 3.4e38 and a plain
    // conversion would give infinity.
    const std::string enorme = "8" + std::string(69, '8');
    const std::string cuerpos[] = {
        "GPGGA,123519,4807.038,N,01131.000,E,1,08," + enorme + "," + enorme + ",M,46.9,M,,",
        "GPGGAM,101010,4807.038,N,01131.000,E,1,08," + enorme + "," + enorme + ",M,0,M,0,0,10,90,n",
    };
    for (const std::string& cuerpo : cuerpos) {
        SCOPED_TRACE(cuerpo.substr(0, 8));
        char suma[4];
        // The sum is worked out over the body without '$' and '*'. It has to be right here,
        // because a GGAM with a bad sum is ignored while checksums are required.
        std::snprintf(suma, sizeof suma, "%02X",
                      static_cast<unsigned>(TMensajeNMEA::Checksum(cuerpo.c_str(), -1)));
        const std::string linea = "$" + cuerpo + "*" + suma;
        TMensajeNMEA m;
        TErrorPr error;
        ASSERT_TRUE(m.Lee(linea.c_str(), error));
        TDatosGPSActual r;
        ASSERT_TRUE(m.Trata_Sentencia(r, &puerto, ""));
        EXPECT_TRUE(r.Fix);
        // -9999 is the mark for no altitude, the same one that a GLL sentence leaves.
        EXPECT_EQ(r.Posicion.altitud, -9999);
        EXPECT_EQ(r.HDOP, 0.0f);
    }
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
    // Speed comes in knots and is kept in m/s: 0.5 * 1852 / 3600 is about 0.257.
    EXPECT_NEAR(r.Velocidad, 0.5 * 1852 / 3600, 1e-6);
    EXPECT_NEAR(r.Rumbo, 54.7 * M_PI / 180, 1e-6);
    // The easterly variation is added to the course, 54.7 + 20.3 = 75 degrees, and kept apart in
    // Rumbo_Corregido. Rumbo stays as sent, and both are in radians.
    EXPECT_NEAR(r.Rumbo_Corregido, (54.7 + 20.3) * M_PI / 180, 1e-5);
}

TEST_F(TMensajeNMEATest, RejectedFieldsLeaveNoPosition)
{
    struct Caso {
        const char* linea;
        // What Lee_GGA returns. It is true for the quality 0 sentence too, since that one is well
        // formed and merely has no fix.
        bool resultado;
    };
    // "nan.0" and "inf.0" contain the point that a coordinate needs, so looking for the point
    // alone would let them through as numbers that are not finite.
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
            // 200 lies outside -180 to 180, so it cannot be taken for a real longitude. A record
            // without a fix must still hold it.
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
    // Keeps a copy of each type, because previo points into the text and m is destroyed at the end
    // of every turn. Pointing into m.Tipo would leave the next call with a dangling pointer.
    DString tipos[3];
    const char* lineas[] = {"$GPGSV,2,1,08,01,40,083,46", "$GPGSV,2,2,08,02,17,308,41", "$GPGSA,A,3,04,05"};
    for (int i = 0; i < 3; ++i) {
        TMensajeNMEA m;
        TErrorPr error;
        ASSERT_TRUE(m.Lee(lineas[i], error));
        // Satellite sentences add to the record but do not complete a position, so the dispatcher
        // returns false for them.
        EXPECT_FALSE(m.Trata_Sentencia(r, &puerto, previo));
        tipos[i] = m.Tipo;
        previo = tipos[i].c_str();
    }
    // Both GSV sentences are joined without a separator, each starting at its own '$'. GSA goes to
    // a text of its own.
    EXPECT_STREQ(r.Texto_Satelites.c_str(), "$GPGSV,2,1,08,01,40,083,46$GPGSV,2,2,08,02,17,308,41");
    EXPECT_STREQ(r.Texto_GSA.c_str(), "$GPGSA,A,3,04,05");
}

TEST_F(TMensajeNMEATest, GgaBuiltAndReadBack)
{
    TDatosGPSActual r;
    r.Hora = TTempsUTC(2024, 5, 1, 10, 2, 3);
    // 0.9999999 of a degree is 59.999994 minutes, which three decimals would print as 60.000. That
    // has to carry into the degrees, giving 4800.000 and not 4760.000.
    r.Posicion.latitud = 47.9999999;
    r.Posicion.longitud = -11.5166667;
    r.Posicion.altitud = 120;
    TMensajeNMEA m;
    m.Genera_GGA("GGA", r);
    ASSERT_EQ(m.Campos_Salida.Num(), 15);
    EXPECT_STREQ(m.Campos_Salida[1].c_str(), "100203.000");
    EXPECT_STREQ(m.Campos_Salida[2].c_str(), "4800.000");  // minutes rounding up to 60 carry
    // The number is written without a sign and with three digits of degrees. The west side is told
    // by the letter in the next field alone.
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
    // What comes back is the rounded 48.0, not the 47.9999999 that went in: a round trip is exact
    // only to the decimals written.
    EXPECT_NEAR(leido.Posicion.latitud, 48.0, 1e-9);
    EXPECT_NEAR(leido.Posicion.longitud, -11.516667, 1e-6);
}

// A line read and checked; the test stops when it does not read.
#define LEE(m, linea)                                 \
    do {                                              \
        TErrorPr error_lee;                           \
        ASSERT_TRUE((m).Lee((linea), error_lee)) << (linea); \
    } while (0)

TEST_F(TMensajeNMEATest, CoordinateFields)
{
    struct Caso {
        const char* valor;
        const char* hemisferio;
        bool leido;
        double grados;
    };
    // The twelve-decimal fraction 498212291234 is larger than a 32-bit integer can hold. The
    // thirty-digit whole part must be refused instead of wrapping round to some plausible degrees.
    const Caso casos[] = {
        {"4807.038", "N", true, 48.1173},
        {"4807.038", "S", true, -48.1173},
        {"4807.038", "s", true, 48.1173},  // only capital letters turn the sign
        {"01131.000", "W", true, -11.516666666666667},
        {"01131.000", "w", true, 11.516666666666667},
        {"4807.", "N", true, 48 + 7.0 / 60},
        {"4807", "N", false, 0},
        // Long minute fractions are a decimal fraction: twelve decimals do not overflow.
        {"4134.498212291234", "N", true, 41 + 34.498212291234 / 60},
        {"4134.49821229", "N", true, 41.574970204833},
        // The fraction ends at the first other character.
        {"4807.5e9", "N", true, 48 + 7.5 / 60},
        {"123456789012345678901234567890.5", "N", false, 0},
        {"48x7.5", "N", false, 0},
        {"", "N", false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        // A value that no coordinate can have, so the check below can tell that a refused field
        // left the output untouched.
        double g = 1234;
        EXPECT_EQ(TMensajeNMEA::Lee_Coordenada(c.valor, c.hemisferio, g), c.leido);
        if (c.leido) {
            EXPECT_NEAR(g, c.grados, 1e-11);
        } else {
            EXPECT_EQ(g, 1234);
        }
    }
}

TEST_F(TMensajeNMEATest, CoordinateAndTimeTexts)
{
    struct Caso {
        double grados;
        bool latitud;
        int decimales;
        const char* texto;
        char letra;
    };
    // With -1 decimals the text has three, as the first case shows. Latitudes get two digits of
    // degrees and longitudes three. In the fourth case 59.999994 minutes round to 60 and carry 0
    // degrees to 1, giving 00100.000. Zero counts as east.
    const Caso casos[] = {
        {48.1173, true, -1, "4807.038", 'N'},
        {-11.5166667, false, 3, "01131.000", 'W'},
        {47.9999999, true, 3, "4800.000", 'N'},   // minutes rounding to 60 carry into the degrees
        {-0.9999999, false, 3, "00100.000", 'W'},
        {41.574970205, true, 8, "4134.49821230", 'N'},
        {0.0, false, 1, "00000.0", 'E'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        DString t;
        char letra = '?';
        TMensajeNMEA::Texto_Coordenada(c.grados, t, letra, c.latitud, c.decimales);
        EXPECT_STREQ(t.c_str(), c.texto);
        EXPECT_EQ(letra, c.letra);
    }
    DString h;
    TMensajeNMEA::Texto_Hora(TTempsUTC(2024, 1, 1, 9, 5, 3.5f), h);
    EXPECT_STREQ(h.c_str(), "090503.500");

    // Bad times and dates leave the time alone; years are 2000 + n.
    TTempsUTC t(2024, 2, 3, 4, 5, 6);
    // These cover a time that is too short, hour 24, minute 60 and letters in place of digits. The
    // null date means that the sentence carries none.
    for (const char* hora : {"99", "2460", "246000", "1260", "ab0000"}) {
        EXPECT_FALSE(TMensajeNMEA::Lee_Hora(t, hora, nullptr)) << hora;
    }
    // The time is good but the date, day 99 of month 13, is not. Hour 4 and month 2 must both
    // survive, so nothing may be stored until time and date have both been checked.
    EXPECT_FALSE(TMensajeNMEA::Lee_Hora(t, "120000", "991399"));
    EXPECT_EQ(t.hour, 4);
    EXPECT_EQ(t.month, 2);
    // The date runs day, month, year: 311299 is 31 December 2099.
    EXPECT_TRUE(TMensajeNMEA::Lee_Hora(t, "235959.25", "311299"));
    EXPECT_EQ(t.year, 2099);
    EXPECT_EQ(t.day, 31);
    EXPECT_FLOAT_EQ(t.seconds, 59.25f);
}

TEST_F(TMensajeNMEATest, GllTimeOrNow)
{
    TMensajeNMEA m;
    TDatosGPSActual r;
    // Fix starts true so that the cases below can be told apart: a sentence without a status field
    // leaves it as it was, and status V clears it.
    r.Fix = true;
    LEE(m, "$GPGLL,4916.45,N,12311.12,W,225444,A");
    EXPECT_TRUE(m.Lee_GLL(r, &puerto));
    EXPECT_TRUE(r.Fix);
    EXPECT_TRUE(r.Hora_Valida);
    EXPECT_EQ(r.Hora.hour, 22);
    EXPECT_NEAR(r.Posicion.latitud, 49.274167, 1e-6);
    // GLL carries no altitude, so the record gets the mark for none.
    EXPECT_EQ(r.Posicion.altitud, -9999);

    // Without a time the record takes now and says its time is not the receiver's.
    LEE(m, "$GPGLL,4916.45,N,12311.12,W");
    EXPECT_TRUE(m.Lee_GLL(r, &puerto));
    EXPECT_TRUE(r.Fix);  // no status field: the fix stays
    EXPECT_FALSE(r.Hora_Valida);
    EXPECT_FALSE(r.Hora.is_NULL());

    LEE(m, "$GPGLL,4916.45,N,12311.12,W,225444,V");
    EXPECT_TRUE(m.Lee_GLL(r, &puerto));
    EXPECT_FALSE(r.Fix);
    // Without the last hemisphere letter the sign of the longitude is unknown, so the sentence is
    // refused.
    LEE(m, "$GPGLL,4916.45,N,12311.12");
    EXPECT_FALSE(m.Lee_GLL(r, &puerto));
    // GLL completes nothing in the short dispatcher.
    LEE(m, "$GPGLL,4916.45,N,12311.12,W,225444,A");
    EXPECT_FALSE(m.Trata_Sentencia(r, &puerto, ""));
}

TEST_F(TMensajeNMEATest, GgamReadsKnotsAndDecimalAltitudes)
{
    TMensajeNMEA m;
    TDatosGPSActual r;
    // Field 15 of 10 knots, altitude 12.5 ft plus 1.5 m.
    const char* cuerpo = "GPGGAM,101010,4807.038,N,01131.000,E,1,08,0.9,12.5,F,1.5,M,0,0,10,90,BOAT1,uno,,dos";
    char linea[200];
    std::snprintf(linea, sizeof linea, "$%s*%02X", cuerpo, static_cast<unsigned>(TMensajeNMEA::Checksum(cuerpo, -1)));
    LEE(m, linea);
    ASSERT_TRUE(m.Checksum_Valido);
    EXPECT_TRUE(m.Trata_Sentencia(r, &puerto, ""));
    EXPECT_TRUE(r.Fix);
    EXPECT_EQ(r.Estado, 1);
    EXPECT_NEAR(r.Velocidad, 5.144, 1e-3);
    EXPECT_NEAR(r.Rumbo, M_PI / 2, 1e-6);
    EXPECT_NEAR(r.Posicion.altitud, 12.5 * 0.3048 + 1.5, 1e-4);
    // Altitud_GGAM gives the sum with the precision of a double, hence the tighter tolerance than
    // for the altitude stored in the record.
    EXPECT_NEAR(m.Altitud_GGAM(), 12.5 * 0.3048 + 1.5, 1e-9);
    EXPECT_STREQ(r.Nombre_Movil.c_str(), "BOAT1");
    EXPECT_STREQ(r.Texto_Extra1.c_str(), "uno");
    EXPECT_STREQ(r.Texto_Extra2.c_str(), "dos");

    // A later GGAM without speed and course leaves the record's own, not converted again.
    const char* corta = "GPGGAM,101011,4807.038,N,01131.000,E,1,08,0.9,12.5,F,1.5,M";
    std::snprintf(linea, sizeof linea, "$%s*%02X", corta, static_cast<unsigned>(TMensajeNMEA::Checksum(corta, -1)));
    LEE(m, linea);
    // The speed in r is already in m/s from the sentence before. Converting it once more would
    // turn 5.144 into about 2.646.
    EXPECT_TRUE(m.Lee_GGAM(r, &puerto));
    EXPECT_NEAR(r.Velocidad, 5.144, 1e-3);
    EXPECT_NEAR(r.Rumbo, M_PI / 2, 1e-6);

    // A bad checksum is ignored while checksums are required, read when they are not.
    std::snprintf(linea, sizeof linea, "$%s*%02X", cuerpo, static_cast<unsigned>(TMensajeNMEA::Checksum(cuerpo, -1)));
    std::string mala(linea);
    // Changes the last checksum digit to one that is sure to differ: '0' becomes '1' and anything
    // else becomes '0'. There is no line end here, so back() is that digit.
    mala.back() = mala.back() == '0' ? '1' : '0';
    TDatosGPSActual otro;
    LEE(m, mala.c_str());
    EXPECT_FALSE(m.Lee_GGAM(otro, &puerto));
    EXPECT_FALSE(otro.Fix);
    EXPECT_EQ(otro.Estado, 2);
    // The setting is looked up when Lee_GGAM runs, not in Lee, so the same parsed message is now
    // accepted.
    Config->TiempoReal.Use_Checksum_NMEA = false;
    EXPECT_TRUE(m.Lee_GGAM(otro, &puerto));
    EXPECT_TRUE(otro.Fix);

    // No fix: no speed or course.
    LEE(m, "$GPGGAM,101010,4807.038,N,01131.000,E,0,08,0.9,12,M,0,M");
    EXPECT_TRUE(m.Lee_GGAM(otro, &puerto));
    EXPECT_FALSE(otro.Fix);
    EXPECT_EQ(otro.Velocidad, -1);
    EXPECT_EQ(otro.Rumbo, -1);
    LEE(m, "$GPGGAM,101010,4807.038,N,01131.000,E,1,08,0.9,12,M,0");
    // Refused for its length: it stops at field 11, without the unit of the separation, while the
    // short sentence above reached field 12 and was read.
    EXPECT_FALSE(m.Lee_GGAM(otro, &puerto));
}

TEST_F(TMensajeNMEATest, GgamWrittenReadsBack)
{
    TDatosGPSActual r;
    r.Hora = TTempsUTC(2024, 5, 1, 10, 2, 3);
    r.Posicion.latitud = 41.5;
    r.Posicion.longitud = 2.25;
    r.Posicion.altitud = 345.5f;
    r.Velocidad = 12.5f;  // m/s
    r.Rumbo = static_cast<float>(M_PI);
    r.Nombre_Movil = "BOAT1";
    TMensajeNMEA m;
    m.Genera_GGA("GGAM", r, -1);
    ASSERT_EQ(m.Campos_Salida.Num(), 18);
    EXPECT_STREQ(m.Campos_Salida[0].c_str(), "GPGGAM");
    // Knots and degrees in the string's default number output, one decimal.
    EXPECT_NEAR(CDString(m.Campos_Salida[15].c_str()).atof(false), 12.5 / (1852.0 / 3600), 0.1);
    EXPECT_NEAR(CDString(m.Campos_Salida[16].c_str()).atof(false), 180, 0.1);
    EXPECT_STREQ(m.Campos_Salida[17].c_str(), "BOAT1");
    DString texto;
    m.Genera_Sentencia(texto);

    TMensajeNMEA l;
    LEE(l, texto.c_str());
    EXPECT_TRUE(l.Checksum_Valido);
    TDatosGPSActual leido;
    ASSERT_TRUE(l.Trata_Sentencia(leido, &puerto, ""));
    EXPECT_NEAR(leido.Velocidad, 12.5, 0.1 * 1852 / 3600);
    EXPECT_NEAR(leido.Rumbo, M_PI, 1e-3);
    EXPECT_NEAR(leido.Posicion.altitud, 345.5, 0.05);
    EXPECT_NEAR(leido.Posicion.latitud, 41.5, 1e-6);
    EXPECT_STREQ(leido.Nombre_Movil.c_str(), "BOAT1");
    EXPECT_EQ(leido.Hora.minute, 2);

    // No speed and no course go out as -1 and read back as none.
    r.Velocidad = -1;
    r.Rumbo = -1;
    m.Genera_GGA("GGAM", r, -1);
    EXPECT_STREQ(m.Campos_Salida[15].c_str(), "-1");
    EXPECT_STREQ(m.Campos_Salida[16].c_str(), "-1");
    m.Genera_Sentencia(texto);
    LEE(l, texto.c_str());
    ASSERT_TRUE(l.Lee_GGAM(leido, &puerto));
    // leido still held 12.5 m/s and a course from the first reading, so this also shows that the
    // marks overwrite older values.
    EXPECT_EQ(leido.Velocidad, -1);
    EXPECT_EQ(leido.Rumbo, -1);
}

TEST_F(TMensajeNMEATest, InstrumentAndMarineSentences)
{
    TMensajeNMEA m;
    TDatosGPSActual r;
    LEE(m, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    EXPECT_TRUE(m.Lee_VTG(r));
    // The speed is taken from the knots field, 5.5 knots or about 2.83 m/s, and the course from
    // the true one, not the magnetic 34.4.
    EXPECT_NEAR(r.Velocidad, 5.5 * 1852 / 3600, 1e-5);
    EXPECT_NEAR(r.Rumbo, 54.7 * M_PI / 180, 1e-6);
    LEE(m, "$HEHDT,274.07,T");
    EXPECT_TRUE(m.Lee_HDT(r));
    EXPECT_TRUE(r.Hay_Rumbo_Verdadero);
    EXPECT_NEAR(r.Rumbo_Verdadero, 274.07 * M_PI / 180, 1e-5);
    LEE(m, "$WIVWR,30.0,L,10.0,N,5.1,M,18.5,K");
    EXPECT_TRUE(m.Lee_Viento(r));
    EXPECT_TRUE(r.Hay_Viento_Relativo);
    // L means the wind comes from the left, so the angle is turned round the circle: 360 - 30 =
    // 330 degrees. With R, as in the VWT below, it stays as sent.
    EXPECT_NEAR(r.Viento_Relativo_Angulo, 2 * M_PI - 30 * M_PI / 180, 1e-5);
    EXPECT_NEAR(r.Viento_Relativo_Velocidad, 10 * 1852.0 / 3600, 1e-5);
    // VWR fills the relative wind and VWT the true wind. Each has its own flag, and the first must
    // not set that of the second.
    EXPECT_FALSE(r.Hay_Viento);
    LEE(m, "$WIVWT,45.0,R,8.0,N,4.1,M,14.8,K");
    EXPECT_TRUE(m.Lee_Viento(r));
    EXPECT_TRUE(r.Hay_Viento);
    EXPECT_NEAR(r.Viento_Direccion, M_PI / 4, 1e-6);
    EXPECT_NEAR(r.Viento_Velocidad, 8 * 1852.0 / 3600, 1e-5);
    LEE(m, "$YXMTW,17.5,C");
    EXPECT_TRUE(m.Lee_MTW(r));
    // Temperatures are kept in kelvin: 17.5 + 273.15 = 290.65.
    EXPECT_NEAR(r.Temperatura_Agua, 290.65, 1e-3);
    LEE(m, "$VWVHW,,T,,M,6.2,N,11.5,K");
    EXPECT_TRUE(m.Lee_VHW(r));
    EXPECT_NEAR(r.Velocidad_Agua, 6.2 * 1852 / 3600, 1e-5);
    LEE(m, "$VWVHW,,T,,M");
    // The sentence ends before the speed field, so the reader also clears the flag that the
    // sentence before had set. Otherwise an old speed would pass for a current one.
    EXPECT_FALSE(m.Lee_VHW(r));
    EXPECT_FALSE(r.Hay_Velocidad_Agua);

    // Depths are decimals; 12 feet are 3.6576 m.
    double d = -1;
    LEE(m, "$SDDBT,12,f,3.6,M,2.0,F");
    EXPECT_TRUE(m.Lee_DBT(d));
    // The first number is taken with the unit that follows it, so the result is 12 * 0.3048 =
    // 3.6576 and not the rounded 3.6 of the metre field.
    EXPECT_NEAR(d, 3.6576, 1e-9);
    LEE(m, "$SDDBT,12.5,f");
    EXPECT_TRUE(m.Lee_DBT(d));
    EXPECT_NEAR(d, 12.5 * 0.3048, 1e-9);
    LEE(m, "$SDDBT,7.25,M");
    EXPECT_TRUE(m.Lee_DBT(d));
    EXPECT_DOUBLE_EQ(d, 7.25);
    LEE(m, "$SDDBT,7.25");
    // A depth without its unit cannot be converted and is refused.
    EXPECT_FALSE(m.Lee_DBT(d));

    // None of these completes a position in the short dispatcher.
    LEE(m, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    EXPECT_FALSE(m.Trata_Sentencia(r, &puerto, ""));
}

TEST_F(TMensajeNMEATest, FlightInstrumentSentences)
{
    TMensajeNMEA m;
    TDatosGPSActual r;
    // A Digifly Leonardo's D.
    LEE(m, "$D,+0,100554,+25,18,+31,,0,-356,+25,+11,115,96*6A");
    EXPECT_TRUE(m.Lee_D(r));
    EXPECT_TRUE(r.Hay_Vario);
    EXPECT_EQ(r.Vario, 0);
    EXPECT_TRUE(r.Hay_Altitud_Baro);
    // The pressure comes in hundredths of a hPa, 100554 for 1005.54, and the altitude is worked
    // out from it.
    EXPECT_NEAR(r.Altitud_Baro, Altitud_Presion(1005.54), 1e-3);
    EXPECT_NEAR(r.Altitud_Baro, 63.35, 0.01);
    EXPECT_EQ(r.Valor_Instrumento1, 25);
    EXPECT_TRUE(r.Hay_Velocidad_Aire);
    EXPECT_EQ(r.Velocidad_Aire, 18);
    EXPECT_TRUE(r.Hay_Temperatura);
    EXPECT_NEAR(r.Temperatura, 304.15, 1e-3);
    EXPECT_EQ(r.Valor_Instrumento2, 0);
    EXPECT_EQ(r.Valor_Instrumento4, -356);
    EXPECT_TRUE(r.Hay_Viento);
    // The wind speed comes in km/h: 25 / 3.6 is about 6.94 m/s.
    EXPECT_NEAR(r.Viento_Velocidad, 25 / 3.6, 1e-5);
    EXPECT_EQ(r.Viento_Direccion, 11);
    EXPECT_TRUE(r.Hay_Instrumento6);
    EXPECT_NEAR(r.Valor_Instrumento6, 96 / 3.6, 1e-5);

    // Empty fields clear their flags and leave their values.
    LEE(m, "$D,,,1,,,2,3.6,4,,,,");
    EXPECT_TRUE(m.Lee_D(r));
    EXPECT_FALSE(r.Hay_Vario || r.Hay_Altitud_Baro || r.Hay_Velocidad_Aire || r.Hay_Temperatura || r.Hay_Viento ||
                 r.Hay_Instrumento6);
    // 18 is left over from the sentence before. A value therefore means nothing until its flag has
    // been looked at.
    EXPECT_EQ(r.Velocidad_Aire, 18);
    // Field 7 is divided by 3.6, so the 3.6 sent gives 1.
    EXPECT_NEAR(r.Valor_Instrumento3, 1, 1e-6);
    LEE(m, "$D,+0,100554,+25");
    EXPECT_FALSE(m.Lee_D(r));

    LEE(m, "$d,-12");
    EXPECT_TRUE(m.Lee_D_Vario(r));
    // The lower-case sentence gives the vario in tenths: -12 is -1.2. It has its own reader, so
    // the case of the type letter matters.
    EXPECT_NEAR(r.Vario, -1.2, 1e-6);
    LEE(m, "$d,");
    EXPECT_FALSE(m.Lee_D_Vario(r));
    // An empty value is refused, and the flag set two lines earlier is cleared with it.
    EXPECT_FALSE(r.Hay_Vario);

    // A Flytec's VABD: 547.0 m barometric at 22.4 C.
    TDatosGPSActual v;
    LEE(m, "$VMVABD,0000.0,M,0547.0,M,-0.0,,,MS,0.0,KH,22.4,C*65");
    EXPECT_TRUE(m.Checksum_Valido);
    EXPECT_TRUE(m.Lee_VABD(v));
    // 0000.0 is a measured altitude of zero and must be kept as 0, not turned into the mark for
    // none.
    EXPECT_EQ(v.Posicion.altitud, 0);
    EXPECT_FLOAT_EQ(v.Altitud_Baro, 547.0f);
    EXPECT_NEAR(v.Temperatura, 295.55, 1e-3);
    EXPECT_TRUE(v.Hay_Vario && v.Hay_Altitud_Baro && v.Hay_Velocidad_Aire && v.Hay_Temperatura);
    EXPECT_FALSE(v.Hay_Instrumento5);
    // With field 13 instrument 5 is given, and valid.
    LEE(m, "$VMVABD,0100.5,M,0547.0,M,1.5,,,MS,30.0,KH,22.4,C,77.5");
    EXPECT_TRUE(m.Lee_VABD(v));
    EXPECT_FLOAT_EQ(v.Posicion.altitud, 100.5f);
    EXPECT_FLOAT_EQ(v.Vario, 1.5f);
    EXPECT_FLOAT_EQ(v.Velocidad_Aire, 30);
    EXPECT_TRUE(v.Hay_Instrumento5);
    EXPECT_FLOAT_EQ(v.Valor_Instrumento5, 77.5f);
    LEE(m, "$VMVABD,0100.5,M,0547.0");
    EXPECT_FALSE(m.Lee_VABD(v));
}

TEST_F(TMensajeNMEATest, PressureAltitude)
{
    // Outside the range of the conversion the result is a fixed end value, -300 for high pressure
    // and 9999 for low. The standard formula would give about -698 m at 1100 hPa.
    EXPECT_EQ(Altitud_Presion(1100), -300);
    EXPECT_EQ(Altitud_Presion(200), 9999);
    EXPECT_NEAR(Altitud_Presion(1013.25), -1, 0.1);
    EXPECT_NEAR(Altitud_Presion(500), 5573, 1);
    EXPECT_NEAR(Altitud_Presion(300), 9166, 1);
    // Within 2 m of the standard atmosphere from 300 hPa to sea level.
    for (double p = 300; p <= 1013.25; p += 0.25) {
        const double estandar = 44330.77 * (1 - std::pow(p / 1013.25, 0.190263));
        // ASSERT stops at the first pressure that is off, where EXPECT could print a failure for
        // each of some 2850 steps.
        ASSERT_NEAR(Altitud_Presion(p), estandar, 2) << p;
    }
}

TEST_F(TMensajeNMEATest, WaypointLines)
{
    TBaliza b(nullptr);
    // The byte e9 is above 127 and is dropped, and the rest is upper-cased, which leaves "CIM
    // NORD". The coordinates give 0.97203333 * 60 = 58.322 and 0.1347 * 60 = 8.082 minutes.
    b.nombre_baliza = "Cim\xe9 nord";
    b.posicion.latitud = 35.97203333;
    b.posicion.longitud = -87.1347;
    TMensajeNMEA m;
    // Sets the type and the GP address that opens the sentence. Genera_WPL then supplies the
    // waypoint's own fields and Genera_Sentencia adds '$', checksum and line end.
    m.TMensajeNMEA_GP("WPL");
    EXPECT_STREQ(m.Tipo.c_str(), "WPL");
    m.Genera_WPL(b);
    DString texto;
    m.Genera_Sentencia(texto);
    EXPECT_STREQ(texto.c_str(), "$GPWPL,3558.322,N,08708.082,W,CIM NORD*2C\r\n");

    TMensajeNMEA l;
    LEE(l, texto.c_str());
    EXPECT_TRUE(l.Checksum_Valido);
    TPuntoCoord p;
    // WPL has no altitude, so a value set beforehand shows that Lee_WPL leaves the caller's
    // altitude alone.
    p.altitud = 12;
    DString nombre;
    ASSERT_TRUE(l.Lee_WPL(p, nombre, &puerto));
    EXPECT_NEAR(p.latitud, 35 + 58.322 / 60, 1e-9);
    EXPECT_NEAR(p.longitud, -(87 + 8.082 / 60), 1e-9);
    EXPECT_EQ(p.altitud, 12);
    EXPECT_STREQ(nombre.c_str(), "CIM NORD");

    // Another station's WPL into a record: its name is the mobile's, as received.
    TDatosGPSActual r;
    LEE(l, "$GPWPL,4807.038,N,01131.000,E,Base-7 alfa");
    EXPECT_TRUE(l.Lee_WPL_Dato(r, &puerto));
    EXPECT_TRUE(r.Fix);
    EXPECT_STREQ(r.Nombre_Movil.c_str(), "Base-7 alfa");
    // WPL carries no time either, yet the record must not come out without one.
    EXPECT_FALSE(r.Hora.is_NULL());
    LEE(l, "$GPWPL,4807,N,01131.000,E,X");
    EXPECT_FALSE(l.Lee_WPL_Dato(r, &puerto));
    // The latitude has no point and is refused. The fix given by the sentence before must go too,
    // or the old position would still count as current.
    EXPECT_FALSE(r.Fix);
    LEE(l, "$GPWPL,4807.038,N,01131.000,E");
    EXPECT_FALSE(l.Lee_WPL(p, nombre, &puerto));

    TMensajeNMEA pbr;
    pbr.TMensajeNMEA_PBR("WPR");
    EXPECT_STREQ(pbr.Campos_Salida[0].c_str(), "PBRWPR");
}

TEST_F(TMensajeNMEATest, BadInputReadsNothingPastAField)
{
    std::string comas(500, ',');
    std::string numeros = "$GPGGA";
    for (int i = 0; i < 14; ++i) numeros += ",123456789012345678901234567890";
    std::string sin_fin = "$GPGGA," + std::string(10000, '7');
    std::string nombre = "$GPGGAM,101010,4807.038,N,01131.000,E,1,08,0.9,12,M,0,M,0,0,10,90," + std::string(10000, 'n');
    const char bytes[] = "$GP\xff\xfe,\x01\x02*00";
    // The length is given so that the string takes exactly the bytes of the array without its
    // closing null.
    std::string binario(bytes, sizeof bytes - 1);
    // These try fields that are missing, empty, far too long or full of digits, bytes outside
    // printable text, bad times and dates, and sentences cut in the middle of a coordinate.
    const std::string lineas[] = {"$", "$*", "$*4", "$" + comas, numeros, sin_fin, nombre, binario,
                                  "$GPRMC,2460,A,4807.038,s,01131.000,w,1,2,991399,,",
                                  "$GPGGA,99,4807.038,N,01131.000,E,1,08",
                                  "$GPRMC,123519,A,4807.0"};
    for (const std::string& linea : lineas) {
        SCOPED_TRACE(linea.substr(0, 60));
        TMensajeNMEA m;
        TErrorPr error;
        if (!m.Lee(linea.c_str(), error)) {
            // All the lines contain a '$', so the checksum section is the one reason for refusal
            // accepted here.
            EXPECT_STREQ(error.Mensaje.c_str(), "Error in NMEA message in checksum section");
            continue;
        }
        TDatosGPSActual r;
        double d = 0;
        // Every reader gets every sentence, whatever its type, so each one meets too few fields
        // and fields of the wrong kind. The results are ignored: what counts is that no read goes
        // past a field and that the numbers in the shared record stay finite.
        m.Lee_GGA(r, &puerto);
        m.Lee_RMC(r, &puerto);
        m.Lee_GLL(r, &puerto);
        m.Lee_GGAM(r, &puerto);
        m.Lee_WPL_Dato(r, &puerto);
        m.Lee_VTG(r);
        m.Lee_HDT(r);
        m.Lee_Viento(r);
        m.Lee_MTW(r);
        m.Lee_VHW(r);
        m.Lee_DBT(d);
        m.Lee_D(r);
        m.Lee_D_Vario(r);
        m.Lee_VABD(r);
        // Passing GSV as the type before takes the dispatcher through a call that follows a
        // satellite sentence.
        m.Trata_Sentencia(r, &puerto, "GSV");
        EXPECT_TRUE(std::isfinite(r.Posicion.latitud) && std::isfinite(r.Posicion.longitud));
        EXPECT_TRUE(std::isfinite(r.Velocidad) && std::isfinite(d));
    }
    TMensajeNMEA m;
    TErrorPr error;
    EXPECT_TRUE(m.Lee(("$" + comas).c_str(), error));
    // 500 commas make 501 fields, numbered 0 to 500. Asking for 501, one past the end, gives an
    // empty text and not a read outside the list.
    EXPECT_EQ(m.Num_Campos(), 501);
    EXPECT_STREQ(m.Campo(500), "");
    EXPECT_STREQ(m.Campo(501), "");
    EXPECT_FALSE(m.Lee("$*47", error));
    // A lower-case hemisphere keeps the sign; year 2000 + n; a bad date leaves the time alone.
    TDatosGPSActual r;
    ASSERT_TRUE(m.Lee("$GPRMC,101010,A,4807.038,s,01131.000,w,1,2,010524", error));
    EXPECT_TRUE(m.Lee_RMC(r, &puerto));
    EXPECT_GT(r.Posicion.latitud, 0);
    EXPECT_GT(r.Posicion.longitud, 0);
    EXPECT_EQ(r.Hora.year, 2024);
    // A long mobile name stays as received.
    ASSERT_TRUE(m.Lee(nombre.c_str(), error));
    // The long sentence was built without a checksum, so the check has to be off before Lee_GGAM
    // will accept it.
    Config->TiempoReal.Use_Checksum_NMEA = false;
    ASSERT_TRUE(m.Lee_GGAM(r, &puerto));
    // The full length shows that the name is not cut to some fixed buffer on the way into the
    // record.
    EXPECT_EQ(r.Nombre_Movil.strlen(), 10000);
}

}  // namespace
