// The satellite view: reading the engine's own satellite line and NMEA GSV and GSA sentences
// (against gpsd's reading of a Garmin capture too), bad sentences, and where the sky plot and the
// bars put each satellite.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "base/TConfig.h"
#include "core/TMapaSatelites.h"
#include "data/MapaMetros.h"
#include "support/DatosPrueba.h"

namespace {

struct Lectura {
    int num;
    int primer_prn;
    double primera_intensidad;
};

Lectura Lee(TMapaSatelites& m, const std::string& texto, float dilucion = 0)
{
    m.Lee_Satelites(DString(texto.c_str()), false, true, dilucion);
    return {m.Num_Satelites(), m.Num_Satelites() ? m.Satelite(0).PRN : 0,
            m.Num_Satelites() ? m.Satelite(0).intensidad : -1};
}

TEST(TMapaSatelites, NewViewIsEmpty)
{
    TMapaSatelites m;
    EXPECT_EQ(m.Num_Satelites(), 0);
    EXPECT_EQ(m.PDOP, 0);
    EXPECT_EQ(m.fix, 0);
    EXPECT_EQ(m.fondo_fallido, 0);
}

TEST(TMapaSatelites, ReadsGsvGroups)
{
    struct Caso {
        const char* texto;
        int num;
        int primer_prn;
        double primera_intensidad;
    } casos[] = {
        // SNR 60 is 120, limited; 35 is 70.
        {"$GPGSV,1,1,02,07,40,100,60,08,10,200,35", 2, 7, 100},
        // Three satellites and an empty fourth group; the checksum on the last field.
        {"$GPGSV,1,1,03,02,60,319,36,05,77,132,38,11,29,052,29,,,,*74", 3, 2, 72},
        {"$GPGSV,1,1,01,09,10,20,30*4A\r\n", 1, 9, 60},
        // A group whose PRN is not above 0 adds nothing.
        {"$GPGSV,1,1,02,00,10,20,30,-3,10,20,30,04,1,2,", 1, 4, 0},
        // A group cut short adds nothing; nor does the name alone.
        {"$GPGSV,1,1,01,09,10,20", 0, 0, -1},
        {"$GPGSV", 0, 0, -1},
        {"", 0, 0, -1},
        // Two sentences, each cut at the next "$".
        {"$GPGSV,2,1,05,01,1,1,1$GPGSV,2,2,05,02,2,2,2", 2, 1, 2},
        // Another talker is not read.
        {"$GLGSV,1,1,01,70,10,20,30", 0, 0, -1},
    };
    TMapaSatelites m;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const Lectura l = Lee(m, c.texto);
        EXPECT_EQ(l.num, c.num);
        if (c.num > 0) {
            EXPECT_EQ(l.primer_prn, c.primer_prn);
            EXPECT_DOUBLE_EQ(l.primera_intensidad, c.primera_intensidad);
        }
    }
}

TEST(TMapaSatelites, AThousandGroupsAndElevationsOutOfRange)
{
    std::string texto = "$GPGSV,1,1,1000";
    for (int i = 1; i <= 1000; ++i) texto += "," + std::to_string(i) + "," + std::to_string(i % 2 ? 200 : -45) + ",10,40";
    TMapaSatelites m;
    EXPECT_EQ(Lee(m, texto).num, 1000);
    EXPECT_EQ(m.Satelite(999).PRN, 1000);
    // Outside 0 to 90 an elevation is drawn on the plot's edge or at its centre.
    EXPECT_EQ(TMapaSatelites::Posicion_Cielo(100, 100, 50, 200, 0).y, 100);
    EXPECT_EQ(TMapaSatelites::Posicion_Cielo(100, 100, 50, -45, 0).y, 50);
    Mapa dc(1, 240, 320);
    TRectIG r(0, 0, 240, 320);
    m.Pinta(dc, r, false);
}

