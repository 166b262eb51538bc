// The Swiss grid, polyconic, latitude/longitude, UTM, automatic, earth-centred and user TM file
// classes against PROJ, run at test time on about 500 seeded points per class: the grids through
// `proj -f %.10f` and `proj -I`, the earth-centred frames through `cct +proj=cart` and `cct -I`.
// Forward errors are in metres; inverse errors are in ground metres (and metres of height) after
// feeding PROJ's own projected values to the class. The ellipsoid given to PROJ is that of the
// datum record under test. The worked examples of misc.gie go through `gie`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DatumActualFixture.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionGeografica.h"
#include "geodesy/TProyeccionSuiza.h"
#include "geodesy/TProyeccion_TM_File.h"
#include "support/RunTool.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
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
    double lon, lat, h;
    int banda;
};

// A class checked against one PROJ operation.
struct Caso {
    const char* nombre;
    TProyeccionVirtual* proy;
    int datum;              // the datum argument of the class's operations
    bool cartesiano;        // through cct with heights, else through proj
    std::string operacion;  // the whole PROJ operation
    double a;               // semi-major axis for ground metres
    std::vector<Banda> bandas;
    std::vector<Punto> puntos;
};

// The ellipsoid of a datum record as PROJ options.
std::string Elipsoide(int datum)
{
    const TDatum& d = *Lista_Datums->GetDatum(datum);
    return " +a=" + Num(d.a) + " +rf=" + Num(d.inv_f);
}

// The sphere of a datum record's semi-major axis.
std::string Esfera(int datum) { return " +R=" + Num(Lista_Datums->GetDatum(datum)->a); }

void Comprueba(Caso& c)
{
    std::string entrada;
    for (const Punto& p : c.puntos) entrada += Num(p.lon) + " " + Num(p.lat) + (c.cartesiano ? " " + Num(p.h) : "") + "\n";
    const std::string directa = c.cartesiano ? "cct -d 10 " : "proj -f %.10f ";
    const std::string inversa = c.cartesiano ? "cct -I -d 12 " : "proj -I -f %.12f ";
    const std::vector<std::string> xy = RunTool(directa + c.operacion, entrada);
    ASSERT_EQ(xy.size(), c.puntos.size()) << c.nombre;
    std::string entrada_inv;
    for (const std::string& l : xy) entrada_inv += l + "\n";
    const std::vector<std::string> ll = RunTool(inversa + c.operacion, entrada_inv);
    ASSERT_EQ(ll.size(), c.puntos.size()) << c.nombre;

    std::vector<double> peor_directa(c.bandas.size()), peor_inversa(c.bandas.size());
    for (size_t i = 0; i < c.puntos.size(); ++i) {
        const Punto& p = c.puntos[i];
        const Banda& b = c.bandas[p.banda];
        double px = 0, py = 0, pz = 0, plon = 0, plat = 0, ph = 0;
        std::istringstream sxy(xy[i]);
        sxy >> px >> py;
        if (c.cartesiano) sxy >> pz;
        std::istringstream sll(ll[i]);
        sll >> plon >> plat;
        if (c.cartesiano) sll >> ph;

        TPuntoGrados g;
        g.x = p.lon;
        g.y = p.lat;
        g.altitud = p.h;
        vector3D v(0, 0, p.h);
        ASSERT_TRUE(c.proy->Grados_a_Proy(g, v, c.datum)) << c.nombre << " at " << p.lon << " " << p.lat;
        const double dz = c.cartesiano ? v.z - pz : 0;
        const double error_directa = std::sqrt((v.x - px) * (v.x - px) + (v.y - py) * (v.y - py) + dz * dz);
        peor_directa[p.banda] = std::fmax(peor_directa[p.banda], error_directa);
        EXPECT_LE(error_directa, b.directa) << c.nombre << " forward at " << p.lon << " " << p.lat;

        TPuntoGrados back;
        back.altitud = ph;
        ASSERT_TRUE(c.proy->Proy_a_Grados(vector3D(px, py, pz), back, c.datum)) << c.nombre << " at " << xy[i];
        // Longitudes compare the short way round.
        const double dlon = std::remainder(back.x - plon, 360.0);
        const double norte = (back.y - plat) * kGradARad * c.a;
        const double este = dlon * kGradARad * c.a * std::cos(plat * kGradARad);
        const double alto = c.cartesiano ? back.altitud - ph : 0;
        const double error_inversa = std::sqrt(norte * norte + este * este + alto * alto);
        peor_inversa[p.banda] = std::fmax(peor_inversa[p.banda], error_inversa);
        EXPECT_LE(error_inversa, b.inversa) << c.nombre << " inverse at " << xy[i];
    }
    for (size_t k = 0; k < c.bandas.size(); ++k)
        std::printf("[ errors   ] %s, %s: forward %.2g m, inverse %.2g m\n", c.nombre, c.bandas[k].nombre,
                    peor_directa[k], peor_inversa[k]);
}

