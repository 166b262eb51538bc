// A route leg's hint: its three lines in the user's distance unit, the bearing truncated to whole
// degrees as GeographicLib's GeodSolve gives it, and no crash on positions that are no numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TUnidades.h"
#include "data/TEnumCampo.h"
#include "geodesy/DatumActualFixture.h"
#include "gps/Hint_Tramo.h"
#include "support/RunTool.h"

namespace {

// Builds route legs from two points, has Hint_Tramo append its text for each, and compares that
// text with values reached another way. Distances are checked against the arc of a sphere of the
// radius below, bearings against the GeodSolve command-line tool. The fixture replaces two pieces
// of global state, the language tables and the default distance unit, so it saves both before a
// test and puts them back afterwards.
constexpr double kRadioEsfera = 6371000.0;
constexpr double kPi = 3.14159265358979323846;

// Longitude comes first here, while GeodSolve reads and prints latitude first, so the bearing test
// swaps the two whenever it passes values across.
TPuntoCoord Punto(double lon, double lat, float alt = 0)
{
    TPuntoCoord p;
    TPuntoGrados g;
    g.x = lon;
    g.y = lat;
    g.altitud = alt;
    p.Set_Grados(g);
    return p;
}

// Kilometres for distances, WGS 84 as the current datum, and the shipped language tables.
class HintTramo : public DatumActualFixture {
protected:
    void SetUp() override
    {
        DatumActualFixture::SetUp();
        Actual(0);
        std::filesystem::copy_file(std::string(ORVEX_SHIPPED_DATA_DIR) + "/idioma.def", Host("shipped/idioma.def"));
        DString error;
        ASSERT_TRUE(idioma.Init2(0, error, -1)) << error.c_str();
        // The previous tables and unit are saved before being replaced, because TearDown restores
        // them from these members.
        motor = Idioma_GPS;
        Idioma_GPS = &idioma;
        unidad = Unidades->Unidad_Por_Defecto(TM_DISTANCIA);
        Unidades->Cambia_Default_Unit(TM_DISTANCIA, UNI_KM);
        // The label of the bearing line is asked of the program, so the expected texts follow its
        // wording instead of repeating it.
        DString campo;
        Abreviacion_Campo(20, campo);
        etiqueta_rumbo = campo.c_str();
    }
    void TearDown() override
    {
        Unidades->Cambia_Default_Unit(TM_DISTANCIA, unidad);
        // Idioma_GPS must stop pointing at the member idioma before the fixture object is
        // destroyed, or it would dangle.
        Idioma_GPS = motor;
        DatumActualFixture::TearDown();
    }

    static std::string Hint(const TPuntoCoord& a, const TPuntoCoord& b, const char* previo = "")
    {
        DString text;
        // Hint_Tramo appends, so the earlier text has to be in place before the call.
        text = previo;
        Hint_Tramo(a, b, text);
        return text.c_str();
    }
    // The bearing line's text for three digits.
    std::string Linea_Rumbo(const std::string& digitos) const { return etiqueta_rumbo + "=" + digitos + Texto_Idioma_GPS(kIdiMarcaGrados); }