TEST(TMapaSatelites, GsaMarksUsedSatellitesAndTheDilutions)
{
    TMapaSatelites m;
    const std::string gsv = "$GPGSV,1,1,03,02,60,319,36,05,77,132,38,11,29,052,29\r\n";
    Lee(m, gsv + "$GPGSA,A,3,02,11,,,,,,,,,,,1.4,1.1,0.9*3D\r\n");
    EXPECT_EQ(m.fix, 1);
    EXPECT_EQ(m.fix_3d, 1);
    EXPECT_DOUBLE_EQ(m.PDOP, 1.4);
    EXPECT_DOUBLE_EQ(m.HDOP, 1.1);
    EXPECT_DOUBLE_EQ(m.VDOP, 0.9);
    EXPECT_EQ(m.Satelite(0).usado, 1);
    EXPECT_EQ(m.Satelite(1).usado, 0);
    EXPECT_EQ(m.Satelite(2).usado, 1);
    // A 2D fix; then a GSA of 17 words leaves flags and dilutions as they were.
    Lee(m, gsv + "$GPGSA,A,2,02,,,,,,,,,,,,2.5,2.0,1.5");
    EXPECT_EQ(m.fix, 1);
    EXPECT_EQ(m.fix_3d, 0);
    EXPECT_DOUBLE_EQ(m.PDOP, 2.5);
    Lee(m, gsv + "$GPGSA,A,3,02,,,,,,,,,,,,9.9,9.9");
    EXPECT_EQ(m.fix, 0);  // the caller's flag
    EXPECT_EQ(m.fix_3d, 0);
    EXPECT_DOUBLE_EQ(m.PDOP, 2.5);
    EXPECT_EQ(m.Satelite(0).usado, 0);
}

TEST(TMapaSatelites, TheOwnSatelliteLineIsReadAlone)
{
    TMapaSatelites m;
    m.VDOP = 7;
    const char* sirf = "$OLMSIRFGSV,0,12,3,45,90,33.5,1,0,1,1,1,1,17,10,180,0,0,";
    Lee(m, std::string("$GPGSV,1,1,01,09,10,20,30\r\n") + sirf + "\r\n$GPGSA,A,2,09,,,,,,,,,,,,1,1,1", 2.5f);
    ASSERT_EQ(m.Num_Satelites(), 2);  // PRN 0 skipped
    EXPECT_EQ(m.Satelite(0).PRN, 3);
    EXPECT_DOUBLE_EQ(m.Satelite(0).intensidad, 33.5);
    EXPECT_EQ(m.Satelite(0).usado, 1);
    EXPECT_EQ(m.Satelite(1).PRN, 17);
    EXPECT_EQ(m.Satelite(1).usado, 0);
    EXPECT_DOUBLE_EQ(m.PDOP, 2.5);
    EXPECT_DOUBLE_EQ(m.HDOP, 2.5);
    EXPECT_DOUBLE_EQ(m.VDOP, 7);
    EXPECT_EQ(m.fix_3d, 0);
    // The count word bounds the satellites read: -1 reads none, 2^31 as many as the line holds.
    EXPECT_EQ(Lee(m, "$OLMSIRFGSV,0,-1,3,45,90,33,1,").num, 0);
    EXPECT_EQ(Lee(m, "$OLMSIRFGSV,0,2147483648,3,45,90,33,1,4,1,1,1,1").num, 2);
    EXPECT_EQ(Lee(m, "$OLMSIRFGSV,0,1,3,45,90,33,1,").num, 1);
    EXPECT_EQ(Lee(m, "$OLMSIRFGSV,0").num, 0);
}

TEST(TMapaSatelites, SkyPositions)
{
    EXPECT_EQ(TMapaSatelites::Posicion_Cielo(100, 80, 60, 90, 123).x, 100);
    EXPECT_EQ(TMapaSatelites::Posicion_Cielo(100, 80, 60, 90, 123).y, 80);
    const TPointIG este = TMapaSatelites::Posicion_Cielo(100, 80, 60, 0, 90);
    EXPECT_EQ(este.x, 160);
    EXPECT_EQ(este.y, 80);
    const TPointIG norte = TMapaSatelites::Posicion_Cielo(100, 80, 60, 45, 0);
    EXPECT_EQ(norte.x, 100);
    EXPECT_EQ(norte.y, 50);
}

