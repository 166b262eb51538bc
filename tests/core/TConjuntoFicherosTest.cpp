// The file sets (CJT and PRF): every version from the fixture writer, the corners and cameras
// against PROJ's cs2cs, the clean-up of names before saving and after reading, and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/LineasIdioma.h"
#include "core/TConjuntoFicheros.h"
#include "data/DatosFixture.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace {

// Splits on the CR LF pair alone, so a lone LF stays inside its line. "a\r\n\r\n" gives "a" and ""
// while desde goes 0, 3, 5, and the check then compares 5 with the size. An unterminated tail
// fails that check and is left out of the result; an empty text gives no lines.
std::vector<std::string> Lineas_CRLF(const std::string& texto)
{
    std::vector<std::string> lineas;
    size_t desde = 0;
    for (size_t fin; (fin = texto.find("\r\n", desde)) != std::string::npos; desde = fin + 2)
        lineas.push_back(texto.substr(desde, fin - desde));
    EXPECT_EQ(desde, texto.size()) << "the last line ends CR LF";
    return lineas;
}

// Copies the names in list order into plain strings, so one comparison covers count, order and
// text, and a failure prints both lists.
std::vector<std::string> Nombres(const VectorP<TStringNomFitx>& v)
{
    std::vector<std::string> r;
    for (int i = 0; i < v.Num(); ++i) r.push_back(v[i].c_str());
    return r;
}

std::vector<std::string> Mapas(const TConjuntoFicheros& c)
{
    std::vector<std::string> r;
    for (int i = 0; i < c.mapas.Num(); ++i) r.push_back(c.mapas[i].fichero.c_str());
    return r;
}

}  // namespace

class ConjuntoFicherosTest : public DatosDatumsFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first: create_directory makes one level only and throws if root is
        // not there yet.
        DatosDatumsFixture::SetUp();
        std::filesystem::create_directory(Host("root/sets"));
    }
    // The engine name of a file of the sets folder.
    static TStringNomFitx Set(const std::string& nombre) { return TStringNomFitx(("\\sets\\" + nombre).c_str()); }
};

// Each expectation switches on at the version that first holds its field: the view from 0, routes
// from 2, the map list from 3, up to the cameras in 9. The fields follow one another in the file,
// so a reader that takes one line too many or too few spoils the later ones as well.
TEST_F(ConjuntoFicherosTest, EveryVersionOfTheFixtureWriterReads)
{
    // ORVEX_SOURCE_DIR is joined to its neighbours at compile time, so it has to be a string
    // literal.
    RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/core/cjt_fixtures.py " + Host("root/sets"));
    // Here -1 is only the loop's mark for old.cjt; written in a file as a version it is refused,
    // as ErrorsNameTheFileOrTheVersion checks.
    for (int v = -1; v <= 9; ++v) {
        SCOPED_TRACE(v);
        const std::string nombre = v < 0 ? "old.cjt" : "v" + std::to_string(v) + ".cjt";
        TConjuntoFicheros c;
        DString error;
        ASSERT_TRUE(c.Lee(Set(nombre), error)) << error.c_str();
        EXPECT_EQ(Nombres(c.tracks), (std::vector<std::string>{"t1.trk", "sub\\t2.plt"}));
        EXPECT_EQ(Nombres(c.relieves), std::vector<std::string>{"r.dem"});
        // Below version 3 a set yields a single map; from 3 on it holds a counted list, where an
        // address may stand beside a file name.
        const std::vector<std::string> mapas = v < 3 ? std::vector<std::string>{"first.map"}
                                                     : std::vector<std::string>{"m1.map", "http://server/m2"};
        EXPECT_EQ(Mapas(c), mapas);
        EXPECT_EQ(c.estado_vista, v >= 0);
        EXPECT_EQ(c.rect_vista.valido != 0, v >= 0);
        if (v >= 0) {
            EXPECT_DOUBLE_EQ(c.rect_vista.p1.x, 430000);
            EXPECT_DOUBLE_EQ(c.rect_vista.p2.y, 4590000);
            EXPECT_EQ(c.rect_vista.p1.zona.huso, 31);
        }
        EXPECT_EQ(Nombres(c.rutas), v >= 2 ? std::vector<std::string>{"route.rte"} : std::vector<std::string>{});
        EXPECT_STREQ(c.texto1.c_str(), "");
        EXPECT_STREQ(c.texto2.c_str(), v >= 4 ? "text two" : "");
        std::vector<std::string> balizas;
        // Versions 4 to 6 yield one waypoint file and 7 onwards a list; below 4 the expected list
        // stays empty.
        if (v >= 4 && v <= 6) balizas = {"single.wpt"};
        if (v >= 7) balizas = {"w1.wpt", "w2.wpt"};
        EXPECT_EQ(Nombres(c.balizas), balizas);
        EXPECT_STREQ(c.texto3.c_str(), v >= 5 ? "text three" : "");
        EXPECT_EQ(Nombres(c.otros), v >= 6 ? std::vector<std::string>{"further.txt"} : std::vector<std::string>{});
        EXPECT_STREQ(c.texto4.c_str(), v >= 8 ? "text four" : "");
        EXPECT_EQ(c.modo_3d, v == 9 ? 2 : 0);
        if (v == 9) {
            EXPECT_FLOAT_EQ(c.camara_b, 12.5f);
            EXPECT_FLOAT_EQ(c.camara_a, -3.25f);
            EXPECT_FLOAT_EQ(c.camara1.altitud, 1500.0f);
            EXPECT_FLOAT_EQ(c.camara2.altitud, 250.0f);
            // The camera is held as a coordinate, so it is turned back into UTM to compare it with
            // the metres in the file, to within a centimetre.
            TPuntoUTM u;
            ASSERT_TRUE(c.camara2.A_UTM(u));
            EXPECT_NEAR(u.x, 432000, 0.01);
            EXPECT_NEAR(u.y, 4582000, 0.01);
        }
    }
}