// kPuntos points in the box, all in band 0, at height 0.
std::vector<Punto> Caja(uint64_t semilla, double lon1, double lon2, double lat1, double lat2)
{
    Azar azar(semilla);
    std::vector<Punto> v;
    for (int i = 0; i < kPuntos; ++i)
        v.push_back({Redondeado(lon1 + (lon2 - lon1) * azar()), Redondeado(lat1 + (lat2 - lat1) * azar()), 0, 0});
    return v;
}

// kPuntos points of a Transverse Mercator system around meridian lon0, latitudes lat1..lat2:
// band 0 within 3 degrees of it, band 1 3 to 6 degrees from it.
std::vector<Punto> Bandas_TM(uint64_t semilla, double lon0, double lat1, double lat2)
{
    Azar azar(semilla);
    std::vector<Punto> v;
    for (int i = 0; i < kPuntos; ++i) {
        const int banda = i % 2;
        const double dl = banda == 0 ? 3 * azar() : 3 + 3 * azar();
        const double lon = lon0 + (i % 4 < 2 ? dl : -dl);
        v.push_back({Redondeado(lon), Redondeado(lat1 + (lat2 - lat1) * azar()), 0, banda});
    }
    return v;
}

const std::vector<Banda> kBandasTM = {{"up to 3 degrees from the meridian", 0.002, 0.002},
                                      {"3 to 6 degrees", 0.06, 0.06}};

class ProyeccionesHerramientas : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        if (!ToolExists("proj") || !ToolExists("cct") || !ToolExists("gie"))
            FAIL() << "proj, cct or gie is missing: install proj-bin";
    }
};

TEST_F(ProyeccionesHerramientas, WorkedExamplesPassGie)
{
    // gie's exit status is the number of failed tests, which RunCommand requires to be 0.
    const std::string salida = RunCommand("gie " ORVEX_SOURCE_DIR "/tests/geodesy/misc.gie 2>&1");
    EXPECT_NE(salida.find(" 0 tests failed"), std::string::npos) << salida;
    EXPECT_EQ(salida.find(" 0 tests succeeded"), std::string::npos) << salida;
}

TEST_F(ProyeccionesHerramientas, SwissGridAgreesWithProj)
{
    TProyeccionSuiza p;
    const int datum = p.datum_preferido;
    ASSERT_GT(datum, 0);
    const double lat0 = 46.95240555555556, lon0 = 7.439583333333333;
    Caso c{"Swiss grid on CH-1903", &p, datum, false,
           "+proj=somerc +lat_0=46.95240555555556 +lon_0=7.439583333333333 +k_0=1 +x_0=600000 +y_0=200000" +
               Elipsoide(datum),
           Lista_Datums->GetDatum(datum)->a,
           {{"within 100 km of the origin", 0.005, 0.005}, {"the whole country", 0.005, 0.5}},
           {}};
    // Band 0 on discs around the origin, band 1 over the country's box.
    Azar azar(14);
    for (int i = 0; i < kPuntos; ++i) {
        if (i % 2 == 0) {
            const double d = 100000 * std::sqrt(azar());
            const double az = 2 * kPi * azar();
            const double lat = lat0 + d * std::cos(az) / 111200;
            const double lon = lon0 + d * std::sin(az) / (111200 * std::cos(lat0 * kGradARad));
            c.puntos.push_back({Redondeado(lon), Redondeado(lat), 0, 0});
        } else {
            c.puntos.push_back({Redondeado(5.9 + 4.6 * azar()), Redondeado(45.8 + 2.05 * azar()), 0, 1});
        }
    }
    Comprueba(c);
}

TEST_F(ProyeccionesHerramientas, PolyconicAgreesWithProj)
{
    TProyeccionPolyconic p;
    p.lon0 = -96;
    p.Inicializa();
    const double a = Lista_Datums->GetDatum(ed50)->a;
    Caso c{"Polyconic on the sphere of European 1950", &p, ed50, false,
           "+proj=poly +lat_0=0 +lon_0=-96 +y_0=" + Num(kPi * a) + Esfera(ed50), a,
           {{"up to 75 degrees from the meridian", 1e-6, 1e-6}}, Caja(18, -96 - 75, -96 + 75, -89, 89)};
    Comprueba(c);
}

