// The polyline queries against the reference tools, run at test time on seeded lines with
// segments of 10 m to 100 km: the search's distance along against PROJ's `geod -I` on the sphere
// of 6,371,000 m, the bearing half-way along every segment and the end bearings against
// GeographicLib's `GeodSolve -i` on WGS 84.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/DatumActualFixture.h"
#include "geodesy/TPolylineProximity.h"
#include "support/RunTool.h"
#include "tracks/PolilineaAzar.h"
#include "tracks/TPolilineaCoords.h"

using namespace polilinea_azar;

namespace {

constexpr int kPuntos = 60;
constexpr double kRadAGrad = 57.29577951308232;
constexpr double kToleranciaRumbo = 0.002;        // degrees
constexpr double kToleranciaRelativa = 1e-6;      // of the distance along (float accumulation)
constexpr double kToleranciaTramo = 0.001;        // metres per great-circle distance summed

// The tolerance of a distance along made of `tramos` great-circle distances.
double Tolerancia(double distance, int tramos)
{
    return kToleranciaRelativa * distance + kToleranciaTramo * tramos;
}

std::string Num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.12f", v);
    return b;
}

// "lat1 lon1 lat2 lon2" lines of the pairs.
std::string Pares(const std::vector<std::pair<TPuntoCoord, TPuntoCoord>>& pares)
{
    std::string s;
    for (const auto& p : pares)
        s += Num(p.first.latitud) + " " + Num(p.first.longitud) + " " + Num(p.second.latitud) + " " +
             Num(p.second.longitud) + "\n";
    return s;
}

// Column `col` (0: first azimuth, 2: distance) of each output line.
std::vector<double> Columna(const std::vector<std::string>& lines, int col)
{
    std::vector<double> v;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        double x[3] = {};
        in >> x[0] >> x[1] >> x[2];
        v.push_back(x[col]);
    }
    return v;
}

// The sphere distances and the WGS 84 first azimuths (degrees) of the pairs.
std::vector<double> Distancias_Esfera(const std::vector<std::pair<TPuntoCoord, TPuntoCoord>>& pares)
{
    return Columna(RunTool("geod -I -f %.12f -F %.6f +a=6371000 +b=6371000", Pares(pares)), 2);
}
std::vector<double> Azimuts(const std::vector<std::pair<TPuntoCoord, TPuntoCoord>>& pares)
{
    return Columna(RunTool("GeodSolve -i -p 9", Pares(pares)), 0);
}

// Difference of two azimuths in degrees, -180..180.
double Dif_Azimut(double a, double b)
{
    const double d = std::fmod(a - b, 360.0);
    return d > 180 ? d - 360 : (d < -180 ? d + 360 : d);
}

class PolilineaHerramientas : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        if (!ToolExists("geod")) FAIL() << "geod is missing: install the Debian package proj-bin";
        if (!ToolExists("GeodSolve")) FAIL() << "GeodSolve is missing: install the Debian package geographiclib-tools";
        Actual(0);
        const double inicios[][2] = {{2.0, 41.0}, {-70.0, -33.0}, {150.0, 60.0}, {20.0, -1.0}};
        for (int k = 0; k < 4; ++k) lineas.push_back(Linea(Linea_Azar(0xC0FFEE + k, kPuntos, inicios[k][0], inicios[k][1])));
    }

    std::vector<std::unique_ptr<TPolilineaCoords>> lineas;
};

}  // namespace

TEST_F(PolilineaHerramientas, DistanceAlongAgreesWithGeod)
{
    double peor = 0;
    for (auto& l : lineas) {
        const int n = l->puntos.Num();
        std::vector<std::pair<TPuntoCoord, TPuntoCoord>> tramos;
        for (int i = 1; i < n; ++i) tramos.push_back({l->puntos[i - 1], l->puntos[i]});
        const std::vector<double> ref = Distancias_Esfera(tramos);
        ASSERT_EQ(static_cast<int>(ref.size()), n - 1);
        std::vector<double> acumulada(1, 0);
        for (double s : ref) acumulada.push_back(acumulada.back() + s);

        // At every vertex: the cumulative distance of that vertex.
        for (int i = 0; i < n; ++i) {
            TPolylineProximity r;
            r.flags = TPolylineProximity::kVertices | TPolylineProximity::kDistancia;
            r.radio = 1;
            ASSERT_TRUE(l->Busca_Punto_Cercano(l->puntos[i], r)) << i;
            ASSERT_EQ(r.vertice, i);
            EXPECT_NEAR(r.distancia, acumulada[i], Tolerancia(acumulada[i], i)) << i;
            if (i > 0) peor = std::fmax(peor, std::fabs(r.distancia - acumulada[i]) / acumulada[i]);
        }

        // Half-way along every segment (in degrees): its first point's cumulative distance and
        // the distance on to the foot.
        std::vector<std::pair<TPuntoCoord, TPuntoCoord>> hasta_pie;
        std::vector<double> encontradas;
        for (int i = 1; i < n; ++i) {
            const TPuntoCoord& a = l->puntos[i - 1];
            const TPuntoCoord& b = l->puntos[i];
            TPuntoCoord q;
            q.longitud = (a.longitud + b.longitud) / 2;
            q.latitud = (a.latitud + b.latitud) / 2;
            TPolylineProximity r;
            r.flags = TPolylineProximity::kSegmentos | TPolylineProximity::kDistancia;
            r.radio = 1;
            ASSERT_TRUE(l->Busca_Punto_Cercano(q, r)) << i;
            ASSERT_EQ(r.segmento, i - 1);
            hasta_pie.push_back({a, r.posicion});
            encontradas.push_back(r.distancia);
        }
        const std::vector<double> pies = Distancias_Esfera(hasta_pie);
        ASSERT_EQ(pies.size(), encontradas.size());
        for (size_t k = 0; k < pies.size(); ++k) {
            const double esperada = acumulada[k] + pies[k];
            EXPECT_NEAR(encontradas[k], esperada, Tolerancia(esperada, static_cast<int>(k) + 1)) << k;
            peor = std::fmax(peor, std::fabs(encontradas[k] - esperada) / esperada);
        }
    }
    RecordProperty("worst_relative_distance_along", std::to_string(peor));
}