// Corners and cameras are written in their automatic zone as cs2cs gives them, whole metres, and
// read back within a metre.
TEST_F(ConjuntoFicherosTest, CornersAndCamerasMatchCs2csInSeveralZones)
{
    // A missing tool fails the test instead of skipping it, so the comparison cannot drop out
    // unnoticed.
    if (!ToolExists("cs2cs")) FAIL() << "cs2cs is missing: install the Debian package proj-bin";
    struct Caso {
        double lon, lat;
        int zona;
        bool sur;
    };
    const Caso casos[] = {
        {2.17, 41.38, 31, false}, {-74.01, 40.71, 18, false}, {18.42, -33.92, 34, true},
        {151.21, -33.87, 56, true}, {-0.3, 51.5, 30, false}, {-58.38, -34.6, 21, true},
    };
    // Takes the cases in pairs, one set for each pair. The two points of a pair lie in different
    // zones, 31 and 18 in the first, so a zone shared by both corners would show.
    for (size_t i = 0; i + 1 < std::size(casos); i += 2) {
        SCOPED_TRACE(i);
        TConjuntoFicheros c;
        TPuntoCoord a, b;
        a.longitud = casos[i].lon;
        a.latitud = casos[i].lat;
        b.longitud = casos[i + 1].lon;
        b.latitud = casos[i + 1].lat;
        c.rect_vista = TRectCoord(a, b);
        c.modo_3d = 1;
        c.camara_a = 1.23456f;
        c.camara_b = 7.0f;
        // The cameras take the points in the opposite order to the corners, so a mix-up between
        // the two groups of lines cannot pass.
        c.camara1 = b;
        c.camara1.altitud = 812.5f;
        c.camara2 = a;
        c.camara2.altitud = 3.0f;
        DString error;
        ASSERT_TRUE(c.Guarda(Set("zones.prf"), error)) << error.c_str();
        const std::vector<std::string> l = Lineas_CRLF(Read("root/sets/zones.prf"));
        // Stops here on a wrong count, because lines up to index 27 are read below.
        ASSERT_EQ(l.size(), 29u);
        // Lines 4-6 and 7-9 (from 0) the corners (a, b); 21-23 the first camera (b), 25-27 the second (a).
        const size_t inicio[] = {4, 7, 21, 25};
        // Runs parallel to inicio: entry k is the point expected at line inicio[k].
        const Caso* punto[] = {&casos[i], &casos[i + 1], &casos[i + 1], &casos[i]};
        for (int k = 0; k < 4; ++k) {
            const Caso& p = *punto[k];
            // Southern points need +south, which adds the false northing of 10,000,000 m; without
            // it their northings would be negative.
            const std::string cmd = "cs2cs -f %.4f +proj=longlat +datum=WGS84 +to +proj=utm +zone=" +
                                    std::to_string(p.zona) + (p.sur ? " +south" : "");
            char entrada[64];
            std::snprintf(entrada, sizeof entrada, "%.10f %.10f\n", p.lon, p.lat);
            const std::vector<std::string> salida = RunTool(cmd, entrada);
            ASSERT_EQ(salida.size(), 1u);
            double e = 0, n = 0;
            ASSERT_EQ(std::sscanf(salida[0].c_str(), "%lf %lf", &e, &n), 2);
            const size_t j = inicio[k];
            // Rounds to the nearest whole metre with halves going up: 1234.5 becomes 1235.
            EXPECT_EQ(l[j], std::to_string(static_cast<long>(std::floor(e + 0.5))));
            EXPECT_EQ(l[j + 1], std::to_string(static_cast<long>(std::floor(n + 0.5))));
            // The zone takes two digits, with a leading zero below 10, and the size check leaves
            // one more character for the band, as in "31T".
            EXPECT_EQ(l[j + 2].substr(0, 2), (p.zona < 10 ? "0" : "") + std::to_string(p.zona));
            EXPECT_EQ(l[j + 2].size(), 3u);
        }
        EXPECT_EQ(l[0], "VOID");
        EXPECT_EQ(l[3], "9");
        EXPECT_EQ(l[12], "VOID") << "an empty text 1";
        EXPECT_EQ(l[18], "1");
        // camara_b comes before camara_a in the file, and both keep three decimals, so 1.23456 is
        // written as 1.235 and that is the value read back below.
        EXPECT_EQ(l[19], "7.000");
        EXPECT_EQ(l[20], "1.235");
        EXPECT_EQ(l[24], "812.500");

        TConjuntoFicheros r;
        ASSERT_TRUE(r.Lee(Set("zones.prf"), error)) << error.c_str();
        EXPECT_STREQ(r.texto1.c_str(), "");
        ASSERT_TRUE(r.estado_vista);
        TPuntoCoord ra, rb;
        ASSERT_TRUE(r.rect_vista.p1.A_Coord(&ra, -1));
        ASSERT_TRUE(r.rect_vista.p2.A_Coord(&rb, -1));
        // Rounding moves a point by at most half a metre along each axis, about 0.71 m together,
        // so a limit of 1 m leaves room for it but not for a wrong zone.
        EXPECT_LT(ra.Distancia(a, 1), 1.0);
        EXPECT_LT(rb.Distancia(b, 1), 1.0);
        ASSERT_EQ(r.modo_3d, 1);
        EXPECT_LT(r.camara1.Distancia(b, 1), 1.0);
        EXPECT_LT(r.camara2.Distancia(a, 1), 1.0);
        EXPECT_FLOAT_EQ(r.camara1.altitud, 812.5f);
        EXPECT_NEAR(r.camara_a, 1.235f, 1e-6);
    }
}

