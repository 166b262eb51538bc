// The conic projections against PROJ, run at test time: 500 points per system through
// `proj -f %.10f` (forward, metres) and `proj -I` (inverse of PROJ's own grid values, compared in
// ground metres); the French NTF zones against the EPSG definitions 27571-27574 through cs2cs;
// and the worked examples of conic.gie through gie. The ellipsoid given to PROJ is the +a/+rf of
// the datum record under test, and the datum argument names that record while WGS 84 is the
// current datum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DatumActualFixture.h"
#include "HerramientasProj.h"
#include "geodesy/TProyeccionAlbers.h"
#include "geodesy/TProyeccionLambert.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGradARad = kPi / 180;
// A grid of 25 by 20 points over each area.
constexpr int kColumnas = 25;
constexpr int kFilas = 20;

// Ground metres between two positions near lat on ellipsoid d.
double Metros(const TDatum& d, double lat, double dlon, double dlat)
{
    const double s = std::sin(lat * kGradARad);
    const double w = 1 - d.e2 * s * s;
    // rho is the ellipsoid's radius of curvature along the meridian and nu the one across it. The
    // result is a first-order distance, good for small differences only, and dlon must already be
    // free of whole turns. On a sphere of 6400000 m, 1e-6 degrees of longitude make about 0.11 m
    // at the equator and half of that at latitude 60.
    const double rho = d.a * (1 - d.e2) / std::pow(w, 1.5), nu = d.a / std::sqrt(w);
    return std::hypot(dlat * kGradARad * rho, dlon * kGradARad * nu * std::cos(lat * kGradARad));
}

// A new projection of one class read from its parameter words.
template <class T>
std::function<TProyeccionVirtual*()> Con(std::vector<const char*> words)
{
    // The words are captured by copy because the function outlives this call, but they are bare
    // pointers: the texts must last as long as the program, as literals and kParis do.
    return [words] {
        auto* p = new T;
        Vector<DString> v;
        // A filler takes the first place, so the parameters start at the second word of the list.
        v.Insert(DString("x"));
        for (const char* w : words) v.Insert(DString(w));
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a lambda
        // returning a pointer cannot do.
        EXPECT_TRUE(p->Texto_a_Parametros(v));
        // The caller owns the new object; the tests put it straight into a unique_ptr.
        return p;
    };
}

// For classes whose parameters are set by their default constructor, so no words are read.
template <class T>
std::function<TProyeccionVirtual*()> Fija()
{
    return [] { return new T; };
}

// One system checked against PROJ over a lon0 +- dlon by lat0 +- dlat area.
struct Sistema {
    const char* nombre;
    std::function<TProyeccionVirtual*()> crea;
    // Kept as a name because the table below is filled before main, while the index is looked up
    // when the test runs.
    const char* datum;  // name in the datum table
    const char* proj;   // the PROJ operation, without its ellipsoid
    // Centre and half-widths of the sampled area, in degrees. The centre need not be the
    // projection's origin. For the first system, -96, 39, 8, 8 covers longitudes -104 to -88 and
    // latitudes 31 to 47.
    double lon0, lat0, dlon, dlat;
    // The forward limit applies to grid metres, the inverse limit to ground metres as Metros gives
    // them.
    double tol_directa, tol_inversa;  // metres
};

constexpr char kParis[] = "2.337229166666667";
// The same longitude as kParis, as a number for the centres of the areas; the two, and the +lon_0
// written in the PROJ strings, must change together.
constexpr double kParisGrados = 2.337229166666667;

