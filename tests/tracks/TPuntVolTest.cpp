// The track point: its best altitude, its copy with segment data and attachments, and its GPX
// attributes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/Contenedor.h"
#include "tracks/TPuntVol.h"

// The altitude comes from a fixed preference between sources, so each case sets one more field and
// checks which one wins.
TEST(TPuntVol, BestAltitudeRules)
{
    TPuntVol p;
    EXPECT_FLOAT_EQ(p.Best_Altitude(), -1);
    p.Set_Altitudes(120);
    EXPECT_FLOAT_EQ(p.Best_Altitude(), 120);
    TPuntVol q;
    q.altitud_gps = 500;
    EXPECT_FLOAT_EQ(q.Best_Altitude(), 500);
    // The barometric altitude wins although 480 is below the GPS 500: the rule is a preference,
    // not a maximum.
    q.altitud_baro = 480;
    EXPECT_FLOAT_EQ(q.Best_Altitude(), 480);
    TPuntVol r;
    r.posicion.altitud = 300;
    EXPECT_FLOAT_EQ(r.Best_Altitude(), 300);
    // A negative altitude that was set is returned as it is, unlike the -1 of a point that has
    // none.
    r.Set_Altitudes(-9999);
    EXPECT_FLOAT_EQ(r.Best_Altitude(), -9999);
}

TEST(TPuntVol, CopyTakesSegmentDataAndDropsTheTargetsContainer)
{
    TPuntVol a;
    a.tramo = new TDatosTramoTrack(0x123456);
    a.tramo->texto = "leg";
    a.continua_tramo = 0;
    a.satelites = 9;
    TPuntVol b;
    b.contenedor = new TContenedor(nullptr);
    b = a;
    EXPECT_EQ(b.contenedor, nullptr);
    ASSERT_NE(b.tramo, nullptr);
    // The copy must hold its own segment object with equal contents; with a shared one, a change
    // through one point would show in the other.
    EXPECT_NE(b.tramo, a.tramo);
    EXPECT_STREQ(b.tramo->texto.c_str(), "leg");
    EXPECT_EQ(b.tramo->color, 0x123456);
    EXPECT_EQ(b.continua_tramo, 0);
    EXPECT_EQ(b.satelites, 9);
    TPuntVol c(b);
    // Assigning a point without segment data must also clear what c had copied from b.
    c = TPuntVol();
    EXPECT_EQ(c.tramo, nullptr);
    EXPECT_TRUE(TDatosTramoTrack().Vacio());
    EXPECT_FALSE(a.tramo->Vacio());
}

TEST(TPuntVol, GpxAttributes)
{
    struct Caso {
        const char* clave;
        const char* valor;
        uint32_t bits;
    } casos[] = {
        {"lat", "45.5", TPuntVol::kLatitudLeida},
        {"lon", " -3.25 ", TPuntVol::kLongitudLeida},
        {"lat", "nan", 0},
        {"lon", "1e999", 0},
        {"lat", "12abc", 0},
        {"name", "x", 0},
    };
    // Each case starts from a new point and a zero mask, since found gathers bits across calls.
    // Blanks around a number are accepted, while trailing letters, "nan" and "1e999", which
    // overflows a double, leave the mask at 0.
    for (const Caso& c : casos) {
        TPuntVol p;
        uint32_t found = 0;
        p.Read_GPX_Attribute(c.clave, c.valor, found);
        EXPECT_EQ(found, c.bits) << c.clave << "=" << c.valor;
    }
    TPuntVol p;
    uint32_t found = 0;
    p.Read_GPX_Attribute("ele", "812.5", found);
    p.Read_GPX_Attribute("sat", "7", found);
    p.Read_GPX_Attribute("time", "2021-03-04T05:06:07Z", found);
    EXPECT_FLOAT_EQ(p.posicion.altitud, 812.5f);
    EXPECT_EQ(p.satelites, 7);
    EXPECT_EQ(p.tiempo.hour, 5);
    // A count out of range is ignored, so the 7 read before stays.
    p.Read_GPX_Attribute("sat", "300", found);
    EXPECT_EQ(p.satelites, 7);
}

TEST(TPuntVol, GpxCoordinatesAreReadToTheBitAsStrtodReadsThem)
{
    // Written texts of every length of digits and decimals, and texts at the edges of what a
    // double holds exactly: each must give strtod's double, bit for bit.
    std::vector<std::string> textos = {"0",        "-0",        "+7",       "5.",         ".5",
                                       "-.25",     "00012.500", "9007199254740992", "9007199254740993",
                                       "0.1234567890123456789012", "1.0000000000000000000001",
                                       "12345678901234567890",      "-179.99999999999999999999",
                                       "1e3",      "0x1p3",     " 1.5",     "1.5 ",       "1,5"};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937_64 azar(41);
    for (int i = 0; i < 20000; ++i) {
        std::string t = azar() % 2 ? "-" : "";
        t += std::to_string(azar() % 1000000);
        // With 0 to 23 decimals after up to 6 digits, the texts fall on both sides of the 15 to 17
        // significant digits of a double.
        const int decimales = static_cast<int>(azar() % 24);
        if (decimales > 0) t += '.';
        for (int k = 0; k < decimales; ++k) t += static_cast<char>('0' + azar() % 10);
        textos.push_back(t);
    }
    for (const std::string& t : textos) {
        char* fin = nullptr;
        const double esperado = std::strtod(t.c_str(), &fin);
        while (*fin == ' ') ++fin;
        TPuntVol p;
        // A starting value that shows if the bit is set without the latitude being written.
        p.posicion.latitud = 1234;
        uint32_t found = 0;
        p.Read_GPX_Attribute("lat", DString(t.c_str()), found);
        // Text left over, as in "1,5" where strtod stops at the comma, means the value must be
        // refused.
        if (*fin != '\0' || fin == t.c_str()) {
            EXPECT_EQ(found, 0u) << t;
            continue;
        }
        ASSERT_EQ(found, TPuntVol::kLatitudLeida) << t;
        // Comparing bytes tells -0 from 0, which == would take as equal.
        EXPECT_EQ(std::memcmp(&p.posicion.latitud, &esperado, sizeof esperado), 0)
            << t << ": " << p.posicion.latitud << " vs " << esperado;
    }
}