TEST_F(ConjuntoFicherosTest, DisplayPrecisionTwoWritesTwoDecimals)
{
    Config->Coordenadas.Precision_Display = 2;
    TConjuntoFicheros c;
    TPuntoCoord a, b;
    a.longitud = 2.17;
    a.latitud = 41.38;
    b.longitud = 2.2;
    b.latitud = 41.4;
    c.rect_vista = TRectCoord(a, b);
    DString error;
    ASSERT_TRUE(c.Guarda(Set("p.cjt"), error)) << error.c_str();
    const std::vector<std::string> l = Lineas_CRLF(Read("root/sets/p.cjt"));
    ASSERT_GE(l.size(), 7u);
    for (int k : {4, 5}) {
        // Without this check a shorter line would make the unsigned size() - 3 wrap round to a
        // huge index.
        ASSERT_GE(l[size_t(k)].size(), 3u);
        EXPECT_EQ(l[size_t(k)][l[size_t(k)].size() - 3], '.') << l[size_t(k)];
    }
    EXPECT_EQ(l[6], "31T");
    EXPECT_EQ(l.back(), "0") << "a flat view ends with its mode";
}

// Saving drops names of missing files, keeps map addresses; reading makes names that exist beside
// the set absolute and leaves the others.
TEST_F(ConjuntoFicherosTest, NamesAreValidatedBeforeSavingAndResolvedAfterReading)
{
    // Only these two files are created, so gone.map, gone.trk and nowhere.rte are the names that
    // saving has to drop. The empty map name goes too, while the two addresses stay without any
    // file behind them.
    Write("root/sets/here.trk");
    Write("root/sets/map.ecw");
    TConjuntoFicheros c;
    for (const char* m : {"\\sets\\map.ecw", "\\sets\\gone.map", "http://a/b", "ecwp://c/d", ""})
        c.mapas.Inserta_En(new TFitxPerfil(m));
    for (const char* t : {"\\sets\\here.trk", "\\sets\\gone.trk"}) c.tracks.Inserta_En(new TStringNomFitx(t));
    c.rutas.Inserta_En(new TStringNomFitx("\\nowhere.rte"));
    DString error;
    ASSERT_TRUE(c.Guarda(Set("v.cjt"), error)) << error.c_str();
    // Guarda cleans the lists of the object itself and not just the text it writes, so a caller
    // loses the dropped entries by saving.
    EXPECT_EQ(Mapas(c), (std::vector<std::string>{"\\sets\\map.ecw", "http://a/b", "ecwp://c/d"}));
    EXPECT_EQ(Nombres(c.tracks), std::vector<std::string>{"\\sets\\here.trk"});
    EXPECT_EQ(c.rutas.Num(), 0);

    // A set naming its files relative to itself.
    Write("root/sets/rel.cjt", "VOID\r\n2\r\nhere.trk\r\nelsewhere.trk\r\n1\r\nmap.ecw\r\n9\r\n"
                               "VOID\r\nVOID\r\nVOID\r\nVOID\r\nVOID\r\nVOID\r\n0\r\n1\r\nmap.ecw\r\n");
    // The set lists two tracks, one relief and version 9, then six unreadable corner lines, no
    // routes and one map. It ends there, and the read still succeeds.
    TConjuntoFicheros r;
    ASSERT_TRUE(r.Lee(Set("rel.cjt"), error)) << error.c_str();
    EXPECT_EQ(Nombres(r.tracks), (std::vector<std::string>{"\\sets\\here.trk", "elsewhere.trk"}));
    EXPECT_EQ(Nombres(r.relieves), std::vector<std::string>{"\\sets\\map.ecw"});
    EXPECT_EQ(Mapas(r), std::vector<std::string>{"\\sets\\map.ecw"});
    EXPECT_FALSE(r.estado_vista) << "corners that do not parse leave no view";
    EXPECT_STREQ(r.fichero_conjunto.c_str(), "\\sets\\rel.cjt");
}