    TIdiomaDefGPS idioma;
    TIdiomaDefGPS* motor = nullptr;
    TEnumUnidades unidad{};
    std::string etiqueta_rumbo;
};

TEST_F(HintTramo, DistancesKeepFourFiguresInTheUserUnit)
{
    // Legs along the equator, whose great circle is the sphere's arc; a millimetre more keeps the
    // truncated figures away from a rounding below.
    struct Caso {
        double metros;
        // The climb in metres enters only the 3D figure, as the hypotenuse with the ground
        // distance: 3000 m along and 4000 m up give 5.000 km.
        float subida;
        const char* d;
        const char* d3;
    } casos[] = {
        {1250, 0, "1.250 km", "1.250 km"},
        {23500, 0, "23.50 km", "23.50 km"},
        {1234500, 0, "1234 km", "1234 km"},
        {50, 0, "0.050 km", "0.050 km"},
        {0.5, 100, "0.000 km", "0.100 km"},
        {3000, 4000, "3.000 km", "5.000 km"},
    };
    for (const Caso& c : casos) {
        // On the equator the difference in longitude is the arc's angle, so metres over radius,
        // turned into degrees, places the end point: 1250 m gives about 0.01124 degrees.
        const double grados = (c.metros + 0.001) / kRadioEsfera * 180 / kPi;
        const std::string hint = Hint(Punto(10, 0, 200), Punto(10 + grados, 0, 200 + c.subida));
        // The expected text stops at the bearing's equals sign, so this test leaves the digits
        // unchecked.
        const std::string esperado =
            std::string("Distance= ") + c.d + "\r\nDistance 3D= " + c.d3 + "\r\n" + etiqueta_rumbo + "=";
        EXPECT_EQ(hint.substr(0, esperado.size()), esperado) << c.metros;
    }
}

TEST_F(HintTramo, TheTextIsAppendedBehindTheRouteName)
{
    const std::string hint = Hint(Punto(2.1, 41.4), Punto(2.11, 41.41), "ruta.rte\r\n");
    ASSERT_EQ(hint.rfind("ruta.rte\r\nDistance= ", 0), 0u) << hint;
    // One line break belongs to the route name and two separate the hint's three lines; the last
    // line ends without one.
    EXPECT_EQ(std::count(hint.begin(), hint.end(), '\n'), 3);
    EXPECT_NE(hint.back(), '\n');
}

TEST_F(HintTramo, BearingsAreGeodSolvesAzimuthTruncated)
{
    if (!ToolExists("GeodSolve")) FAIL() << "GeodSolve is missing: install the Debian package geographiclib-tools";
    // Legs in all four quadrants, their ends from GeodSolve's direct problem, away from whole
    // degrees; then the inverse problem gives the reference azimuth.
    const double inicio[][2] = {{41.38, 2.17}, {-33.9, 151.2}, {64.1, -21.9}, {0.3, -78.5}};
    const double azimuts[] = {7.9, 45.2, 128.4, 211.7, 304.6, 359.7, 93.5, 177.3};
    std::string directas;
    std::vector<std::pair<int, double>> legs;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 2; ++k) {
            // Each start takes two neighbouring azimuths, the first over 2000 m and the second
            // over 9000 m; start 1 uses 128.4 and 211.7.
            char linea[128];
            std::snprintf(linea, sizeof linea, "%.9f %.9f %.6f %.3f\n", inicio[i][0], inicio[i][1],
                          azimuts[2 * i + k], 2000.0 + 7000.0 * k);
            directas += linea;
            legs.push_back({i, azimuts[2 * i + k]});
        }
    const std::vector<std::string> fines = RunTool("GeodSolve -p 9", directas);
    ASSERT_EQ(fines.size(), legs.size());
    std::string inversas;
    std::vector<TPuntoCoord> a, b;
    for (size_t j = 0; j < legs.size(); ++j) {
        double lat2 = 0, lon2 = 0;
        std::istringstream(fines[j]) >> lat2 >> lon2;
        const double* p = inicio[legs[j].first];
        a.push_back(Punto(p[1], p[0]));
        b.push_back(Punto(lon2, lat2));
        char linea[128];
        std::snprintf(linea, sizeof linea, "%.9f %.9f %.9f %.9f\n", p[0], p[1], lat2, lon2);
        inversas += linea;
    }
    const std::vector<std::string> ref = RunTool("GeodSolve -i -p 9", inversas);
    ASSERT_EQ(ref.size(), legs.size());
    for (size_t j = 0; j < legs.size(); ++j) {
        double azi1 = 0;
        std::istringstream(ref[j]) >> azi1;
        // GeodSolve gives western azimuths as negative, so about -55.4 becomes 304.6 and is
        // expected as "304". Truncation also keeps 359.7 at "359" instead of reaching 360.
        if (azi1 < 0) azi1 += 360;
        char digitos[8];
        std::snprintf(digitos, sizeof digitos, "%03d", int(azi1));
        const std::string hint = Hint(a[j], b[j]);
        const std::string linea = Linea_Rumbo(digitos);
        // The bearing line is the last, so the end of the hint is compared; a shorter hint would
        // make the subtraction below wrap round.
        ASSERT_GE(hint.size(), linea.size());
        EXPECT_EQ(hint.substr(hint.size() - linea.size()), linea) << "azimuth " << azi1;
    }
}

TEST_F(HintTramo, PositionsThatAreNoNumbersGiveNoBearingAndNoCrash)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TPuntoCoord buenos = Punto(2.1, 41.4, 10);
    const TPuntoCoord malos[] = {Punto(nan, 41.4),   Punto(2.1, inf),  Punto(1e300, -1e300),
                                 Punto(2.2, 41.5, float(nan)), Punto(2.2, 41.5, float(inf)), Punto(-inf, nan)};
    for (const TPuntoCoord& m : malos) {
        // Each bad point is tried as the leg's end and then as its start.
        for (int orden = 0; orden < 2; ++orden) {
            const std::string hint = orden ? Hint(m, buenos) : Hint(buenos, m);
            EXPECT_EQ(hint.rfind("Distance= ", 0), 0u) << hint;
            EXPECT_EQ(std::count(hint.begin(), hint.end(), '\n'), 2) << hint;
        }
    }
    // A leg whose bearing cannot be computed shows dashes for its digits.
    const std::string sin_rumbo = Hint(buenos, Punto(nan, nan));
    EXPECT_NE(sin_rumbo.find(Linea_Rumbo("---")), std::string::npos) << sin_rumbo;
}

}  // namespace