TEST_F(ProyeccionesHerramientas, LatitudeLongitudeInMetresAgreesWithProj)
{
    TProyeccionLatLon p;
    p.Set_Metros(true);
    Caso c{"Lat/long in metres on WGS 84", &p, 0, false, "+proj=eqc" + Esfera(0), Lista_Datums->GetDatum(0)->a,
           {{"world", 1e-6, 1e-6}}, Caja(1, -180, 180, -90, 90)};
    Comprueba(c);

    TProyeccionLatLonGrados twin;
    twin.Set_Metros(true);
    Caso d{"Lat/long twin in metres on European 1950", &twin, ed50, false, "+proj=eqc" + Esfera(ed50),
           Lista_Datums->GetDatum(ed50)->a, {{"world", 1e-6, 1e-6}}, Caja(17, -180, 180, -90, 90)};
    Comprueba(d);
}

TEST_F(ProyeccionesHerramientas, EarthCentredFramesAgreeWithCct)
{
    // The poles themselves, then the globe; heights from -100 m to 20 km.
    std::vector<Punto> puntos;
    Azar azar(23);
    for (int i = 0; i < kPuntos; ++i) {
        const double h = Redondeado(-100 + 20100 * azar());
        const double lon = Redondeado(-180 + 360 * azar());
        double lat = Redondeado(-90 + 180 * azar());
        if (i < 20) lat = i % 2 == 0 ? 90 : -90;
        else if (i < 100) lat = Redondeado((i % 2 == 0 ? 1 : -1) * (89 + azar()));
        puntos.push_back({lon, lat, h, 0});
    }
    // The datum argument is not used: both frames are on datum 0.
    TProyeccionECEF p;
    Caso c{"ECEF on WGS 84", &p, ed50, true, "+proj=cart" + Elipsoide(0), Lista_Datums->GetDatum(0)->a,
           {{"poles and globe", 1e-4, 1e-4}}, puntos};
    Comprueba(c);

    TProyeccionECEF s(true);
    Caso d{"ECEF on the sphere of WGS 84", &s, -1, true, "+proj=cart" + Esfera(0), Lista_Datums->GetDatum(0)->a,
           {{"poles and globe", 1e-4, 1e-4}}, puntos};
    Comprueba(d);
}

TEST_F(ProyeccionesHerramientas, UTMAgreesWithProj)
{
    TProyeccionUTM n(31, true);
    n.Inicializa();
    Caso c{"UTM zone 31 north on WGS 84", &n, 0, false, "+proj=utm +zone=31" + Elipsoide(0),
           Lista_Datums->GetDatum(0)->a, kBandasTM, Bandas_TM(31, 3, -80, 84)};
    Comprueba(c);

    // On the current datum, southern hemisphere.
    Actual(ed50);
    TProyeccionUTM s(56, false);
    s.Inicializa();
    Caso d{"UTM zone 56 south on European 1950", &s, -1, false, "+proj=utm +zone=56 +south" + Elipsoide(ed50),
           Lista_Datums->GetDatum(ed50)->a, kBandasTM, Bandas_TM(56, 153, -80, 10)};
    Comprueba(d);
}

TEST_F(ProyeccionesHerramientas, AutomaticProjectionAgreesWithProj)
{
    TProyeccionDefault p;
    TPuntoCoord centro;
    centro.longitud = 16;
    centro.latitud = -20;
    p.Set_Zona_Auto(centro);
    ASSERT_EQ(p.zona.huso, 33);
    ASSERT_FALSE(p.norte);
    Caso c{"Automatic in zone 33 south on WGS 84", &p, -1, false, "+proj=utm +zone=33 +south" + Elipsoide(0),
           Lista_Datums->GetDatum(0)->a, kBandasTM, Bandas_TM(19, 15, -80, 0)};
    Comprueba(c);
}

TEST_F(ProyeccionesHerramientas, UserTransverseMercatorFileAgreesWithProj)
{
    MakeDir("data/projections");
    Write("data/projections/OrvexTMProy_local.dat",
          "VERSION=1\r\nPROJECTION=Transveral Mercator\r\nNAME=Local Grid\r\nLON_ORIGIN=-3,5\r\nLAT_ORIGIN=40\r\n"
          "SCALE_FACTOR=0.9999\r\nFN=-100\r\nFE=200000\r\nPREFERED_DATUM=European 1950\r\n");
    TProyeccion_TM_File p(100);
    ASSERT_TRUE(p.Lee(TStringNomFitx("\\OrvexSkyrel\\projections\\OrvexTMProy_local.dat")));
    ASSERT_EQ(p.datum_preferido, ed50);
    Caso c{"User TM file on European 1950", &p, ed50, false,
           "+proj=tmerc +lat_0=40 +lon_0=-3.5 +k_0=0.9999 +x_0=200000 +y_0=-100" + Elipsoide(ed50),
           Lista_Datums->GetDatum(ed50)->a, kBandasTM, Bandas_TM(100, -3.5, 20, 70)};
    Comprueba(c);
}

}  // namespace