TEST_F(ConjuntoFicherosTest, ErrorsNameTheFileOrTheVersion)
{
    DString error;
    // "cjt" without a dot has no extension, so it is refused like a.txt. Neither file exists, yet
    // Lee complains of the format: the extension is judged before the file is opened.
    for (const char* n : {"\\sets\\a.txt", "\\sets\\cjt"}) {
        TConjuntoFicheros c;
        EXPECT_FALSE(c.Guarda(TStringNomFitx(n), error));
        EXPECT_EQ(std::string(error.c_str()), std::string("Unknown file format: ") + n);
        EXPECT_FALSE(c.Lee(TStringNomFitx(n), error));
        EXPECT_EQ(std::string(error.c_str()), std::string("Unknown file format: ") + n);
    }
    TConjuntoFicheros c;
    EXPECT_FALSE(c.Lee(Set("missing.cjt"), error));
    EXPECT_STREQ(error.c_str(), Mensaje_Fichero(kIdiNoSeAbreFichero, "\\sets\\missing.cjt").c_str());
    // A file that cannot be written says so, as reading does.
    error = "";
    EXPECT_FALSE(c.Guarda(TStringNomFitx("\\no\\such\\folder\\w.cjt"), error));
    EXPECT_STREQ(error.c_str(), Mensaje_Fichero(kIdiNoSeAbreFichero, "\\no\\such\\folder\\w.cjt").c_str());
    // Guards the comparison above: if the message text were missing, two empty strings would be
    // equal and pass.
    EXPECT_STRNE(error.c_str(), "");

    // The version is the fourth line, after the text and two zero counts. 10 is one past the
    // highest version, 9999999999 does not fit in 32 bits, and "9x" shows that a valid digit with
    // something after it is not enough.
    for (const char* v : {"10", "9999999999", "x", "-1", "9x"}) {
        SCOPED_TRACE(v);
        Write("root/sets/ver.cjt", std::string("VOID\r\n0\r\n0\r\n") + v + "\r\n");
        TConjuntoFicheros d;
        error = "";
        EXPECT_FALSE(d.Lee(Set("ver.cjt"), error));
        EXPECT_STREQ(error.c_str(), Idioma_GPS->Texto(kIdiVersionDesconocida));
        EXPECT_STRNE(error.c_str(), "");
    }
}

