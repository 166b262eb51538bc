// Distances and the ellipsoidal azimuth against PROJ's `geod -I` and GeographicLib's
// `GeodSolve -i`, run at test time, on seeded random pairs: latitudes within 80 degrees, 10 m to
// 1,000 km apart (made with GeodSolve's direct problem on WGS 84), a fifth of them across the
// antimeridian. The great circle is checked on the sphere of 6,371,000 m, the short-line formula
// and the azimuth on WGS 84.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/DatumActualFixture.h"
#include "geodesy/TPuntoCoord.h"
#include "support/RunTool.h"

namespace {

constexpr int kPares = 1500;
constexpr double kRadAGrad = 57.29577951308232;
// Tolerances: metres for the great circle, relative for the short-line formula (all pairs, and
// up to 100 km), degrees for the azimuth up to 100 km and up to 1,000 km.
constexpr double kToleranciaGranCirculo = 0.001;
constexpr double kToleranciaElipsoide = 1e-4;
constexpr double kToleranciaElipsoide100 = 1e-6;
constexpr double kToleranciaRumbo100 = 0.002;
constexpr double kToleranciaRumbo1000 = 0.01;

std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.12f", v);
    return b;
}

struct Par {
    double lat1, lon1, lat2, lon2, s;
};

struct Inversa {
    double azimut, distancia;
};

// The first azimuth (degrees) and the distance (metres) of each line: PROJ prints az12 az21 s,
// GeodSolve azi1 azi2 s12.
std::vector<Inversa> Lee_Inversas(const std::vector<std::string>& lineas)
{
    std::vector<Inversa> v;
    for (const std::string& l : lineas) {
        std::istringstream in(l);
        double az1 = 0, az2 = 0, s = 0;
        in >> az1 >> az2 >> s;
        v.push_back({az1, s});
    }
    return v;
}

// Difference of two azimuths in degrees, -180..180.
double Dif_Azimut(double a, double b)
{
    const double d = std::fmod(a - b, 360.0);
    return d > 180 ? d - 360 : (d < -180 ? d + 360 : d);
}

class DistanciasHerramientas : public DatumActualFixture {};