// Each row states its projection twice, and both forms must describe the same one. The words for
// Lambert 2SP and Albers run lat_1, lat_2, lat_0, lon_0, x_0, y_0; those for Lambert 1SP run
// lat_0, lon_0, x_0, y_0, k_0, and its PROJ string repeats the latitude of origin as lat_1. Rows
// made with Fija have no words, so their PROJ string is the only place here where the expected
// constants appear. Only functions are stored: no projection is built until a test calls crea.
const Sistema kSistemas[] = {
    {"Lambert 2SP, parallels 33 and 45, NAD27",
     Con<TProyeccionLambert_2SP>({"33", "45", "39", "-96", "500000", "200000"}), "North American 1927",
     "+proj=lcc +lat_1=33 +lat_2=45 +lat_0=39 +lon_0=-96 +x_0=500000 +y_0=200000", -96, 39, 8, 8, 1e-6, 5e-3},
    {"Lambert 2SP, parallels -20 and -35, WGS 84",
     Con<TProyeccionLambert_2SP>({"-20", "-35", "-28", "135", "1000000", "5000000"}), "WGS 84",
     "+proj=lcc +lat_1=-20 +lat_2=-35 +lat_0=-28 +lon_0=135 +x_0=1000000 +y_0=5000000", 135, -28, 8, 8, 1e-6, 5e-3},
    {"Lambert 2SP, parallels 60 and 70, 92 to 108 degrees east",
     Con<TProyeccionLambert_2SP>({"60", "70", "65", "0", "0", "0"}), "WGS 84",
     "+proj=lcc +lat_1=60 +lat_2=70 +lat_0=65 +lon_0=0", 100, 65, 8, 8, 1e-6, 5e-3},
    {"Lambert 1SP, default (Jamaica), NAD27", Fija<TProyeccionLambert_1SP>(), "North American 1927",
     "+proj=lcc +lat_1=18 +lat_0=18 +lon_0=-77 +k_0=1 +x_0=250000 +y_0=150000", -77, 18, 8, 8, 1e-6, 5e-3},
    {"Lambert 1SP, k0 0.99987742, NTF",
     Con<TProyeccionLambert_1SP>({"46.8", kParis, "600000", "2200000", "0.99987742"}), "NTF France",
     "+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229166666667 +k_0=0.99987742 +x_0=600000 +y_0=2200000",
     kParisGrados, 46.8, 8, 8, 1e-6, 5e-3},
    {"France Lambert I", Fija<TProyeccionLambert_I>(), "NTF France",
     "+proj=lcc +lat_1=48.59852277777778 +lat_2=50.39591166666666 +lat_0=49.5 +lon_0=2.337229166666667 "
     "+x_0=600000 +y_0=1200000",
     kParisGrados, 49.5, 8, 8, 1e-6, 5e-3},
    {"France Lambert II", Fija<TProyeccionLambert_II>(), "NTF France",
     "+proj=lcc +lat_1=45.898918888888886 +lat_2=47.696014444444444 +lat_0=46.8 +lon_0=2.337229166666667 "
     "+x_0=600000 +y_0=2200000",
     kParisGrados, 46.8, 8, 8, 1e-6, 5e-3},
    {"France Lambert III", Fija<TProyeccionLambert_III>(), "NTF France",
     "+proj=lcc +lat_1=43.19929138888889 +lat_2=44.99609388888889 +lat_0=44.1 +lon_0=2.337229166666667 "
     "+x_0=600000 +y_0=3200000",
     kParisGrados, 44.1, 8, 8, 1e-6, 5e-3},
    {"France Lambert IV", Fija<TProyeccionLambert_IV>(), "NTF France",
     "+proj=lcc +lat_1=41.56038777777778 +lat_2=42.76766333333333 +lat_0=42.165 +lon_0=2.337229166666667 "
     "+x_0=234.358 +y_0=4185861.369",
     kParisGrados, 42.165, 8, 8, 1e-6, 5e-3},
    {"France Lambert II etendu", Fija<TProyeccionLambert_II_etendu>(), "NTF France",
     "+proj=lcc +lat_1=45.898918888888886 +lat_2=47.696014444444444 +lat_0=46.8 +lon_0=2.337229166666667 "
     "+x_0=600000 +y_0=2200000",
     kParisGrados, 46.8, 8, 8, 1e-6, 5e-3},
    {"Lambert ALPS", Fija<TProyeccionLambert_Alps>(), "NTF France",
     "+proj=lcc +lat_1=45.898918888888886 +lat_2=47.696014444444444 +lat_0=46.8 +lon_0=12 +x_0=1000000 "
     "+y_0=2200000",
     12, 46.8, 8, 8, 1e-6, 5e-3},
    {"Albers, parallels 29.5 and 45.5, NAD83 (conterminous US)",
     Con<TProyeccionAlbers>({"29.5", "45.5", "23", "-96", "0", "0"}), "North American 1983",
     "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +x_0=0 +y_0=0", -96, 37, 29, 13, 1e-6, 1e-6},
    {"Albers, parallels -18 and -36, GDA94 (Australia)", Con<TProyeccionAlbers>({"-18", "-36", "0", "132", "0", "0"}),
     "GDA94", "+proj=aea +lat_1=-18 +lat_2=-36 +lat_0=0 +lon_0=132 +x_0=0 +y_0=0", 133, -27, 21, 17, 1e-6, 1e-6},
    {"Albers, equal parallels 40, WGS 84", Con<TProyeccionAlbers>({"40", "40", "35", "10", "0", "0"}), "WGS 84",
     "+proj=aea +lat_1=40 +lat_2=40 +lat_0=35 +lon_0=10", 10, 40, 25, 15, 1e-6, 1e-6},
};