// Damaged sets read what they hold and stop at the end of the file.
TEST_F(ConjuntoFicherosTest, DamagedSetsStopAtTheEnd)
{
    struct Caso {
        const char* nombre;
        std::string texto;
        int tracks;
        bool vista;
    };
    // Two complete corners, three lines each. The first takes 8 + 9 + 5 = 22 characters with its
    // line ends, so utm.substr(22) below is the second corner alone.
    const std::string utm = "430000\r\n4580000\r\n31T\r\n440000\r\n4590000\r\n31T\r\n";
    // A count is only an upper bound: 2^31 with three lines left gives three tracks, while a
    // negative or unreadable one gives none. A corner with no band letter, or with an easting or
    // northing out of range, costs the view but not the read. Plain LF line ends are accepted, and
    // a line of a megabyte is still one name.
    const Caso casos[] = {
        {"count -1", "VOID\r\n-1\r\n1\r\nr.dem\r\n", 0, false},
        {"count 2^31", "VOID\r\n2147483648\r\na\r\nb\r\nc\r\n", 3, false},
        {"count abc", "VOID\r\nabc\r\na\r\n", 0, false},
        {"LF only", "VOID\n1\nt.trk\n0\n1\n430000\n4580000\n31T\n440000\n4590000\n31T\n", 1, true},
        // A NUL ends a line: ".trk" becomes the next line, the relief count.
        {"NULs", std::string("VOID\r\n1\r\nt") + '\0' + ".trk\r\n0\r\n1\r\n" + utm, 1, false},
        {"1 MB line", "VOID\r\n1\r\n" + std::string(1 << 20, 'n') + "\r\n0\r\n1\r\n" + utm, 1, true},
        {"no band", "VOID\r\n0\r\n0\r\n1\r\n430000\r\n4580000\r\n31\r\n440000\r\n4590000\r\n3\r\n", 0, false},
        {"easting", "VOID\r\n0\r\n0\r\n1\r\n1\r\n4580000\r\n31T\r\n440000\r\n4590000\r\n31T\r\n", 0, false},
        {"northing", "VOID\r\n0\r\n0\r\n1\r\n430000\r\n9999999\r\n31T\r\n" + utm.substr(22), 0, false},
        {"cut in a corner", "VOID\r\n0\r\n0\r\n9\r\n430000\r\n", 0, false},
        {"cut in the camera", "VOID\r\n0\r\n0\r\n9\r\n" + utm + "0\r\n0\r\nV\r\nV\r\n0\r\nV\r\n0\r\nV\r\n1\r\n1.0\r\n", 0, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        Write("root/sets/bad.cjt", k.texto);
        TConjuntoFicheros c;
        DString error;
        // Damage is not reported as an error: Lee returns true in each case, and what could be
        // read shows only in the lists and in estado_vista.
        EXPECT_TRUE(c.Lee(Set("bad.cjt"), error)) << error.c_str();
        EXPECT_EQ(c.tracks.Num(), k.tracks);
        EXPECT_EQ(c.estado_vista, k.vista);
        // Holds for the last case too, where the file gives mode 1 but ends inside the camera:
        // without a whole camera the view falls back to flat.
        EXPECT_EQ(c.modo_3d, 0);
    }
}
