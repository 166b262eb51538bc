// The Mercator, Transverse Mercator, British and Irish grid classes against PROJ's `proj`, run at
// test time on about 500 seeded points per class: forward through `proj -f %.10f` in metres,
// inverse through `proj -I` on PROJ's own grid values, in ground metres. The ellipsoid given to
// PROJ is that of the datum record under test. The worked examples of merc.gie go through `gie`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionMercator.h"
#include "geodesy/TProyeccionTransversalMercator.h"
#include "support/RunTool.h"

namespace {

constexpr double kGradARad = 0.017453292519943295;
constexpr int kPuntos = 500;

std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// A value as the tools read it: printed with 12 decimals and read back.
double Redondeado(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.12f", v);
    return std::strtod(b, nullptr);
}

// A fixed sequence in [0, 1).
class Azar {
public:
    explicit Azar(uint64_t semilla) : s(semilla) {}
    double operator()()
    {
        s = s * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    }

private:
    uint64_t s;
};

// One band of points and its tolerances, metres.
struct Banda {
    const char* nombre;
    double directa, inversa;
};

struct Punto {
    double lon, lat;
    int banda;
};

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

std::vector<std::string> Proj(const std::string& opciones, const std::string& entrada)
{
    return RunTool("proj " + opciones, entrada);
}

void Comprueba(Caso& c)
{
    ASSERT_GE(c.datum, 0) << c.nombre;
    const TDatum& d = *Lista_Datums->GetDatum(c.datum);
    const std::string op = c.operacion + (c.esfera ? " +R=" + Num(d.a) : " +a=" + Num(d.a) + " +rf=" + Num(d.inv_f));

    std::string entrada;
    for (const Punto& p : c.puntos) entrada += Num(p.lon) + " " + Num(p.lat) + "\n";
    const std::vector<std::string> xy = Proj("-f %.10f " + op, entrada);
    ASSERT_EQ(xy.size(), c.puntos.size()) << c.nombre;
    std::string entrada_inv;
    for (const std::string& l : xy) entrada_inv += l + "\n";
    const std::vector<std::string> ll = Proj("-I -f %.12f " + op, entrada_inv);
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
    for (size_t k = 0; k < c.bandas.size(); ++k)
        std::printf("[ errors   ] %s, %s: forward %.2g m, inverse %.2g m\n", c.nombre, c.bandas[k].nombre,
                    peor_directa[k], peor_inversa[k]);
}

// kPuntos points in the box, all in band 0.
std::vector<Punto> Caja(uint64_t semilla, double lon1, double lon2, double lat1, double lat2)
{
    Azar azar(semilla);
    std::vector<Punto> v;
    for (int i = 0; i < kPuntos; ++i)
        v.push_back({Redondeado(lon1 + (lon2 - lon1) * azar()), Redondeado(lat1 + (lat2 - lat1) * azar()), 0});
    return v;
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
           {{"up to 3 degrees from the meridian", 0.002, 0.002}, {"3 to 6 degrees", 0.06, 0.06}}, {}};
    Azar azar(23);
    for (int i = 0; i < kPuntos; ++i) {
        const int banda = i % 2;
        const double dl = banda == 0 ? 3 * azar() : 3 + 3 * azar();
        const double lon = 9 + (i % 4 < 2 ? dl : -dl);
        c.puntos.push_back({Redondeado(lon), Redondeado(-80 + 164 * azar()), banda});
    }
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
