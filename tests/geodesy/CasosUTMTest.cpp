// The hand-picked UTM cases of casos_utm.txt (poles, band ends, zone edges, the antimeridian,
// forced zones), each row with its tolerance; the sweeps against the tools stay in
// UTMHerramientasTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DatumActualFixture.h"
#include "geodesy/UTM.h"
#include "support/Puntos.h"

namespace {

// One row of the table.
struct Caso {
    int linea;              // line in the file
    bool forzada;           // the zone and band are given
    double lon, lat;        // degrees
    int huso;               // zone
    char banda;             // band
    bool con_xy;            // x, y and tol are given
    double x, y, tol;       // metres
    bool inversa;           // x and y convert back (else the inverse refuses them)
    std::string motivo;     // why the case is here
};

std::vector<Caso> Lee_Casos(const std::string& file)
{
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::vector<Caso> casos;
    std::string linea;
    for (int n = 1; std::getline(in, linea); ++n) {
        const size_t almohadilla = linea.find('#');
        const std::string motivo = almohadilla == std::string::npos ? "" : linea.substr(almohadilla + 1);
        std::istringstream campos(linea.substr(0, almohadilla));
        std::string modo, lon, lat, banda, x, y, tol, inversa;
        Caso c{};
        if (!(campos >> modo)) continue;
        EXPECT_TRUE(campos >> lon >> lat >> c.huso >> banda >> x >> y >> tol >> inversa) << file << ":" << n;
        c.linea = n;
        c.forzada = modo == "forced";
        EXPECT_TRUE(c.forzada || modo == "auto") << file << ":" << n;
        c.lon = std::stod(lon);
        c.lat = std::stod(lat);
        c.banda = banda[0];
        c.con_xy = x != "-";
        if (c.con_xy) {
            c.x = std::stod(x);
            c.y = std::stod(y);
            c.tol = std::stod(tol);
            c.inversa = inversa == "yes";
            EXPECT_TRUE(c.inversa || inversa == "refused") << file << ":" << n;
        }
        c.motivo = motivo;
        casos.push_back(c);
    }
    return casos;
}

class CasosUTM : public DatumActualFixture {};

TEST_F(CasosUTM, EveryRowOfTheTable)
{
    const std::vector<Caso> casos = Lee_Casos(ORVEX_SOURCE_DIR "/tests/geodesy/casos_utm.txt");
    ASSERT_FALSE(casos.empty());
    for (const Caso& c : casos) {
        SCOPED_TRACE("casos_utm.txt:" + std::to_string(c.linea) + ":" + c.motivo);
        DString error;
        TPuntoUTM u;
        const TZonaUTM dada(c.huso, c.banda);
        ASSERT_TRUE(Grados_a_UTM(Grados(c.lon, c.lat), u, 0, 0, error, c.forzada ? &dada : nullptr))
                << error.c_str();
        EXPECT_EQ(u.zona.huso, c.huso);
        EXPECT_EQ(u.zona.banda, c.banda);
        if (!c.con_xy) continue;
        EXPECT_NEAR(u.x, c.x, c.tol);
        EXPECT_NEAR(u.y, c.y, c.tol);

        // PROJ's coordinates back to the position.
        TPuntoGrados g;
        const bool vuelta = UTM_a_Grados(Utm(c.x, c.y, c.huso, c.banda), g, 0, 0, error);
        ASSERT_EQ(vuelta, c.inversa) << error.c_str();
        if (vuelta) {
            EXPECT_LE(Metros(g, Grados(c.lon, c.lat)), c.tol);
        }
    }
}

}  // namespace
