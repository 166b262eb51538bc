// The Mercator, Transverse Mercator, British and Irish grid classes against PROJ's `proj`, run at
// test time on about 500 seeded points per class: forward through `proj -f %.10f` in metres,
// inverse through `proj -I` on PROJ's own grid values, in ground metres. The ellipsoid given to
// PROJ is that of the datum record under test. The worked examples of merc.gie go through `gie`.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HerramientasProj.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionMercator.h"
#include "geodesy/TProyeccionTransversalMercator.h"

namespace {

constexpr double kGradARad = 0.017453292519943295;

// A class checked against one PROJ operation on one datum.
struct Caso {
    const char* nombre;
    std::unique_ptr<TProyeccionVirtual> proy;
    int datum;
    std::string operacion;  // without the ellipsoid, which comes from the datum record
    bool esfera;            // PROJ gets +R=a instead of +a and +rf
    std::vector<Banda> bandas;
    std::vector<Punto> puntos;
};

void Comprueba(Caso& c)
{
    ASSERT_GE(c.datum, 0) << c.nombre;
    const TDatum& d = *Lista_Datums->GetDatum(c.datum);
    const std::string op = c.operacion + (c.esfera ? " +R=" + Num(d.a) : " +a=" + Num(d.a) + " +rf=" + Num(d.inv_f));

    std::string entrada;
    for (const Punto& p : c.puntos) entrada += Num(p.lon) + " " + Num(p.lat) + "\n";
    const IdaVuelta r = Ida_Y_Vuelta("proj -f %.10f " + op, "proj -I -f %.12f " + op, entrada);
    const std::vector<std::string>& xy = r.directa;
    const std::vector<std::string>& ll = r.inversa;
    ASSERT_EQ(xy.size(), c.puntos.size()) << c.nombre;
    ASSERT_EQ(ll.size(), c.puntos.size()) << c.nombre;

    std::vector<double> peor_directa(c.bandas.size()), peor_inversa(c.bandas.size());
    for (size_t i = 0; i < c.puntos.size(); ++i) {
        const Punto& p = c.puntos[i];
        const Banda& b = c.bandas[p.banda];
        double px = 0, py = 0, plon = 0, plat = 0;
        std::istringstream(xy[i]) >> px >> py;
        std::istringstream(ll[i]) >> plon >> plat;

        TPuntoGrados g;
        g.x = p.lon;
        g.y = p.lat;
        vector3D v;
        ASSERT_TRUE(c.proy->Grados_a_Proy(g, v, c.datum)) << c.nombre << " at " << p.lon << " " << p.lat;
        const double directa = std::hypot(v.x - px, v.y - py);
        peor_directa[p.banda] = std::fmax(peor_directa[p.banda], directa);
        EXPECT_LE(directa, b.directa) << c.nombre << " forward at " << p.lon << " " << p.lat;

        TPuntoGrados back;
        ASSERT_TRUE(c.proy->Proy_a_Grados(vector3D(px, py, 0), back, c.datum)) << c.nombre << " at " << xy[i];
        const double inversa = std::hypot((back.y - plat) * kGradARad * d.a,
                                          (back.x - plon) * kGradARad * d.a * std::cos(plat * kGradARad));
        peor_inversa[p.banda] = std::fmax(peor_inversa[p.banda], inversa);
        EXPECT_LE(inversa, b.inversa) << c.nombre << " inverse at " << xy[i];
    }
    Imprime_Peores(c.nombre, c.bandas, peor_directa, peor_inversa);
}

class MercatorHerramientas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ToolExists("proj") || !ToolExists("gie")) FAIL() << "proj or gie is missing: install proj-bin";
    }
};

TEST_F(MercatorHerramientas, WorkedExamplesPassGie)
{
    // gie's exit status is the number of failed tests, which RunCommand requires to be 0.
    const std::string salida = RunCommand("gie " ORVEX_SOURCE_DIR "/tests/geodesy/merc.gie 2>&1");
    EXPECT_NE(salida.find(" 0 tests failed"), std::string::npos) << salida;
    EXPECT_EQ(salida.find(" 0 tests succeeded"), std::string::npos) << salida;
}

TEST_F(MercatorHerramientas, MercatorAgreesWithProj)
{
    Caso c{"Mercator on WGS 84", std::make_unique<TProyeccionMercator>(), 0, "+proj=merc", true,
           {{"85S..85N", 1e-6, 1e-6}}, Caja(11, -179.99, 179.99, -85, 85)};
    Comprueba(c);
}

TEST_F(MercatorHerramientas, TransverseMercatorAgreesWithProj)
{
    auto tm = std::make_unique<TProyeccionTransversalMercator>();
    tm->param = {9, 30, 250000, 300000, 0.9995};
    Caso c{"Transverse Mercator on European 1950", std::move(tm), Lista_Datums->Busca_Nombre("European 1950"),
           "+proj=tmerc +lat_0=30 +lon_0=9 +k_0=0.9995 +x_0=300000 +y_0=250000", false,
           {{"up to 3 degrees from the meridian", 0.002, 0.002}, {"3 to 6 degrees", 0.06, 0.06}},
           Bandas_TM(23, 9, -80, 84)};
    Comprueba(c);
}

TEST_F(MercatorHerramientas, BritishGridAgreesWithProj)
{
    auto bng = std::make_unique<TProyeccion_TM_BNG>();
    const int datum = bng->datum_preferido;
    Caso c{"British National Grid on OSGB 1936", std::move(bng), datum,
           "+proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996013 +x_0=400000 +y_0=-100000", false,
           {{"8W..3E", 0.005, 0.06}}, Caja(37, -8, 3, 49, 61)};
    Comprueba(c);
}

TEST_F(MercatorHerramientas, IrishGridAgreesWithProj)
{
    auto ig = std::make_unique<TProyeccion_TM_Irish>();
    const int datum = ig->datum_preferido;
    Caso c{"Irish Grid on Ireland 1965", std::move(ig), datum,
           "+proj=tmerc +lat_0=53.5 +lon_0=-8 +k_0=1.000035 +x_0=200000 +y_0=250000", false,
           {{"Ireland", 0.002, 0.002}}, Caja(41, -10.7, -5.3, 51.3, 55.5)};
    Comprueba(c);
}

}  // namespace