class ConicasHerramientasTest : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a machine without proj
        // reports a failure and not a skipped test.
        if (!ToolExists("proj")) FAIL() << "proj is missing: install the Debian package proj-bin";
        // Every check runs with WGS 84 current: the datum argument alone chooses the ellipsoid.
        Actual(0);
    }
};

// Each system passes through three stages: build the grid as points and as text, let PROJ convert
// the whole text in one go, then compare line by line. An ASSERT that fails ends the test for the
// remaining systems too, while an EXPECT lets the loop go on.
TEST_F(ConicasHerramientasTest, AgreesWithProj)
{
    for (const Sistema& s : kSistemas) {
        SCOPED_TRACE(s.nombre);
        // A negative index means the name is not in the table.
        const int datum = Lista_Datums->Busca_Nombre(s.datum);
        ASSERT_GE(datum, 0) << s.datum;
        const TDatum& d = *Lista_Datums->GetDatum(datum);
        std::unique_ptr<TProyeccionVirtual> p(s.crea());

        std::vector<TPuntoGrados> puntos;
        std::string entrada;
        for (int i = 0; i < kColumnas; ++i)
            for (int j = 0; j < kFilas; ++j) {
                TPuntoGrados g;
                // Dividing by the count less one puts points on both edges of the area: with lon0
                // -96 and dlon 8, i = 0 gives -104 and i = 24 gives -88.
                g.x = s.lon0 - s.dlon + 2 * s.dlon * i / (kColumnas - 1);
                g.y = s.lat0 - s.dlat + 2 * s.dlat * j / (kFilas - 1);
                puntos.push_back(g);
                // Longitude goes first, the order proj reads. Line i of the text belongs to
                // puntos[i], and the comparison relies on that.
                entrada += Num(g.x) + " " + Num(g.y) + "\n";
            }
        const std::string operacion = std::string(s.proj) + " +a=" + Num(d.a) + " +rf=" + Num(d.inv_f);
        const IdaVuelta r = Ida_Y_Vuelta("proj -f %.10f " + operacion, "proj -I -f %.12f " + operacion, entrada);
        const std::vector<std::string>& directa = r.directa;
        const std::vector<std::string>& inversa = r.inversa;
        // The outputs are indexed in step with the points below, so a missing or extra line must
        // stop the test here.
        ASSERT_EQ(directa.size(), puntos.size());
        ASSERT_EQ(inversa.size(), puntos.size());

        double peor_directa = 0, peor_inversa = 0;
        for (size_t i = 0; i < puntos.size(); ++i) {
            const TPuntoGrados& g = puntos[i];
            double x, y, lon, lat;
            ASSERT_TRUE(Lee_Par(directa[i], x, y)) << directa[i];
            ASSERT_TRUE(Lee_Par(inversa[i], lon, lat)) << inversa[i];
            vector3D v;
            ASSERT_TRUE(p->Grados_a_Proy(g, v, datum)) << g.x << " " << g.y;
            const double e_directa = std::hypot(v.x - x, v.y - y);
            EXPECT_LE(e_directa, s.tol_directa) << "forward at " << g.x << " " << g.y;
            TPuntoGrados b;
            // The inverse starts from PROJ's x and y, not from the v just computed, so an error in
            // the forward direction cannot hide or add to one in the inverse.
            ASSERT_TRUE(p->Proy_a_Grados(vector3D(x, y, 0), b, datum)) << x << " " << y;
            // PROJ gives longitudes in -180..180; the engine's are lon0 plus the difference.
            const double dlon = std::remainder(b.x - lon, 360.0);
            // The longitude difference has been reduced to within half a turn: 181 against -179
            // differs by 360, which becomes 0 and not a whole turn of error.
            const double e_inversa = Metros(d, lat, dlon, b.y - lat);
            EXPECT_LE(e_inversa, s.tol_inversa) << "inverse at " << x << " " << y;
            peor_directa = std::max(peor_directa, e_directa);
            peor_inversa = std::max(peor_inversa, e_inversa);
        }
        // Printed on success as well, so a loss of accuracy can be seen before it reaches a limit.
        std::printf("[ errors   ] %s: forward %.2g m, inverse %.2g m at most\n", s.nombre, peor_directa, peor_inversa);
    }
}