// Thirteen satellites: the bars show the first twelve, used ones green, the others dark blue,
// each as high as its strength (half the box here); the sky is painted too.
TEST(TMapaSatelites, BarsOfTheFirstTwelve)
{
    std::string texto = "$GPGSV,1,1,13";
    for (int i = 1; i <= 13; ++i) texto += "," + std::to_string(i) + ",45," + std::to_string(i * 20) + ",25";
    texto += "\r\n$GPGSA,A,3,01,03,,,,,,,,,,,1,1,1";
    TMapaSatelites m;
    Lee(m, texto);
    ASSERT_EQ(m.Num_Satelites(), 13);
    Mapa dc(1, 240, 320);
    TRectIG r(0, 0, 240, 320);
    m.Pinta(dc, r, false);
    // Portrait: the bars below y = 190, slots 40 wide and rows 65 high, boxes 53 high less 2 a
    // side; a bar rises from the box's bottom (y = 241 or 306).
    const uint16_t verde = TColorIG(0, 200, 0).Col16bits(), azul = TColorIG(0, 0, 160).Col16bits();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const int x = (i % 6) * 40 + 20, fondo = 190 + (i / 6) * 65 + 53 - 2;
        EXPECT_EQ(dc.GetPixel(TPointIG(x, fondo - 3)).Col16bits(), i == 0 || i == 2 ? verde : azul);
        EXPECT_EQ(dc.GetPixel(TPointIG(x, fondo - 47)).Col16bits(), TColorIG(199, 158, 243).Col16bits());
    }
}

// The number after "key": in a JSON object's text; false when the key is absent.
bool Valor(const std::string& objeto, const char* clave, double& v)
{
    const size_t i = objeto.find(std::string("\"") + clave + "\":");
    if (i == std::string::npos) return false;
    v = std::strtod(objeto.c_str() + i + std::strlen(clave) + 3, nullptr);
    return true;
}

// gpsd's reading of a Garmin 15x capture: every SKY object against the view read from the
// sentences received before it (the last GSA and the last whole GSV cycle).
TEST(TMapaSatelites, AgreesWithGpsdOnAGarminCapture)
{
    SALTA_SIN_DATOS_PRUEBA("gpsd");
    std::ifstream f(ORVEX_TESTDATA_DIR "/gpsd/garmin15x.log.chk");
    ASSERT_TRUE(f.good());
    std::string linea, ciclo, gsv, gsa;
    int objetos = 0, satelites = 0;
    while (std::getline(f, linea)) {
        if (linea.rfind("$GPGSV", 0) == 0) {
            if (linea.compare(9, 2, "1,") == 0) ciclo.clear();  // the first message of a cycle
            ciclo += linea + "\r\n";
            gsv = ciclo;
            continue;
        }
        if (linea.rfind("$GPGSA", 0) == 0) gsa = linea + "\r\n";
        if (linea.find("\"class\":\"SKY\"") == std::string::npos || gsa.empty()) continue;
        SCOPED_TRACE(linea);
        TMapaSatelites m;
        m.Lee_Satelites(DString((gsv + gsa).c_str()), true, true, 0);
        ++objetos;
        const size_t lista = linea.find("\"satellites\"");
        const std::string cabecera = linea.substr(0, lista);
        double v = 0;
        if (Valor(cabecera, "pdop", v)) {
            EXPECT_NEAR(m.PDOP, v, 1e-9);
        }
        if (Valor(cabecera, "hdop", v)) {
            EXPECT_NEAR(m.HDOP, v, 1e-9);
        }
        if (Valor(cabecera, "vdop", v)) {
            EXPECT_NEAR(m.VDOP, v, 1e-9);
        }
        if (lista == std::string::npos) continue;
        int i = 0;
        for (size_t p = linea.find("{\"PRN\":", lista); p != std::string::npos; p = linea.find("{\"PRN\":", p + 1), ++i) {
            const std::string sat = linea.substr(p, linea.find('}', p) - p);
            ASSERT_LT(i, m.Num_Satelites());
            const TInfoSatelite& s = m.Satelite(i);
            double prn = 0, az = 0, el = 0, ss = 0;
            ASSERT_TRUE(Valor(sat, "PRN", prn) && Valor(sat, "az", az) && Valor(sat, "el", el) && Valor(sat, "ss", ss));
            EXPECT_EQ(s.PRN, int(prn));
            EXPECT_DOUBLE_EQ(s.azimut, az);
            EXPECT_DOUBLE_EQ(s.elevacion, el);
            EXPECT_DOUBLE_EQ(s.intensidad, std::min(2 * ss, 100.0));
            EXPECT_EQ(s.usado != 0, sat.find("\"used\":true") != std::string::npos);
            ++satelites;
        }
        EXPECT_EQ(i, m.Num_Satelites());
    }
    EXPECT_GT(objetos, 10);
    EXPECT_GT(satelites, 50);
}

}  // namespace