TEST_F(PolilineaHerramientas, MidSegmentBearingAgreesWithGeodSolve)
{
    // Every segment as the first of a line of three points, with the points before and after
    // as the neighbouring legs' ends, so that the single-precision distance lands half-way.
    const TPuntoCoord nada;
    for (auto& l : lineas) {
        const int n = l->puntos.Num();
        std::vector<std::pair<TPuntoCoord, TPuntoCoord>> tramos;
        std::vector<double> rumbos;
        for (int i = 1; i + 1 < n; ++i) {
            tramos.push_back({l->puntos[i - 1], l->puntos[i]});
            auto tres = Linea({{l->puntos[i - 1].longitud, l->puntos[i - 1].latitud, 0},
                               {l->puntos[i].longitud, l->puntos[i].latitud, 0},
                               {l->puntos[i + 1].longitud, l->puntos[i + 1].latitud, 0}});
            tres->Calcula_Distancias(0);
            const float mitad = static_cast<float>(tres->Distancia_Entre(0, 1) / 2);
            TPuntoCoord out;
            float rumbo = 0;
            const TPuntoCoord& antes = i > 1 ? l->puntos[i - 2] : nada;
            const TPuntoCoord& despues = i + 2 < n ? l->puntos[i + 2] : nada;
            ASSERT_TRUE(tres->Punto_En_Distancia(mitad, out, rumbo, antes, despues)) << i;
            rumbos.push_back(rumbo * kRadAGrad);
        }
        const std::vector<double> ref = Azimuts(tramos);
        ASSERT_EQ(ref.size(), rumbos.size());
        for (size_t k = 0; k < ref.size(); ++k) EXPECT_NEAR(Dif_Azimut(rumbos[k], ref[k]), 0, kToleranciaRumbo) << k;
    }
}

TEST_F(PolilineaHerramientas, EndBearingsAgreeWithGeodSolve)
{
    for (auto& l : lineas) {
        const int n = l->puntos.Num();
        const int last = n - 1;
        // The sphere distances from the first point to every point and from every point to the
        // last: the end stretch starts at the first point at least d from the end.
        std::vector<std::pair<TPuntoCoord, TPuntoCoord>> pares;
        for (int k = 0; k < n; ++k) pares.push_back({l->puntos[0], l->puntos[k]});
        for (int k = 0; k < n; ++k) pares.push_back({l->puntos[k], l->puntos[last]});
        const std::vector<double> dist = Distancias_Esfera(pares);
        ASSERT_EQ(static_cast<int>(dist.size()), 2 * n);
        std::vector<std::pair<TPuntoCoord, TPuntoCoord>> medidos;
        std::vector<double> rumbos;
        for (double d : {-1.0, 1000.0, 5000.0}) {
            const double tramo = d < 0 ? 20 : d;
            int k = 1;
            while (k < last && dist[k] < tramo) ++k;
            medidos.push_back({l->puntos[0], l->puntos[k]});
            rumbos.push_back(l->Rumbo_Extremo(false, d) * kRadAGrad);
            k = last - 1;
            while (k > 0 && dist[n + k] < tramo) --k;
            medidos.push_back({l->puntos[k], l->puntos[last]});
            rumbos.push_back(l->Rumbo_Extremo(true, d) * kRadAGrad);
        }
        const std::vector<double> ref = Azimuts(medidos);
        ASSERT_EQ(ref.size(), rumbos.size());
        for (size_t k = 0; k < ref.size(); ++k) EXPECT_NEAR(Dif_Azimut(rumbos[k], ref[k]), 0, kToleranciaRumbo) << k;
    }
}
