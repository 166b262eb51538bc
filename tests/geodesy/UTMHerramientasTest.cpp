// The Transverse Mercator and UTM conversions against PROJ's `proj` and GeographicLib's
// TransverseMercatorProj, run at test time, over latitudes -80..84 and up to 9 degrees from the
// central meridian: forward in metres, inverse in ground metres after feeding the tools'
// coordinates back. The series loses accuracy away from the central meridian, so the tolerance
// grows with the distance from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/TDatum.h"
#include "geodesy/UTM.h"
#include "support/RunTool.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Tolerances by distance from the central meridian.
struct Clase {
    double max_dl;     // degrees
    double tolerancia; // metres
};
constexpr Clase kClases[] = {{3.5, 0.002}, {6, 0.06}, {9, 1.0}};
constexpr int kNumClases = 3;

int Clase_De(double dl)
{
    for (int k = 0; k < kNumClases; ++k)
        if (std::fabs(dl) <= kClases[k].max_dl + 1e-9) return k;
    return kNumClases - 1;
}

// One system checked: either UTM in a zone (through Grados_a_UTM / UTM_a_Grados) or a plain
// Transverse Mercator (through Grados_a_TM / TM_a_Grados).
struct Sistema {
    const char* nombre;
    const char* datum;  // name in the datum table
    double a, rf;       // its ellipsoid, as PROJ and GeographicLib are given it
    bool utm;
    int huso;           // UTM zone
    TParamTM p;         // Transverse Mercator parameters when not UTM
};

const Sistema kSistemas[] = {
    {"WGS 84, UTM zone 31", "WGS 84", 6378137, 298.257223563, true, 31, {}},
    {"International 1924, UTM zone 30", "European 1950", 6378388, 297, true, 30, {}},
    {"Airy, TM phi0 49 FN -100000", "Ord Srvy Grt Britn", 6377563.396, 299.3249646, false, 0,
     {-2, 49, -100000, 400000, 0.9996012717}},
};

std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.12g", v);
    return b;
}

struct Punto {
    double lon, lat, dl;
    bool sur;
};