// Albers on spheres and near-spheres (1/f from 1e6 to 1e16, and a sphere as the datum files hold
// it, 1/f 1e30): the inverse gives the forward's point back within a micrometre, and both agree
// with PROJ's aea on the same ellipsoid (+R for the sphere).
TEST_F(ConicasHerramientasTest, AlbersOnNearSpheres)
{
    constexpr double kRadio = 6400000;
    // The eccentricity is about sqrt(2 / inv_f): 1.4e-7 for 1e14 and 4.5e-8 for 1e15, so the list
    // covers both sides of the 1e-7 where the tolerance against PROJ changes.
    const double inversas[] = {1e6, 1e8, 1e10, 1e12, 1e13, 1e14, 1e15, 1e16, 1e30};
    auto crea = Con<TProyeccionAlbers>({"29.5", "45.5", "23", "-96", "0", "0"});
    const char* operacion = "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96";
    for (double inv_f : inversas) {
        SCOPED_TRACE(inv_f);
        auto* d = new TDatum;
        d->nombre = "Near-sphere";
        d->a = kRadio;
        d->inv_f = inv_f;
        // Needs a and inv_f set first; the e and e2 used by the tolerance and by Metros come from
        // this call.
        d->Calcula();
        // The position returned is shifted by First_Index() to make a list index. The projections
        // take that index as their datum argument, and Elimina removes the record by it at the end
        // of the pass.
        const int datum = Lista_Datums->datums.Inserta_En(d) + Lista_Datums->datums.First_Index();
        std::unique_ptr<TProyeccionVirtual> p(crea());

        std::vector<TPuntoGrados> puntos;
        std::string entrada;
        Azar azar(uint64_t(inv_f) ^ 0x5eed);
        for (int i = 0; i < kPuntos; ++i) {
            TPuntoGrados g;
            g.x = Redondeado(-96 - 60 + 120 * azar());
            g.y = Redondeado(-80 + 160 * azar());
            puntos.push_back(g);
            entrada += Num(g.x) + " " + Num(g.y) + "\n";
        }
        const std::string elipsoide = inv_f >= 1e30 ? " +R=" + Num(kRadio) : " +a=" + Num(kRadio) + " +rf=" + Num(inv_f);
        // Only the forward direction is asked of PROJ; the inverse is judged below against the
        // starting points.
        const std::vector<std::string> proj = RunTool("proj -f %.10f " + std::string(operacion) + elipsoide, entrada);
        ASSERT_EQ(proj.size(), puntos.size());
        // PROJ takes q through the logarithm for e from 1e-7 up, which loses about a DBL_EPSILON / e
        // metres; below that its sphere's q is exact to e^2 a.
        const double tol_proj = 1e-6 + (d->e >= 1e-7 ? 2 * kRadio * DBL_EPSILON / d->e : 0);
        // The limit against PROJ peaks at 1/f 1e14, where 2 * 6400000 * 2.2e-16 / 1.4e-7 is about
        // 0.02 m. At 1e6 it is about 3e-6 m, and from 1e15 up it is the bare 1e-6.
        double peor_vuelta = 0, peor_proj = 0;
        for (size_t i = 0; i < puntos.size(); ++i) {
            const TPuntoGrados& g = puntos[i];
            double x, y;
            ASSERT_TRUE(Lee_Par(proj[i], x, y)) << proj[i];
            vector3D v;
            ASSERT_TRUE(p->Grados_a_Proy(g, v, datum)) << g.x << " " << g.y;
            TPuntoGrados b;
            // Fed with the engine's own v, unlike the inverse in AgreesWithProj, so this measures
            // a true round trip.
            ASSERT_TRUE(p->Proy_a_Grados(v, b, datum)) << g.x << " " << g.y;
            // The longitudes are used without reduction, since the points lie around the longitude
            // of origin -96 and far from the antimeridian.
            const double vuelta = Metros(*d, g.y, b.x - g.x, b.y - g.y);
            const double contra_proj = std::hypot(v.x - x, v.y - y);
            // This limit stays at a micrometre for every flattening, because PROJ's loss of
            // precision has no part in the round trip.
            EXPECT_LE(vuelta, 1e-6) << g.x << " " << g.y;
            EXPECT_LE(contra_proj, tol_proj) << g.x << " " << g.y;
            peor_vuelta = std::max(peor_vuelta, vuelta);
            peor_proj = std::max(peor_proj, contra_proj);
        }
        std::printf("[ errors   ] Albers, 1/f %g: back %.2g m, against PROJ %.2g m at most\n", inv_f, peor_vuelta,
                    peor_proj);
        // The record goes before the next pass inserts its own; d and the index must not be used
        // after this.
        Lista_Datums->datums.Elimina(datum);
    }
}

