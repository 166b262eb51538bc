// The Swiss grid, polyconic, latitude/longitude, UTM, automatic, earth-centred and user TM file
// classes against PROJ, run at test time on about 500 seeded points per class: the grids through
// `proj -f %.10f` and `proj -I`, the earth-centred frames through `cct +proj=cart` and `cct -I`.
// Forward errors are in metres; inverse errors are in ground metres (and metres of height) after
// feeding PROJ's own projected values to the class. The ellipsoid given to PROJ is that of the
// datum record under test. The worked examples of misc.gie go through `gie`.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DatumActualFixture.h"
#include "HerramientasProj.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionECEF.h"
#include "geodesy/TProyeccionGeografica.h"
#include "geodesy/TProyeccionPolyconic.h"
#include "geodesy/TProyeccionSuiza.h"
#include "geodesy/TProyeccionUTM.h"
#include "geodesy/TProyeccion_TM_File.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = 0.017453292519943295;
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
    const IdaVuelta r = Ida_Y_Vuelta(directa + c.operacion, inversa + c.operacion, entrada);
    const std::vector<std::string>& xy = r.directa;
    const std::vector<std::string>& ll = r.inversa;
    ASSERT_EQ(xy.size(), c.puntos.size()) << c.nombre;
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
    Imprime_Peores(c.nombre, c.bandas, peor_directa, peor_inversa);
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