TEST(UTMHerramientas, AgreesWithProjAndGeographicLib)
{
    if (!ToolExists("proj")) FAIL() << "proj is missing: install the Debian package proj-bin";
    if (!ToolExists("TransverseMercatorProj"))
        FAIL() << "TransverseMercatorProj is missing: install the Debian package geographiclib-tools";

    const double dls[] = {0, 0.5, -0.5, 1, -1.5, 2, -2.5, 3, -3, 3.5, -3.5, 4.5, -4.5, 6, -6, 7.5, -7.5, 9, -9};
    for (const Sistema& s : kSistemas) {
        const int datum = Lista_Datums->Busca_Nombre(s.datum);
        ASSERT_GE(datum, 0) << s.datum;
        const TDatum& d = *Lista_Datums->GetDatum(datum);
        ASSERT_DOUBLE_EQ(d.a, s.a) << s.nombre;
        ASSERT_DOUBLE_EQ(d.inv_f, s.rf) << s.nombre;

        TParamTM norte = s.p, sur = s.p;
        if (s.utm) {
            Meridiano_Central(norte, TZonaUTM(s.huso, 'N'));
            Meridiano_Central(sur, TZonaUTM(s.huso, 'M'));
        }
        std::vector<Punto> puntos;
        for (double lat = -80; lat <= 84; lat += 2)
            for (double dl : dls) puntos.push_back({norte.lon0 + dl, lat, dl, s.utm && lat <= 0});

        // PROJ: UTM with +south for the southern bands, or the plain Transverse Mercator.
        const std::string elipsoide = " +a=" + Num(s.a) + " +rf=" + Num(s.rf);
        std::string proj_base = "proj -f %.7f";
        if (s.utm) proj_base += " +proj=utm +zone=" + std::to_string(s.huso) + elipsoide;
        else
            proj_base += " +proj=tmerc +lat_0=" + Num(s.p.lat0) + " +lon_0=" + Num(s.p.lon0) + " +k=" + Num(s.p.k0) +
                         " +x_0=" + Num(s.p.falso_este) + " +y_0=" + Num(s.p.falso_norte) + elipsoide;
        std::string entrada_norte, entrada_sur, entrada_geo;
        for (const Punto& q : puntos) {
            (q.sur ? entrada_sur : entrada_norte) += Num(q.lon) + " " + Num(q.lat) + "\n";
            entrada_geo += Num(q.lat) + " " + Num(q.lon) + "\n";
        }
        // GeographicLib gives the projection with no false easting or northing, from the equator;
        // its last line is the origin, whose northing is the arc to the latitude of origin.
        entrada_geo += Num(norte.lat0) + " " + Num(norte.lon0) + "\n";
        const std::vector<std::string> proj_norte = RunTool(proj_base, entrada_norte);
        const std::vector<std::string> proj_sur = entrada_sur.empty() ? std::vector<std::string>()
                                                                       : RunTool(proj_base + " +south", entrada_sur);
        const std::vector<std::string> geo =
            RunTool("TransverseMercatorProj -p 7 -l " + Num(norte.lon0) + " -k " + Num(norte.k0) + " -e " + Num(s.a) +
                        " 1/" + Num(s.rf),
                    entrada_geo);
        ASSERT_EQ(geo.size(), puntos.size() + 1) << s.nombre;
        double geo_x0 = 0, geo_y0 = 0;
        std::istringstream(geo.back()) >> geo_x0 >> geo_y0;

        double peor_directa[2][kNumClases] = {}, peor_inversa[2][kNumClases] = {};
        double desacuerdo = 0;
        size_t in = 0, is = 0;
        for (size_t i = 0; i < puntos.size(); ++i) {
            const Punto& q = puntos[i];
            const std::vector<std::string>& lista = q.sur ? proj_sur : proj_norte;
            const size_t k = q.sur ? is++ : in++;
            ASSERT_LT(k, lista.size()) << s.nombre;
            const TParamTM& p = q.sur ? sur : norte;
            double ref[2][2];
            std::istringstream(lista[k]) >> ref[0][0] >> ref[0][1];
            std::istringstream(geo[i]) >> ref[1][0] >> ref[1][1];
            ref[1][0] += p.falso_este - geo_x0;
            ref[1][1] += p.falso_norte - geo_y0;
            desacuerdo = std::max(desacuerdo, std::hypot(ref[0][0] - ref[1][0], ref[0][1] - ref[1][1]));

            TPuntoGrados g;
            g.x = q.lon;
            g.y = q.lat;
            vector2D xy;
            DString error;
            TZonaUTM zona(s.huso, 0);
            zona.Set_Banda_Latitud(q.lat);
            if (s.utm) {
                TPuntoUTM u;
                ASSERT_TRUE(Grados_a_UTM(g, u, datum, datum, error, &zona)) << error.c_str();
                ASSERT_EQ(u.zona.Es_Sur(), q.sur);
                xy = u;
            } else {
                ASSERT_TRUE(Grados_a_TM(g, xy, datum, p));
            }
            const int c = Clase_De(q.dl);
            const double sl = std::sin(q.lat * kPi / 180);
            const double w = 1 - d.e2 * sl * sl;
            const double rho = d.a * (1 - d.e2) / std::pow(w, 1.5), nu = d.a / std::sqrt(w);
            for (int t = 0; t < 2; ++t) {
                const double directa = std::hypot(xy.x - ref[t][0], xy.y - ref[t][1]);
                peor_directa[t][c] = std::max(peor_directa[t][c], directa);
                EXPECT_LE(directa, kClases[c].tolerancia) << s.nombre << " forward, tool " << t << " at " << q.lon
                                                         << " " << q.lat;
                TPuntoGrados back;
                if (s.utm) {
                    TPuntoUTM u;
                    u.x = ref[t][0];
                    u.y = ref[t][1];
                    u.zona = zona;
                    ASSERT_TRUE(UTM_a_Grados(u, back, datum, datum, error)) << error.c_str() << " " << q.lat;
                } else {
                    ASSERT_TRUE(TM_a_Grados(vector2D(ref[t][0], ref[t][1]), back, datum, p));
                }
                const double inversa = std::hypot((back.y - q.lat) * kPi / 180 * rho,
                                                  (back.x - q.lon) * kPi / 180 * nu * std::cos(q.lat * kPi / 180));
                peor_inversa[t][c] = std::max(peor_inversa[t][c], inversa);
                EXPECT_LE(inversa, kClases[c].tolerancia) << s.nombre << " inverse, tool " << t << " at " << q.lon
                                                         << " " << q.lat;
            }
        }
        EXPECT_EQ(in, proj_norte.size());
        EXPECT_EQ(is, proj_sur.size());
        EXPECT_LT(desacuerdo, 1e-6) << s.nombre;

        std::printf("[ errors   ] %s; proj and GeographicLib differ by %.2g m at most\n", s.nombre, desacuerdo);
        for (int c = 0; c < kNumClases; ++c)
            std::printf("[ errors   ]   dl <= %.1f: forward %.3g / %.3g m, inverse %.3g / %.3g m (proj / GeographicLib)\n",
                        kClases[c].max_dl, peor_directa[0][c], peor_directa[1][c], peor_inversa[0][c],
                        peor_inversa[1][c]);
    }
}

}  // namespace