// Checks the built-in zones against definitions held by PROJ's own database, so a wrong constant
// copied into both the class and kSistemas would still show. Only the forward direction is
// compared.
TEST_F(ConicasHerramientasTest, TheFrenchZonesAgreeWithTheirEpsgDefinitions)
{
    // SetUp looks for proj alone, so each test that runs another tool checks for it itself.
    if (!ToolExists("cs2cs")) FAIL() << "cs2cs is missing: install the Debian package proj-bin";
    struct Zona {
        std::function<TProyeccionVirtual*()> crea;
        const char* epsg;
        // Only places the sampled area; the projection takes its own origin from its class.
        double lat0;
    };
    // Lambert II and Lambert II etendu are both held to EPSG:27572, so they must give the same
    // coordinates.
    const Zona zonas[] = {
        {Fija<TProyeccionLambert_I>(), "EPSG:27571", 49.5},
        {Fija<TProyeccionLambert_II>(), "EPSG:27572", 46.8},
        {Fija<TProyeccionLambert_II_etendu>(), "EPSG:27572", 46.8},
        {Fija<TProyeccionLambert_III>(), "EPSG:27573", 44.1},
        {Fija<TProyeccionLambert_IV>(), "EPSG:27574", 42.165},
    };
    const int ntf = Lista_Datums->Busca_Nombre("NTF France");
    ASSERT_GE(ntf, 0);
    for (const Zona& z : zonas) {
        // Built before the trace, which takes its text from the projection's name.
        std::unique_ptr<TProyeccionVirtual> p(z.crea());
        SCOPED_TRACE(p->Nombre());
        // Mainland France and Corsica in longitude, 2 degrees either side of the latitude of origin.
        std::vector<TPuntoGrados> puntos;
        std::string entrada;
        for (int i = 0; i < kColumnas; ++i)
            for (int j = 0; j < kFilas; ++j) {
                TPuntoGrados g;
                g.x = -5 + 15.0 * i / (kColumnas - 1);
                // For Lambert I, with origin 49.5, the rows run from 47.5 to 51.5.
                g.y = z.lat0 - 2 + 4.0 * j / (kFilas - 1);
                puntos.push_back(g);
                // EPSG:4275, NTF on Greenwich, takes latitude first.
                entrada += Num(g.y) + " " + Num(g.x) + "\n";
            }
        // Source and target are both on the NTF datum, so the conversion involves the projection
        // and the change from the Greenwich to the Paris meridian, but no datum shift.
        const std::vector<std::string> epsg = RunTool(std::string("cs2cs -f %.10f EPSG:4275 ") + z.epsg, entrada);
        ASSERT_EQ(epsg.size(), puntos.size());
        double peor = 0;
        for (size_t i = 0; i < puntos.size(); ++i) {
            double x, y;
            ASSERT_TRUE(Lee_Par(epsg[i], x, y)) << epsg[i];
            vector3D v;
            ASSERT_TRUE(p->Grados_a_Proy(puntos[i], v, ntf));
            const double e = std::hypot(v.x - x, v.y - y);
            // Wider than the 1e-6 m of kSistemas: EPSG defines these zones by one parallel and a
            // scale factor, while the strings there use two rounded parallels, and the two forms
            // do not coincide exactly.
            EXPECT_LE(e, 1.2e-3) << puntos[i].x << " " << puntos[i].y;
            peor = std::max(peor, e);
        }
        std::printf("[ errors   ] %s against %s: %.2g m at most\n", p->Nombre(), z.epsg, peor);
    }
}

// None of the projection classes runs here: it is PROJ itself that is held to the examples, which
// supports its use as the reference in the other tests.
TEST_F(ConicasHerramientasTest, ProjAgreesWithTheWorkedExamples)
{
    if (!ToolExists("gie")) FAIL() << "gie is missing: install the Debian package proj-bin";
    const std::string salida = RunCommand("gie " ORVEX_SOURCE_DIR "/tests/geodesy/conic.gie");
    // The leading space matters: without it "10 tests failed" would match as well. Empty output,
    // as from a run that broke off, fails too.
    EXPECT_NE(salida.find(" 0 tests failed"), std::string::npos) << salida;
}

}  // namespace