TEST_F(DistanciasHerramientas, AgreeWithGeodAndGeodSolve)
{
    if (!ToolExists("geod")) FAIL() << "geod is missing: install the Debian package proj-bin";
    if (!ToolExists("GeodSolve")) FAIL() << "GeodSolve is missing: install the Debian package geographiclib-tools";
    Actual(0);

    // Starting points, azimuths and lengths from a fixed sequence; the far ends from GeodSolve.
    uint64_t semilla = 0x9E3779B97F4A7C15u;
    auto azar = [&semilla] {
        semilla = semilla * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(semilla >> 11) / 9007199254740992.0;
    };
    std::vector<Par> candidatos;
    std::string directas;
    for (int i = 0; i < 2 * kPares; ++i) {
        Par p{};
        p.lat1 = -80 + 160 * azar();
        p.s = 10 * std::pow(10, 5 * azar());
        double azimut = 360 * azar();
        if (i % 5 == 0) {
            // Close to the antimeridian, heading across it.
            const bool este = azar() < 0.5;
            const double margen = std::min(p.s / 111000, 1.0) * azar();
            p.lon1 = este ? 180 - margen : -180 + margen;
            azimut = (este ? 30 : 210) + 120 * azar();
        } else {
            p.lon1 = -180 + 360 * azar();
        }
        candidatos.push_back(p);
        directas += Num(p.lat1) + " " + Num(p.lon1) + " " + Num(azimut) + " " + Num(p.s) + "\n";
    }
    const std::vector<std::string> fin = RunTool("GeodSolve -p 9", directas);
    ASSERT_EQ(fin.size(), candidatos.size());
    std::vector<Par> pares;
    std::string inversas;
    int cruzan = 0;
    for (size_t i = 0; i < candidatos.size() && static_cast<int>(pares.size()) < kPares; ++i) {
        Par p = candidatos[i];
        std::istringstream(fin[i]) >> p.lat2 >> p.lon2;
        if (std::fabs(p.lat2) > 80) continue;
        if (std::fabs(p.lon2 - p.lon1) > 180) ++cruzan;
        pares.push_back(p);
        inversas += Num(p.lat1) + " " + Num(p.lon1) + " " + Num(p.lat2) + " " + Num(p.lon2) + "\n";
    }
    ASSERT_EQ(static_cast<int>(pares.size()), kPares);
    EXPECT_GT(cruzan, kPares / 10);

    const std::string esfera_proj = " +a=6371000 +b=6371000";
    const std::vector<Inversa> ref[2][2] = {
        {Lee_Inversas(RunTool("geod -I -f %.12f -F %.6f" + esfera_proj, inversas)),
         Lee_Inversas(RunTool("GeodSolve -i -p 9 -e 6371000 0", inversas))},
        {Lee_Inversas(RunTool("geod -I -f %.12f -F %.6f +ellps=WGS84", inversas)),
         Lee_Inversas(RunTool("GeodSolve -i -p 9", inversas))}};
    for (int e = 0; e < 2; ++e)
        for (int t = 0; t < 2; ++t) ASSERT_EQ(ref[e][t].size(), pares.size()) << e << " " << t;

    double peor_gc = 0, peor_gc_en = 0, peor_el = 0, peor_el_en = 0, peor_rumbo[2] = {}, desacuerdo = 0;
    for (size_t i = 0; i < pares.size(); ++i) {
        const Par& p = pares[i];
        TPuntoGrados a, b;
        a.x = p.lon1;
        a.y = p.lat1;
        b.x = p.lon2;
        b.y = p.lat2;
        const double gc = TPuntoGrados::Distancia(a, b, 2);
        const double el = TPuntoGrados::Distancia(a, b, 3);
        double azimut = 0;
        ASSERT_TRUE(TPuntoGrados::Distancia_Elipsoide(a, b, azimut));
        azimut *= kRadAGrad;
        EXPECT_GT(azimut, 0);
        EXPECT_LE(azimut, 360);
        for (int t = 0; t < 2; ++t) {
            const Inversa& esf = ref[0][t][i];
            const Inversa& wgs = ref[1][t][i];
            desacuerdo = std::max({desacuerdo, std::fabs(esf.distancia - ref[0][0][i].distancia),
                                   std::fabs(wgs.distancia - ref[1][0][i].distancia)});
            const double e_gc = std::fabs(gc - esf.distancia);
            const double e_el = std::fabs(el - wgs.distancia) / wgs.distancia;
            const double e_rumbo = std::fabs(Dif_Azimut(azimut, wgs.azimut));
            const bool corta = p.s <= 100000;
            EXPECT_LE(e_gc, kToleranciaGranCirculo) << "great circle, tool " << t << ", pair " << i << " s " << p.s;
            EXPECT_LE(e_el, corta ? kToleranciaElipsoide100 : kToleranciaElipsoide)
                    << "ellipsoid, tool " << t << ", pair " << i << " s " << p.s;
            EXPECT_LE(e_rumbo, corta ? kToleranciaRumbo100 : kToleranciaRumbo1000)
                    << "azimuth, tool " << t << ", pair " << i << " s " << p.s << " " << azimut << " " << wgs.azimut;
            if (e_gc > peor_gc) {
                peor_gc = e_gc;
                peor_gc_en = p.s;
            }
            if (e_el > peor_el) {
                peor_el = e_el;
                peor_el_en = p.s;
            }
            double& peor = peor_rumbo[corta ? 0 : 1];
            peor = std::max(peor, e_rumbo);
        }
    }
    EXPECT_LT(desacuerdo, 1e-5);
    std::printf("[ errors   ] %d pairs, %d across the antimeridian; geod and GeodSolve differ by %.2g m at most\n",
                kPares, cruzan, desacuerdo);
    std::printf("[ errors   ] mode 2 vs sphere: %.3g m (at %.0f m); mode 3 vs WGS 84: %.3g relative (at %.0f m)\n",
                peor_gc, peor_gc_en, peor_el, peor_el_en);
    std::printf("[ errors   ] mode-0 azimuth vs WGS 84: %.3g deg to 100 km, %.3g deg to 1,000 km\n", peor_rumbo[0],
                std::max(peor_rumbo[0], peor_rumbo[1]));
}

}  // namespace
