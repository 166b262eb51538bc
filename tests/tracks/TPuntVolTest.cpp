// The track point: its best altitude, its copy with segment data and attachments, and its GPX
// attributes.
#include <gtest/gtest.h>

#include "data/Contenedor.h"
#include "tracks/TPuntVol.h"

TEST(TPuntVol, BestAltitudeRules)
{
    TPuntVol p;
    EXPECT_FLOAT_EQ(p.Best_Altitude(), -1);
    p.Set_Altitudes(120);
    EXPECT_FLOAT_EQ(p.Best_Altitude(), 120);
    TPuntVol q;
    q.altitud_gps = 500;
    EXPECT_FLOAT_EQ(q.Best_Altitude(), 500);
    q.altitud_baro = 480;
    EXPECT_FLOAT_EQ(q.Best_Altitude(), 480);
    TPuntVol r;
    r.posicion.altitud = 300;
    EXPECT_FLOAT_EQ(r.Best_Altitude(), 300);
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
    EXPECT_NE(b.tramo, a.tramo);
    EXPECT_STREQ(b.tramo->texto.c_str(), "leg");
    EXPECT_EQ(b.tramo->color, 0x123456);
    EXPECT_EQ(b.continua_tramo, 0);
    EXPECT_EQ(b.satelites, 9);
    TPuntVol c(b);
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
    p.Read_GPX_Attribute("sat", "300", found);
    EXPECT_EQ(p.satelites, 7);
}
