// The waypoint text files: the own format written and read back (names, dates, altitudes,
// comments with separators, style and attachment lines, the extent line, long lines), the
// header-only read, the line readers' edge cases, the atomic save, OziExplorer and LOC files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BalizasFixture.h"
#include "base/TFicheroOLM.h"
#include "base/TMonitorProc.h"
#include "data/Contenedor.h"

namespace {

using TBalizasTexto = BalizasFixture;


// Each waypoint is built to strain one part of the format. The file is written once and checked
// twice, first as raw text and then as waypoints read back, because some values change on the way:
// blanks are joined, altitudes are replaced and fractions are dropped.
TEST_F(TBalizasTexto, RoundTripKeepsWhatTheFormatHolds)
{
    TBalizas f(nullptr);
    TBaliza* vacio = Nueva("", 2.5, 41.25);
    vacio->posicion.altitud = -5000;  // no altitude
    f.Anyade_Baliza(vacio, -1, false);
    // Names are written with underscores for blanks and filled with underscores to six characters,
    // so "My pt" becomes "My_pt_" and an empty name "______". Reading turns them back and drops
    // the filling.
    TBaliza* corto = Nueva("My pt", -2.25, -33.5);
    corto->posicion.altitud = 123.5f;
    corto->fecha = TTempsUTC(2019, 7, 4, 13, 5, 9);
    // The line break is followed by text that looks like a waypoint line. Writing turns CR and LF
    // into a blank each, so the comment cannot start a record of its own, and turns the semicolon
    // into a comma, because reading cuts a comment at a semicolon.
    corto->comentario = "two  blanks; a semicolon\r\nW  INJECTED A 1\xBAN 1\xBA" "E";
    f.Anyade_Baliza(corto, -1, false);
    TBaliza* estilo = Nueva("Styled", 10, 50);
    estilo->simbolo = "Flag";
    estilo->limite_zoom = 250.5f;
    estilo->pos_texto = 3;
    estilo->link = "http://x";
    estilo->radio = 75;
    estilo->fecha = TTempsUTC(1962, 3, 27, 0, 0, 0);  // a real date equal to the sentinel's day
    ASSERT_TRUE(estilo->Anyade_Fichero("a photo.jpg"));
    f.Anyade_Baliza(estilo, -1, false);
    TBaliza* largo = Nueva("Long", 1, 1);
    largo->comentario = std::string(3000, 'x').c_str();
    f.Anyade_Baliza(largo, -1, false);

    // With 1 the positions are written in degrees with a hemisphere letter, under a "U  1" line.
    Config->Coordenadas.Sistema_Guardar = 1;
    DString error;
    ASSERT_TRUE(f.Guarda_WPT(Doc("rt.wpt"), error, nullptr)) << error.c_str();
    const std::string texto = Read("docs/rt.wpt");
    // The extent holds the proximity zone of 75 m too.
    EXPECT_EQ(texto.rfind("G  WGS 84\r\nU  1\r\nz  -2.25", 0), 0u) << texto;
    // The order is west, south, east, north. West and south come from "My pt" at -2.25, -33.5.
    // East and north come from "Styled" at 10, 50 plus its 75 m zone: 75 / 111111 is about 0.0007
    // degrees of latitude, and dividing by cos 50 gives about 0.001 degrees of longitude.
    double z[4];
    ASSERT_EQ(std::sscanf(texto.c_str() + texto.find("z  ") + 3, "%lf,%lf,%lf,%lf", &z[0], &z[1], &z[2], &z[3]), 4);
    EXPECT_NEAR(z[1], -33.5, 1e-5);
    EXPECT_NEAR(z[2], 10.001, 1e-3);
    EXPECT_NEAR(z[3], 50.0007, 1e-3);
    EXPECT_NE(texto.find("W  ______ A 41.25000000\xBAN 2.50000000\xBA" "E 27-MAR-62 00:00:00 -9999.000000 \r\n"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("W  My_pt_ A 33.50000000\xBAS 2.25000000\xBAW 04-JUL-2019 13:05:09 123.500000 "
                         "two  blanks, a semicolon  W  INJECTED A 1\xBAN 1\xBA" "E\r\n"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("w Flag,3,250.5,"), std::string::npos);
    EXPECT_NE(texto.find(",http://x,75.0,\r\na photo.jpg"), std::string::npos) << texto;
    EXPECT_NE(texto.find(std::string(3000, 'x') + "\r\n"), std::string::npos);  // no length limit
    EXPECT_EQ(texto.substr(texto.size() - 4), "\r\n\r\n");

    TBalizas g(nullptr);
    ASSERT_TRUE(g.Lee(Doc("rt.wpt"), error, nullptr)) << error.c_str();
    ASSERT_EQ(g.Num_Balizas(), 4);
    EXPECT_TRUE(g[0].nombre_baliza.IsEmpty());
    EXPECT_TRUE(g[0].fecha.is_NULL());  // the sentinel means "no date"
    // The -5000 set above is not kept: it was written as -9999, which is what comes back.
    EXPECT_FLOAT_EQ(g[0].posicion.altitud, -9999);
    EXPECT_NEAR(g[0].posicion.latitud, 41.25, 1e-8);
    EXPECT_STREQ(g[1].nombre_baliza.c_str(), "My pt");
    // The line is split into words at blanks and the comment joined again with single ones, so the
    // double blanks in the text are lost here.
    EXPECT_STREQ(g[1].comentario.c_str(), "two blanks, a semicolon W INJECTED A 1\xBAN 1\xBA" "E");
    EXPECT_NEAR(g[1].posicion.longitud, -2.25, 1e-8);
    EXPECT_NEAR(g[1].posicion.latitud, -33.5, 1e-8);
    EXPECT_FLOAT_EQ(g[1].posicion.altitud, 123.5f);
    EXPECT_TRUE(g[1].fecha == TTemps(2019, 7, 4, 13, 5, 9));
    EXPECT_STREQ(g[2].simbolo.c_str(), "Flag");
    // The text holds 250.5, so the fraction is lost in reading the style line, not in writing it.
    // An "m" line keeps its fraction.
    EXPECT_FLOAT_EQ(g[2].limite_zoom, 250);  // integer part only
    EXPECT_EQ(g[2].pos_texto, 3);
    EXPECT_STREQ(g[2].link.c_str(), "http://x");
    EXPECT_FLOAT_EQ(g[2].radio, 75);
    EXPECT_TRUE(g[2].fecha == TTemps(1962, 3, 27, 0, 0, 0));
    ASSERT_NE(g[2].contenedor, nullptr);
    EXPECT_EQ(g[2].contenedor->ficheros.Num(), 1);
    EXPECT_EQ(g[3].comentario.strlen(), 3000);
    // Adding the waypoints while reading the own format must not count as a change; a file read
    // from GPX does count as modified.
    EXPECT_FALSE(g.Modificado());
}

// The fourth argument of LeeEx asks for the header only. Reading then ends at a valid z line, so
// none of the 5000 waypoints is loaded and the extent can come only from that line.
TEST_F(TBalizasTexto, HeaderOnlyReadGivesTheExtentLine)
{
    std::string t = "G  WGS 84\r\nU  1\r\nz  1.5,40.25,3.75,42.5\r\n";
    for (int i = 0; i < 5000; ++i) t += "W  P A 41.0\xBAN 2.0\xBA" "E 01-JAN-2020 00:00:00 1.0 c\r\n";
    Write("docs/big.wpt", t);
    TBalizas f(nullptr);
    DString error;
    ASSERT_TRUE(f.LeeEx(Doc("big.wpt"), error, nullptr, true, nullptr));
    EXPECT_EQ(f.Num_Balizas(), 0);
    double lon1, lat1, lon2, lat2;
    f.Extremos().Get_Grados(lon1, lat1, lon2, lat2);
    // Minimum and maximum are taken so that the test does not depend on which corner Get_Grados
    // gives first.
    EXPECT_NEAR(std::min(lon1, lon2), 1.5, 1e-9);
    EXPECT_NEAR(std::max(lon1, lon2), 3.75, 1e-9);
    EXPECT_NEAR(std::min(lat1, lat2), 40.25, 1e-9);
    EXPECT_NEAR(std::max(lat1, lat2), 42.5, 1e-9);
    // z lines of 3 or 5 fields are passed over; reading goes on to the waypoints.
    Write("docs/bad.wpt", "U  1\r\nz  1,2,3\r\nz  1,2,3,4,5\r\nW  P A 41.0\xBAN 2.0\xBA" "E 01-JAN-2020 00:00:00 1.0 c");
    TBalizas g(nullptr);
    EXPECT_TRUE(g.LeeEx(Doc("bad.wpt"), error, nullptr, true, nullptr));
    EXPECT_EQ(g.Num_Balizas(), 1);  // the last line has no line end
}

// One line for Lee_Linea_WPT and the values expected from it. When ok is false the remaining
// fields are not compared.
struct CasoLinea {
    const char* linea;
    bool ok;
    const char* nombre;
    double lon, lat, alt;
    const char* comentario;
};

TEST_F(TBalizasTexto, WLineCases)
{
    // The hemisphere letter, not the place in the line, tells latitude from longitude: "2.25E
    // 41.5N" gives longitude 2.25 and latitude 41.5. The degree sign may be missing, VOID reads as
    // an empty name, and an altitude that is not a number gives 0.
    const CasoLinea casos[] = {
        {"W  A 41.0\xBAN 2.0\xBA" "E", false, "", 0, 0, 0, ""},                       // 4 words
        {"W  N A 41.0\xBAN 2.25W 01-JAN-2020 10:00:00 7.5", true, "N", -2.25, 41.0, 7.5, ""},  // 8 words
        {"W  N A 2.25E 41.5N 01-JAN-2020 10:00:00 7.5 a  b", true, "N", 2.25, 41.5, 7.5, "a b"},
        {"W  x N A 41.0\xBAN 2.0\xBA" "E 01-JAN-2020", true, "N", 2.0, 41.0, 0, ""},  // 7 words: shifted by one
        {"W  VOID A 41\xBAN 2\xBA" "E 01-JAN-2020 10:00:00 5", true, "", 2.0, 41.0, 5, ""},
        {"W  N A 41N 2E 01-JAN-2020 10:00:00 high", true, "N", 2.0, 41.0, 0, ""},
    };
    for (const CasoLinea& c : casos) {
        // A new waypoint for each case, so that no value left by the case before can make a check
        // pass.
        TBaliza b(nullptr);
        DString error;
        const bool ok = b.Lee_Linea_WPT(DString(c.linea), -1, error, 1);
        EXPECT_EQ(ok, c.ok) << c.linea;
        if (!ok) continue;
        EXPECT_STREQ(b.nombre_baliza.c_str(), c.nombre) << c.linea;
        EXPECT_NEAR(b.posicion.longitud, c.lon, 1e-9) << c.linea;
        EXPECT_NEAR(b.posicion.latitud, c.lat, 1e-9) << c.linea;
        EXPECT_NEAR(b.posicion.altitud, c.alt, 1e-6) << c.linea;
        EXPECT_STREQ(b.comentario.c_str(), c.comentario) << c.linea;
    }
    TBaliza b(nullptr);
    DString error;
    EXPECT_FALSE(b.Lee_Linea_WPT(DString("W  A 41.0N 2.0E"), -1, error, 1));
    EXPECT_STREQ(error.c_str(), "Error in WPT file");
    // UTM mode without an altitude word gives -9999.
    EXPECT_TRUE(b.Lee_Linea_WPT(DString("W  x U 31T 430000.0 4540000.0 01-JAN-2020"), -1, error, 0));
    // A degrees line of seven words gives altitude 0 instead, so the two modes differ when the
    // altitude is missing.
    EXPECT_FLOAT_EQ(b.posicion.altitud, -9999);
    // A northing of 4540000 m is close to 41 degrees north; the tolerance of 0.05 degrees is about
    // 5.5 km.
    EXPECT_NEAR(b.posicion.latitud, 41.0, 0.05);
}

// A line that fails does not stop the reading of an own format file: the good lines after it are
// still loaded, and Lee reports the failure through its result and the error text.
TEST_F(TBalizasTexto, FileLinesTemplatesAndBadInput)
{
    Write("docs/t.wpt",
          "G  Unknown datum\r\nU  1\r\nw Flag,2,0,0,0,0,0,,0,\r\nt \"Arial\",11,0,0,0, 400\r\n"
          "W  A A 41\xBAN 2\xBA" "E 01-JAN-2020 10:00:00 1 keep; cut here\r\n"
          "W  B A 41\xBAN 2\xBA" "E 01-JAN-2020 10:00:00 1\r\nw Pin,,,\r\na file.txt\r\n"
          "W  C 1 2\r\n" + std::string(30000, 'q') + "\r\nD  ignored\r\n"
          "m,M1,comment,A,41,2,100,Sym,1,5.5,255,0,1,7\r\nm,short\r\n"
          "W  D A 41\xBAN 2\xBA" "E 01-JAN-2020 10:00:00 1 " + std::string(30000, 'c'));
    TBalizas f(nullptr);
    DString error;
    EXPECT_FALSE(f.Lee(Doc("t.wpt"), error, nullptr));  // the lines that failed
    EXPECT_STREQ(error.c_str(), "Error in WPT file");
    // A, B, M1 and D are kept. "W  C 1 2" has only four words and is refused; the long run of q,
    // the "D  ignored" line and the short m line add no waypoint.
    ASSERT_EQ(f.Num_Balizas(), 4);
    EXPECT_STREQ(f[0].comentario.c_str(), "keep");
    EXPECT_STREQ(f[0].simbolo.c_str(), "Flag");  // the template before the first W line
    EXPECT_EQ(f[0].pos_texto, 2);
    EXPECT_STREQ(f[1].simbolo.c_str(), "Pin");  // its own style line follows
    ASSERT_NE(f[1].contenedor, nullptr);
    EXPECT_STREQ(f[2].nombre_baliza.c_str(), "M1");
    EXPECT_STREQ(f[2].comentario.c_str(), "comment");
    EXPECT_FLOAT_EQ(f[2].posicion.altitud, 100);
    EXPECT_STREQ(f[2].simbolo.c_str(), "Sym");
    // Unlike the style line, the m line keeps the fraction of the zoom limit.
    EXPECT_FLOAT_EQ(f[2].limite_zoom, 5.5f);
    EXPECT_EQ(f[2].estilo, 7u);
    EXPECT_STREQ(f[3].nombre_baliza.c_str(), "D");
    EXPECT_EQ(f[3].comentario.strlen(), 30000);  // a long line is read whole
}

// A monitor that asks to stop as soon as it is started.
class Parada : public TMonitorProc {
public:
    // The base class starts first and the stop is asked for afterwards, so nothing done in its
    // Start can undo the request.
    void Start(int steps) override
    {
        TMonitorProc::Start(steps);
        Cancelar();
    }
};

TEST_F(TBalizasTexto, ACutSaveLeavesTheOldFileWhole)
{
    Write("docs/keep.wpt", "old content");
    TBalizas f(nullptr);
    f.Anyade_Baliza(Nueva("P", 1, 1), -1, false);
    Parada parada;
    DString error;
    EXPECT_FALSE(f.Guarda_WPT(Doc("keep.wpt"), error, &parada));
    EXPECT_EQ(Read("docs/keep.wpt"), "old content");
    // Nor may a stopped save leave its temporary file beside the target.
    EXPECT_FALSE(Exists("docs/keep.wpt.$$$"));
    // A folder that does not exist: the message names the file's current name.
    EXPECT_FALSE(f.Guarda_WPT(Doc("none\\x.wpt"), error, nullptr));
    EXPECT_NE(std::string(error.c_str()).find("cannot be created"), std::string::npos) << error.c_str();
}

TEST_F(TBalizasTexto, OziExplorerFiles)
{
    // Four header lines come first: version, datum and two reserved ones. Waypoints begin on the
    // fifth.
    const std::string cabecera = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n";
    // Four fields and 196 commas make a record of 200 fields, far more than the 18 of a full one;
    // the extra fields must do no harm.
    std::string doscientos = "9,WIDE,40,3";
    for (int i = 4; i < 200; ++i) doscientos += ",";
    Write("docs/o.wpt", cabecera +
                            "1,FOUR,41.5,2.5\r\n\r\n"
                            "2,FULL,-33.25,151.5,40000.5,1,1,4,255,65535,a comment,1,0,150,328,10,1,17\r\n"
                            "3,NONE,10,20,,,,,,,,,,,-777,1100400000,0\r\n" + doscientos + "\r\n4,BAD,x\r\n5,AFTER,1,1\r\n");
    TBalizas f(nullptr);
    DString error;
    EXPECT_FALSE(f.Lee(Doc("o.wpt"), error, nullptr));
    EXPECT_STREQ(error.c_str(), "Error in OziExplorer waypoint format");
    // Here reading stops at the first bad record, unlike in the own format, so "AFTER" is never
    // loaded although its line is good. The empty line after "FOUR" is passed over.
    ASSERT_EQ(f.Num_Balizas(), 4);  // those before the failing line stay
    EXPECT_TRUE(f.De_Ozi());
    EXPECT_STREQ(f[0].nombre_baliza.c_str(), "FOUR");
    EXPECT_TRUE(f[0].comentario.IsEmpty());
    EXPECT_FLOAT_EQ(f[0].posicion.altitud, -9999);
    EXPECT_NEAR(f[0].posicion.latitud, 41.5, 1e-9);
    EXPECT_NEAR(f[0].posicion.longitud, 2.5, 1e-9);
    EXPECT_EQ(f[1].texto_transparente, 0);
    EXPECT_STREQ(f[1].comentario.c_str(), "a comment");
    // Only the low byte is compared; higher style bits may be set without failing the test.
    EXPECT_EQ(f[1].estilo & 0xFF, TBaliza::kVerNombre | TBaliza::kVerSimbolo);
    EXPECT_EQ(f[1].color_texto, 255u);
    EXPECT_EQ(f[1].color_fondo, 65535u);
    EXPECT_EQ(f[1].pos_texto, 1);
    EXPECT_FLOAT_EQ(f[1].radio, 150);
    // The file gives altitudes in feet: 328 * 0.3048 = 99.9744 m.
    EXPECT_NEAR(f[1].posicion.altitud, 99.9744, 1e-3);
    ASSERT_NE(f[1].fuente, nullptr);
    // The font size of 10 is doubled into the height, and font style 1 gives weight 700, which is
    // bold.
    EXPECT_EQ(f[1].fuente->lf.lfHeight, 20);
    EXPECT_EQ(f[1].fuente->lf.lfWeight, 700);
    EXPECT_FLOAT_EQ(f[2].posicion.altitud, -9999);  // -777 feet is "none"
    ASSERT_NE(f[2].fuente, nullptr);
    // Doubled like the size above, 1100400000 would be 2200800000, more than a 32-bit int can
    // hold.
    EXPECT_EQ(f[2].fuente->lf.lfHeight, 2000);  // a size beyond any font's is bounded
    EXPECT_STREQ(f[3].nombre_baliza.c_str(), "WIDE");

    // Each file fails at a later stage than the one before: the version, then the datum, then a
    // record with no longitude. Version 1.0 passes the first check, as its error is about the
    // datum.
    const struct {
        std::string texto;
        const char* error;
    } malos[] = {
        {"OziExplorer Waypoint File Version 2.0\r\nWGS 84\r\n", "Unknown OziExplorer waypoint format"},
        {"OziExplorer Waypoint File Version 1.0\r\nNo Such Datum\r\nx\r\ny\r\n1,A,1,1\r\n", "Datum not found: No Such Datum"},
        {cabecera + "1,A,1\r\n", "Error in OziExplorer waypoint format"},
    };
    for (const auto& m : malos) {
        Write("docs/m.wpt", m.texto);
        TBalizas g(nullptr);
        DString e;
        EXPECT_FALSE(g.Lee(Doc("m.wpt"), e, nullptr));
        EXPECT_STREQ(e.c_str(), m.error);
        EXPECT_EQ(g.Num_Balizas(), 0);
    }
}

// The id of the name element becomes the waypoint's name and its text the comment; without an id
// the text is the name and the comment stays empty. Waypoints with no position, or one that is not
// a finite number, are dropped without making the read fail.
TEST_F(TBalizasTexto, LocFiles)
{
    Write("docs/c.loc",
          "<?xml version=\"1.0\"?><loc version=\"1.0\" src=\"x\">"
          "<waypoint><name id=\"GC1\"><![CDATA[Cache; one]]></name><coord lat=\"41.5\" lon=\"-2.25\"/>"
          "<link text=\"d\">http://c/1</link></waypoint>"
          "<waypoint><name>Plain</name><coord lat=\"10\" lon=\"20\"/></waypoint>"
          "<waypoint><name id=\"NOCOORD\">x</name></waypoint>"
          "<waypoint><name id=\"BAD\">x</name><coord lat=\"NaN\" lon=\"1e999\"/></waypoint>"
          "</loc>");
    TBalizas f(nullptr);
    DString error;
    ASSERT_TRUE(f.Lee(Doc("c.loc"), error, nullptr)) << error.c_str();
    ASSERT_EQ(f.Num_Balizas(), 2);
    EXPECT_STREQ(f[0].nombre_baliza.c_str(), "GC1");
    // The semicolon survives here, since the comment comes from XML and not from a waypoint line,
    // where it would end the comment.
    EXPECT_STREQ(f[0].comentario.c_str(), "Cache; one");
    EXPECT_STREQ(f[0].link.c_str(), "http://c/1");
    EXPECT_NEAR(f[0].posicion.longitud, -2.25, 1e-9);
    EXPECT_STREQ(f[1].nombre_baliza.c_str(), "Plain");
    EXPECT_TRUE(f[1].comentario.IsEmpty());
    EXPECT_TRUE(f.Get_Flags() & TElementoGPS::kFlagNoGuardado);
    EXPECT_EQ(f.Get_Nombre(), Doc("c.loc"));
    // A file that ends inside an element does fail, unlike one that merely holds unusable
    // waypoints.
    Write("docs/t.loc", "<loc><waypoint><name id=\"A\">");
    TBalizas g(nullptr);
    EXPECT_FALSE(g.Lee(Doc("t.loc"), error, nullptr));
}

}  // namespace
