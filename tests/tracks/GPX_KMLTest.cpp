// GPX and KML files: the time text, the KML tuples, which GPX element becomes which object, the
// writers' order and escapes, round trips, and the KML side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "GPX_KMLFixture.h"
#include "base/TItemXML.h"
#include "base/TMonitorProc.h"
#include "base/TParserXML.h"
#include "data/Baliza.h"
#include "tracks/GPX_KML.h"
#include "data/TBalizas.h"
#include "geodesy/TPuntoCoord.h"
#include "tracks/TPuntVol.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"

namespace {

// Adds reading from a text in memory to the shared fixture: a test writes its document as a file,
// reads it into out, checks Tipos and then looks at the objects through the typed accessors.
class GPX_KMLTest : public GPX_KMLFixture {
protected:
    // Writes text as the file name at the root and reads it into out.
    bool Lee(const std::string& text, const std::string& name, DString& error)
    {
        // The same file has two names: "root/t.gpx" for the fixture's Write and "\\t.gpx" for the
        // code under test. Messages and objects named by the file show the second form.
        Write("root/" + name, text);
        return Lee_GPX_KML(parser, ("\\" + name).c_str(), out, error, nullptr);
    }
    bool Lee(const std::string& text, const std::string& name = "t.gpx")
    {
        // For documents that should be read: the reader's message is shown on failure, and the
        // result is returned so that the caller can stop. Tests of failures use the overload with
        // error.
        DString error;
        const bool ok = Lee(text, name, error);
        EXPECT_TRUE(ok) << error.c_str();
        return ok;
    }
    // The object types of out, joined by commas.
    TBalizas& Balizas(int i) { return static_cast<TBalizas&>(out[i]); }
    // These accessors cast without checking the type, so a test asserts Tipos first; a wrong index
    // would treat one class as another.
    TVolGPS& Track(int i) { return static_cast<TVolGPS&>(out[i]); }
    TRuta& Ruta(int i) { return static_cast<TRuta&>(out[i]); }

};

// A GPX document around body.
std::string Gpx(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n" +
           body + "\n</gpx>\n";
}

// The body goes in directly after the root's opening tag, so a test can put placemarks there with
// or without a Document around them.
std::string Kml(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">" + body + "</kml>\n";
}

std::string Texto(const TTemps& t)
{
    DString s;
    t.Format_DateTime_ISO(s);
    char ms[16];
    // Format_DateTime_ISO gives whole seconds here, so the fraction is added apart: 30.25 seconds
    // give ".250". Rounding with lround absorbs the error of the stored seconds, which a plain cut
    // could turn into one millisecond less.
    std::snprintf(ms, sizeof ms, ".%03d", int(std::lround((t.seconds - std::floor(t.seconds)) * 1000)));
    return std::string(s.c_str()) + ms;
}

}  // namespace

TEST_F(GPX_KMLTest, TimeTextsReadToUTC)
{
    // The zone is subtracted to get UTC, which may cross a day, month or year: 20:00 at -05:30 on
    // 31 December is 01:30 on 1 January. The old years check the leap rule of the Gregorian
    // calendar, applied backwards: 1500 has no 29 February, so half an hour before 1 March is the
    // 28th, while 1600, divisible by 400, does have one.
    struct Caso {
        const char* texto;
        const char* esperado;  // null: refused, the time untouched
    } casos[] = {
        {"2008-05-01T10:20:30Z", "2008-05-01 10:20:30.000"},
        {"2008-05-01T10:20:30", "2008-05-01 10:20:30.000"},
        {"2008-05-01T10:20:30.25Z", "2008-05-01 10:20:30.250"},
        {"2008-05-01T10:00:00+02:00", "2008-05-01 08:00:00.000"},
        {"2008-05-01T01:00:00+02:00", "2008-04-30 23:00:00.000"},
        {"2008-12-31T20:00:00-05:30", "2009-01-01 01:30:00.000"},
        {"2008-05-01T10:00:00.5+0100", "2008-05-01 09:00:00.500"},
        // Any year the parser reads, before 1900 and before 1601 too, the zone applied alike.
        {"1899-12-31T23:59:59Z", "1899-12-31 23:59:59.000"},
        {"1900-01-01T00:30:00+01:00", "1899-12-31 23:30:00.000"},
        {"1500-03-01T00:00:00+00:30", "1500-02-28 23:30:00.000"},
        {"1600-02-28T23:00:00-02:00", "1600-02-29 01:00:00.000"},
        {"1899-02-29T10:00:00Z", nullptr},
        {"2020-13-45T99:99:99Z", nullptr},
        {"2021-02-29T10:00:00Z", nullptr},
        {"2008-05-01T10:20:30 later", nullptr},
        {"2008-05-01T10:20:30+2", nullptr},
        {"2008-05-01", nullptr},
        {"", nullptr},
    };
    for (const Caso& c : casos) {
        // An odd but valid starting value, so that a refused text can be seen to leave the time as
        // it was.
        TTempsUTC t(1999, 1, 2, 3, 4, 5);
        const bool ok = Lee_Tiempo_GPX(c.texto, t);
        EXPECT_EQ(ok, c.esperado != nullptr) << c.texto;
        EXPECT_EQ(Texto(t), c.esperado ? c.esperado : "1999-01-02 03:04:05.000") << c.texto;
    }
    // Writing cuts the fraction of a second, so 30.7 gives 30 and not 31; the cases below check
    // the leading zeros, up to a year written with four digits.
    EXPECT_STREQ(Tiempo_a_Texto_GPX(TTempsUTC(2008, 5, 1, 10, 20, 30.7f)).c_str(), "2008-05-01T10:20:30Z");
    EXPECT_STREQ(Tiempo_a_Texto_GPX(TTempsUTC(2008, 5, 1, 0, 0, 9)).c_str(), "2008-05-01T00:00:09Z");
    EXPECT_STREQ(Tiempo_a_Texto_GPX(TTempsUTC(1899, 12, 31, 23, 59, 59)).c_str(), "1899-12-31T23:59:59Z");
    EXPECT_STREQ(Tiempo_a_Texto_GPX(TTempsUTC(999, 1, 2, 3, 4, 5)).c_str(), "0999-01-02T03:04:05Z");
}

// A waypoint's or a track point's time before 1900 is read and written back unchanged.
TEST_F(GPX_KMLTest, TimesBefore1900SurviveARoundTrip)
{
    Write("root/viejo.gpx", R"(<?xml version="1.0"?><gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1">
<wpt lat="1" lon="2"><time>1899-12-31T23:59:59Z</time><name>w</name></wpt>
<trk><name>t</name><trkseg><trkpt lat="1" lon="2"><time>1850-06-15T12:00:00Z</time></trkpt>
<trkpt lat="1.001" lon="2"><time>1850-06-15T12:00:10Z</time></trkpt></trkseg></trk></gpx>)");
    DString error;
    ASSERT_TRUE(Lee_GPX_KML(parser, "\\viejo.gpx", out, error, nullptr)) << error.c_str();
    ASSERT_EQ(Tipos(), "3,0");
    EXPECT_EQ(Texto(Balizas(0)[0].fecha), "1899-12-31 23:59:59.000");
    EXPECT_EQ(Texto(Track(1).puntos[0].tiempo), "1850-06-15 12:00:00.000");
    Balizas(0).Set_Nombre("\\viejo2.gpx");
    ASSERT_TRUE(Guarda_GPX(parser, "\\viejo2.gpx", out, error)) << error.c_str();
    // Looks at the written text itself. A second reading would not show an error that reading and
    // writing make in opposite directions.
    const std::string escrito = Read("root/viejo2.gpx");
    for (const char* t : {"<time>1899-12-31T23:59:59Z</time>", "<time>1850-06-15T12:00:00Z</time>",
                          "<time>1850-06-15T12:00:10Z</time>"})
        EXPECT_NE(escrito.find(t), std::string::npos) << t;
}

// GPX files name symbols by their display names: a read and a write give the file's name back,
// in its own case, also for a name that is the table's symbol name rather than its display name;
// a symbol set otherwise is written under its display name.
TEST_F(GPX_KMLTest, SymbolsKeepTheFilesNames)
{
    // The first two names differ in case alone, and "Red Square" and "Square, Red" are two names
    // with the same words; all must come back as they were given. The last two are replaced below,
    // before writing.
    const char* const nombres[] = {"Geocache", "geocache", "Flag, Blue", "Red Square", "Square, Red", "Waypoint",
                                   "My Own Symbol"};
    std::string gpx = R"(<?xml version="1.0"?><gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1">)";
    for (const char* n : nombres) gpx += std::string(R"(<wpt lat="1" lon="2"><sym>)") + n + "</sym></wpt>";
    Write("root/sym.gpx", gpx + "</gpx>");
    DString error;
    ASSERT_TRUE(Lee_GPX_KML(parser, "\\sym.gpx", out, error, nullptr)) << error.c_str();
    ASSERT_EQ(Tipos(), "3");
    TBalizas& b = Balizas(0);
    ASSERT_EQ(b.Num_Balizas(), 7);
    // After reading, simbolo holds the name of the picture, not the name in the file, so
    // "Geocache" has become "Closed Box". The file's own name must be kept apart for the writer to
    // give it back.
    EXPECT_STREQ(b[0].simbolo.c_str(), "Closed Box");  // the picture's name
    EXPECT_STREQ(b[2].simbolo.c_str(), "Blue Flag");
    // Symbols chosen after reading: under their display names.
    b[5].simbolo = "Open Box";
    b[6].simbolo = "Green Booble";
    b.Set_Nombre("\\sym2.gpx");
    ASSERT_TRUE(Guarda_GPX(parser, "\\sym2.gpx", out, error)) << error.c_str();
    const std::string escrito = Read("root/sym2.gpx");
    std::vector<std::string> leidos;
    // Takes the text between the tags: i + 5 skips the five characters of "<sym>", and the length
    // is the distance from there to the closing tag.
    for (size_t i = escrito.find("<sym>"); i != std::string::npos; i = escrito.find("<sym>", i + 1))
        leidos.push_back(escrito.substr(i + 5, escrito.find("</sym>", i) - i - 5));
    // The first five are the file's own names. The last two follow the symbols set above: "Open
    // Box" is written as "Geocache Found" and "Green Booble" as "Pin, Green", in place of
    // "Waypoint" and "My Own Symbol".
    const std::vector<std::string> esperados = {"Geocache", "geocache",      "Flag, Blue",  "Red Square",
                                                "Square, Red", "Geocache Found", "Pin, Green"};
    EXPECT_EQ(leidos, esperados);
}

TEST_F(GPX_KMLTest, KmlTuplesSplitAtBlanksAndCommas)
{
    Vector<TPuntoGrados> p(1000, 1000);
    DString error;
    // Blanks at the end add no tuple, and a tuple of two numbers gets altitude 0. The order is
    // longitude, then latitude, so x is 1.5 and y is 2.25.
    ASSERT_TRUE(Lee_Coordenadas_KML("1.5,2.25,300 4,5   ", p, error));
    ASSERT_EQ(p.Num(), 2);
    EXPECT_EQ(p[0].x, 1.5);
    EXPECT_EQ(p[0].y, 2.25);
    EXPECT_EQ(p[0].altitud, 300);
    EXPECT_EQ(p[1].altitud, 0);
    Vector<TPuntoGrados> q(1000, 1000);
    // Line ends separate tuples just as blanks do, also as a carriage return and line feed.
    ASSERT_TRUE(Lee_Coordenadas_KML("1.5,2.25,300\n4,5\r\n", q, error));
    ASSERT_EQ(q.Num(), 2);
    EXPECT_EQ(q[1].x, 4);
    // Not numbers, or off the globe: the tuple is dropped.
    Vector<TPuntoGrados> r(1000, 1000);
    // Of six tuples one is left: a,b are no numbers, 200 passes the 180 degrees of longitude, 95
    // the 90 of latitude, nan is no position and 1e999 overflows a double. None of them makes the
    // call fail.
    ASSERT_TRUE(Lee_Coordenadas_KML("a,b 200,1 1,95 nan,1 1e999,2 7,8", r, error));
    ASSERT_EQ(r.Num(), 1);
    EXPECT_EQ(r[0].x, 7);
    // A tuple of a single number is a broken list and not just a bad point, so here the whole call
    // fails with a message.
    EXPECT_FALSE(Lee_Coordenadas_KML("1,2 5 3,4", r, error));
    EXPECT_STREQ(error.c_str(), "Error in <coordinates> tag");
    TPuntoCoord c;
    c.longitud = -3.5;
    c.latitud = 40.25;
    c.altitud = 12.9f;
    // Longitude is written before latitude, both with fifteen decimals, and the altitude is cut to
    // whole metres: 12.9 gives 12.
    EXPECT_STREQ(Coordenadas_KML(c).c_str(), "-3.500000000000000,40.250000000000000,12");
}

TEST_F(GPX_KMLTest, ElementsBecomeObjectsInFileOrder)
{
    ASSERT_TRUE(Lee(Gpx("<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>"
                        "<trk><name>T1</name><desc>d1</desc><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg></trk>"
                        "<wpt lat=\"3\" lon=\"4\"><ele>7.5</ele><name>B</name></wpt>"
                        "<rte><name>R</name><rtept lat=\"5\" lon=\"6\"><name>P</name></rtept></rte>"
                        "<trk><name>T2</name><trkpt lat=\"2\" lon=\"2\"/></trk>")));
    // Both waypoints go into one waypoint object, which takes its place in the order from the
    // first of them. That is why B, after the first track, adds no fourth kind of entry and the
    // list reads 3,0,1,0.
    EXPECT_EQ(Tipos(), "3,0,1,0");
    ASSERT_EQ(Balizas(0).Num_Balizas(), 2);
    EXPECT_STREQ(Balizas(0)[1].nombre_baliza.c_str(), "B");
    EXPECT_EQ(Balizas(0)[1].posicion.latitud, 3);
    EXPECT_EQ(Balizas(0)[1].posicion.longitud, 4);
    EXPECT_FLOAT_EQ(Balizas(0)[1].posicion.altitud, 7.5f);
    EXPECT_LT(Balizas(0)[0].posicion.altitud, -999) << "no ele: no altitude";
    // The parent of a waypoint must be the very object held in out, not a temporary one used while
    // reading.
    EXPECT_EQ(Balizas(0)[0].GetPadre(), &out[0]);
    EXPECT_STREQ(Track(1).Get_Nombre().c_str(), "T1");
    EXPECT_STREQ(Track(1).descripcion.c_str(), "d1");
    ASSERT_EQ(Track(1).puntos.Num(), 1);
    EXPECT_STREQ(Ruta(2).Get_Nombre().c_str(), "R");
    ASSERT_EQ(Ruta(2).Num_Balizas(), 1);
    EXPECT_STREQ(Ruta(2)[0].nombre_baliza.c_str(), "P");
    EXPECT_EQ(Ruta(2)[0].GetPadre(), &out[2]);
    // A trkpt directly under trk is a point of the track.
    ASSERT_EQ(Track(3).puntos.Num(), 1);
    EXPECT_EQ(Track(3).puntos[0].posicion.latitud, 2);
}

TEST_F(GPX_KMLTest, SegmentsStartAtTheirFirstPointWithTheirOwnColour)
{
    ASSERT_TRUE(Lee(Gpx("<trk><trkseg></trkseg>"
                        "<trkseg><trkpt lat=\"1\" lon=\"1\"/><trkpt lat=\"1.1\" lon=\"1\"/></trkseg>"
                        "<trkseg><trkpt lat=\"2\" lon=\"1\"/><trkpt lat=\"2.1\" lon=\"1\"/></trkseg>"
                        "<trkseg><trkpt lat=\"3\" lon=\"1\"/><trkpt lat=\"3.1\" lon=\"1\"/></trkseg></trk>")));
    ASSERT_EQ(Tipos(), "0");
    const TVolGPS& t = Track(0);
    ASSERT_EQ(t.puntos.Num(), 6);
    std::string inicios;
    // One character for each point: S where a stretch begins with a break, d where it has stretch
    // data but joins the point before, and a dot where it has no such data.
    for (int i = 0; i < 6; ++i) inicios += t.puntos[i].tramo ? (t.puntos[i].continua_tramo ? "d" : "S") : ".";
    // The empty segment leaves no trace and the first one with points needs no mark, so the marks
    // stand at points 2 and 4, the first points of the second and third filled segments.
    EXPECT_EQ(inicios, "..S.S.");
    // -1 would be no colour of its own; the two marked segments must also differ from each other.
    EXPECT_NE(t.puntos[2].tramo->color, -1);
    EXPECT_NE(t.puntos[2].tramo->color, t.puntos[4].tramo->color);
    // Segment_End gives the index of the last point of the segment, not the one after it: points 0
    // and 1 give 1, points 2 and 3 give 3.
    EXPECT_EQ(t.Segment_End(0), 1);
    EXPECT_EQ(t.Segment_End(2), 3);
}

TEST_F(GPX_KMLTest, ElementsOutsideTheirParentsAndBadPointsAreIgnored)
{
    // Three kinds of input in one document: points without their parent element, positions that
    // are missing, not numeric or out of range, and good positions with bad details. The first two
    // are dropped; the third keeps the point and loses the detail. Latitude -90 with longitude 180
    // lies on the limits and is accepted.
    ASSERT_TRUE(Lee(Gpx("<rtept lat=\"1\" lon=\"1\"/><trkpt lat=\"1\" lon=\"1\"/><trkseg><trkpt lat=\"1\" lon=\"1\"/></trkseg>"
                        "<wpt lat=\"1\"><name>no lon</name></wpt>"
                        "<wpt lat=\"nan\" lon=\"1\"><name>nan</name></wpt>"
                        "<wpt lat=\"1e999\" lon=\"1\"><name>inf</name></wpt>"
                        "<wpt lat=\"91\" lon=\"1\"><name>north</name></wpt>"
                        "<wpt lat=\"1\" lon=\"-180.5\"><name>west</name></wpt>"
                        "<wpt lat=\"x\" lon=\"1\"><name>word</name></wpt>"
                        "<wpt lat=\"-90\" lon=\"180\"><ele>1e999</ele><time>2020-13-45T99:99:99Z</time><name>kept</name></wpt>"
                        "<trk><trkpt lat=\"1\" lon=\"1\"><ele>NaN</ele><time>bad</time><sat>x</sat></trkpt>"
                        "<trkpt lon=\"1\"/><trkpt lat=\"2\" lon=\"500\"/></trk>"
                        "<rte><rtept lat=\"1\"/><rtept lat=\"1\" lon=\"1\"><name>rp</name></rtept></rte>")));
    // One object for the waypoints, one for the track and one for the route: the stray trkpt and
    // trkseg at the start have made no track, nor the stray rtept a route.
    ASSERT_EQ(Tipos(), "3,0,1");
    ASSERT_EQ(Balizas(0).Num_Balizas(), 1);
    EXPECT_STREQ(Balizas(0)[0].nombre_baliza.c_str(), "kept");
    EXPECT_TRUE(Balizas(0)[0].fecha.is_NULL());
    // Two of the three track points go, one without a latitude and one at longitude 500. The one
    // kept shows how unreadable details end up: a null time, an altitude below -999 and -1
    // satellites.
    ASSERT_EQ(Track(1).puntos.Num(), 1);
    EXPECT_TRUE(Track(1).puntos[0].tiempo.is_NULL());
    EXPECT_LT(Track(1).puntos[0].Best_Altitude(), -999);
    EXPECT_EQ(Track(1).puntos[0].satelites, -1);
    ASSERT_EQ(Ruta(2).Num_Balizas(), 1);
    EXPECT_STREQ(Ruta(2)[0].nombre_baliza.c_str(), "rp");
}

// A processing instruction is no element, whatever its name: "<?wpt ...?>" before the root made
// a waypoint without a position, which was written with longitude 200 and did not read back.
TEST_F(GPX_KMLTest, ProcessingInstructionsMakeNoObjects)
{
    // One instruction stands before the root and one inside it, so both places are checked; the
    // real waypoint shows that reading goes on after them.
    ASSERT_TRUE(Lee("<?wpt lat=\"1\" lon=\"2\"?>\n" + Gpx("<?trk?><wpt lat=\"41.5\" lon=\"2.25\"><name>real</name></wpt>")));
    ASSERT_EQ(Tipos(), "3");
    ASSERT_EQ(Balizas(0).Num_Balizas(), 1);
    EXPECT_STREQ(Balizas(0)[0].nombre_baliza.c_str(), "real");
}

TEST_F(GPX_KMLTest, PrefixedNamesAndGpx10ReadAlike)
{
    // Each element carries the prefix g, so the reader has to go by the local name to find
    // anything here.
    ASSERT_TRUE(Lee("<?xml version=\"1.0\"?><g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">"
                    "<g:wpt lat=\"1\" lon=\"2\"><g:name>A</g:name><g:time>2020-01-02T05:04:05+02:00</g:time></g:wpt>"
                    "<g:trk><g:name>T</g:name><g:trkseg><g:trkpt lat=\"1\" lon=\"1\"><g:ele>5</g:ele></g:trkpt></g:trkseg></g:trk>"
                    "</g:gpx>"));
    ASSERT_EQ(Tipos(), "3,0");
    EXPECT_STREQ(Balizas(0)[0].nombre_baliza.c_str(), "A");
    // 05:04:05 at +02:00 is 03:04:05 in UTC.
    EXPECT_EQ(Balizas(0)[0].fecha.hour, 3);
    EXPECT_FLOAT_EQ(Track(1).puntos[0].posicion.altitud, 5);
    // Emptied so that the types checked below speak for the second document alone.
    out.Vacia(true);
    // GPX 1.0 puts time and bounds straight under the root and has url, urlname, course and speed
    // where 1.1 does not. None of them may make an object or stop the reading.
    ASSERT_TRUE(Lee("<?xml version=\"1.0\"?><gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\">"
                    "<time>2020-01-01T00:00:00Z</time><bounds minlat=\"1\" minlon=\"1\" maxlat=\"2\" maxlon=\"2\"/>"
                    "<wpt lat=\"1\" lon=\"2\"><name>A</name><url>http://x/</url><urlname>x</urlname></wpt>"
                    "<rte><name>R</name><rtept lat=\"1\" lon=\"1\"/></rte>"
                    "<trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"1\"><course>3</course><speed>2</speed></trkpt></trkseg></trk></gpx>"));
    EXPECT_EQ(Tipos(), "3,1,0");
}

TEST_F(GPX_KMLTest, FailuresTellWhy)
{
    DString error;
    // The name inside metadata and a point without a track give no object, and a GPX reading that
    // yields none counts as a failure. KML differs: an empty Document reads as true.
    EXPECT_FALSE(Lee(Gpx("<metadata><name>only</name></metadata><trkpt lat=\"1\" lon=\"1\"/>"), "m.gpx", error));
    EXPECT_STREQ(error.c_str(), "Velantis could not read any usefull data from \\m.gpx");
    EXPECT_EQ(out.Num(), 0);
    // Every waypoint dropped: no waypoint file is left either.
    EXPECT_FALSE(Lee(Gpx("<wpt lat=\"1\"/>"), "m.gpx", error));
    EXPECT_EQ(out.Num(), 0);
    // Cut in the middle of an element: the parser's code, and what was read stays with the caller.
    error = "";
    EXPECT_FALSE(Lee("<gpx><wpt lat=\"1\" lon=\"2\"><name>A</name></wpt><trk><trkseg><trkpt lat=\"1\" lo", "c.gpx", error));
    EXPECT_STREQ(error.c_str(), "EOF");
    // The waypoints were complete, and the track had been opened before the text broke off, so
    // both are left in out although the call failed. The caller has to empty it.
    EXPECT_EQ(Tipos(), "3,0");
    out.Vacia(true);
    std::string hondo;
    // The elements are not closed, yet the code expected is Err9 and not EOF: the parser gives up
    // on the depth of nesting before it gets to the end of the text.
    for (int i = 0; i < 300; ++i) hondo += "<extensions>";
    EXPECT_FALSE(Lee(Gpx("<wpt lat=\"1\" lon=\"2\"/>" + hondo), "d.gpx", error));
    EXPECT_STREQ(error.c_str(), "Err9");
    out.Vacia(true);
    // A root element that is itself a waypoint is checked like any other.
    EXPECT_FALSE(Lee("<wpt lat=\"1\"><name>root</name></wpt>", "r.gpx", error));
    EXPECT_EQ(out.Num(), 0);
    // The same root with both coordinates is accepted, so it was the missing longitude that had it
    // refused above, not its place as the root.
    ASSERT_TRUE(Lee("<wpt lat=\"1\" lon=\"2\"><name>root</name></wpt>", "r.gpx"));
    EXPECT_EQ(Tipos(), "3");
    out.Vacia(true);
    // KMZ is refused by both entry points without a message, and nothing is written.
    for (const char* n : {"\\z.kmz", "\\z.KMZ"}) {
        // These four bytes are the start of a zip archive, which is what a KMZ file is. They are
        // compared again after the write, which shows that the refused call did not touch the
        // file.
        Write("root/z.kmz", "PK\x03\x04");
        error = "";
        EXPECT_FALSE(Lee_GPX_KML(parser, n, out, error, nullptr));
        EXPECT_STREQ(error.c_str(), "");
        EXPECT_FALSE(Guarda_GPX_KML(parser, n, out, error));
        EXPECT_EQ(Read("root/z.kmz"), "PK\x03\x04");
    }
    // An extension that is neither GPX nor KML is refused as well; Read gives "" here, so no text
    // was left under that name.
    EXPECT_FALSE(Guarda_GPX_KML(parser, "\\z.txt", out, error));
    EXPECT_EQ(Read("root/z.txt"), "");
}

namespace {

// A list of a track of two segments, a waypoint file and a route, made in memory.
void Rellena(VectorP<TElementoGPS>& list)
{
    // The objects go in as track, waypoints, route, which is not the order of the GPX schema, so a
    // writer that followed the list would be caught. Each is made with new and handed to the list;
    // the callers make that list an owning one.
    TVolGPS* t = new TVolGPS(nullptr);
    t->Set_Nombre("\\My Documents\\ride.trk");
    // XML 1.0 does not allow the character 0x01 even as an escape, so the writer has to replace
    // it. The tests expect a blank in its place: "two parts".
    t->descripcion = "two\x01parts <&>";
    for (int i = 0; i < 4; ++i) {
        TPuntVol& p = t->puntos.Anyade();
        p.posicion.longitud = 6 + i * 0.001;
        p.posicion.latitud = 45 + i * 0.001;
        // Point 1 has no altitude, marked by -9999; the others get 100, 102 and 103.
        if (i != 1) p.posicion.altitud = 100.0f + i;
        else p.posicion.altitud = -9999;
        p.tiempo = TTempsUTC(2020, 5, 1, 10, 0, float(i * 10));
        // -1 stands for satellites not counted, so point 0 must be written without a sat element.
        p.satelites = int8_t(i == 0 ? -1 : 7);
        // Point 2 begins a second stretch: it gets data of its own and no longer continues the
        // point before. That makes two segments of two points.
        if (i == 2) {
            p.tramo = new TDatosTramoTrack(255);
            p.continua_tramo = 0;
        }
    }
    TBalizas* b = new TBalizas(nullptr);
    b->Set_Nombre("\\My Documents\\pois.wpt");
    TBaliza* w = new TBaliza(b);
    // The control character is at the end of the name, so as a blank it shows in the written text
    // but disappears when the XML reader trims the name.
    w->nombre_baliza = "A <&> \"q\"\x02";
    w->comentario = "line\r\nnext\ttab\x1f";
    w->posicion.longitud = -70.25;
    w->posicion.latitud = -33.5;
    w->posicion.altitud = 512.5f;
    w->fecha = TTempsUTC(2020, 5, 1, 10, 20, 30);
    w->link = "https://www.example.org/a?b=1&c=2";
    b->Anyade_Baliza(w, -1, true);
    // The plain counterpart of the first waypoint, with no time, comment or link and with the mark
    // for no altitude, so the optional elements have to be left out.
    TBaliza* v = new TBaliza(b);
    v->nombre_baliza = "B";
    v->posicion.longitud = 1;
    v->posicion.latitud = 2;
    v->posicion.altitud = -9999;
    b->Anyade_Baliza(v, -1, true);
    TRuta* r = new TRuta(nullptr);
    r->Set_Nombre("\\My Documents\\way.rte");
    for (int i = 0; i < 2; ++i) {
        TBaliza* p = new TBaliza(r);
        p->nombre_baliza = i ? "R2" : "R1";
        p->posicion.longitud = 7 + i;
        p->posicion.latitud = 46 + i;
        p->posicion.altitud = float(200 + i);
        r->Anyade_Baliza(p, -1, true);
    }
    list.Inserta_En(t);
    list.Inserta_En(b);
    list.Inserta_En(r);
}

// The schema of GPX 1.1 from the shared test data; empty when it is absent.
std::string Esquema()
{
    const std::string x = std::string(ORVEX_TESTDATA_DIR) + "/gpx/gpx.xsd";
    // An empty path tells the callers to leave out the validation, so the tests also run without
    // the shared data.
    return std::ifstream(x).good() ? x : std::string();
}

}  // namespace

TEST_F(GPX_KMLTest, GpxIsWrittenInTheSchemaOrderWithCleanTexts)
{
    VectorP<TElementoGPS> lista(0, 10, true);
    Rellena(lista);
    DString error;
    // The extension in capitals checks that the choice between GPX and KML does not depend on
    // case.
    ASSERT_TRUE(Guarda_GPX_KML(parser, "\\o.GPX", lista, error)) << error.c_str();
    const std::string gpx = Read("root/o.GPX");
    // rfind with position 0 can match at the very start alone, so this tests how the text begins
    // without searching the rest.
    EXPECT_EQ(gpx.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n", 0), 0u) << gpx.substr(0, 80);
    EXPECT_NE(gpx.find("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"Velantis\" version=\"1.1\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">"),
              std::string::npos);
    // Waypoints, routes, tracks is the order the schema asks for; the list holds the track first,
    // so the writer has to reorder.
    const size_t wpt = gpx.find("<wpt "), rte = gpx.find("<rte>"), trk = gpx.find("<trk>");
    ASSERT_NE(trk, std::string::npos);
    EXPECT_LT(wpt, rte);
    EXPECT_LT(rte, trk);
    EXPECT_EQ(gpx.find("<metadata>"), std::string::npos);
    // Where char is signed, the bytes of UTF-8 text above 0x7F are negative and would count as
    // below 0x20 without the cast.
    for (char c : gpx) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n');
    EXPECT_NE(gpx.find("<desc>two parts &lt;&amp;&gt;</desc>"), std::string::npos);
    EXPECT_EQ(std::count(gpx.begin(), gpx.end(), '\x01'), 0);
    // The name of a track or route is its file name without folder and extension: "\\My
    // Documents\\ride.trk" gives "ride".
    EXPECT_NE(gpx.find("<name>ride</name>"), std::string::npos);
    EXPECT_NE(gpx.find("<name>way</name>"), std::string::npos);
    // Two segments; the point without altitude has no ele, the uncounted one no sat.
    size_t segs = 0;
    for (size_t i = gpx.find("<trkseg>"); i != std::string::npos; i = gpx.find("<trkseg>", i + 1)) ++segs;
    EXPECT_EQ(segs, 2u);
    // This is point 1, the one without altitude: time follows directly on the opening tag, where
    // an ele would otherwise stand first.
    EXPECT_NE(gpx.find("<trkpt lat=\"45.001000\" lon=\"6.001000\">\r\n        <time>2020-05-01T10:00:10Z</time>"),
              std::string::npos)
        << gpx;
    const std::string xsd = Esquema();
    if (ToolExists("xmllint") && !xsd.empty())
        RunCommand("xmllint --noout --schema " + xsd + " " + Host("root/o.GPX") + " 2>&1");
    // An extra check by an independent reader, made where Python can import gpxpy and left out
    // elsewhere.
    if (std::system("/usr/bin/python3 -c 'import gpxpy' 2>/dev/null") == 0) {
        const std::string r = RunCommand("/usr/bin/python3 -c \"import gpxpy,sys; g=gpxpy.parse(open(sys.argv[1])); "
                                         "print(len(g.waypoints), len(g.routes[0].points), [len(s.points) for s in g.tracks[0].segments], "
                                         "g.waypoints[0].name, g.waypoints[0].elevation, g.waypoints[1].elevation)\" " +
                                         Host("root/o.GPX"));
        // The two blanks after the name are right: one is the replaced control character and the
        // other the separator of print. None is the altitude of the second waypoint, for which no
        // ele was written.
        EXPECT_EQ(r, "2 2 [2, 2] A <&> \"q\"  512.5 None\n");
    }
}

TEST_F(GPX_KMLTest, GpxRoundTrip)
{
    VectorP<TElementoGPS> lista(0, 10, true);
    Rellena(lista);
    DString error;
    ASSERT_TRUE(Guarda_GPX(parser, "\\o.gpx", lista, error)) << error.c_str();
    ASSERT_TRUE(Lee_GPX_KML(parser, "\\o.gpx", out, error, nullptr)) << error.c_str();
    // The list went in as track, waypoints, route and comes back in the order of the file.
    ASSERT_EQ(Tipos(), "3,1,0");
    const TBalizas& b = Balizas(0);
    ASSERT_EQ(b.Num_Balizas(), 2);
    // The XML reader trims a text and joins its runs of white space into one blank.
    EXPECT_STREQ(b[0].nombre_baliza.c_str(), "A <&> \"q\"");
    EXPECT_STREQ(b[0].comentario.c_str(), "line next tab");
    EXPECT_EQ(b[0].posicion.longitud, -70.25);
    EXPECT_FLOAT_EQ(b[0].posicion.altitud, 512.5f);
    EXPECT_EQ(Texto(b[0].fecha), "2020-05-01 10:20:30.000");
    EXPECT_STREQ(b[0].link.c_str(), "https://www.example.org/a?b=1&c=2");
    EXPECT_LT(b[1].posicion.altitud, -999);
    EXPECT_TRUE(b[1].fecha.is_NULL());
    EXPECT_STREQ(Ruta(1).Get_Nombre().c_str(), "way");
    ASSERT_EQ(Ruta(1).Num_Balizas(), 2);
    EXPECT_FLOAT_EQ(Ruta(1)[1].posicion.altitud, 201);
    const TVolGPS& t = Track(2);
    EXPECT_STREQ(t.Get_Nombre().c_str(), "ride");
    EXPECT_STREQ(t.descripcion.c_str(), "two parts <&>");
    ASSERT_EQ(t.puntos.Num(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(t.puntos[i].posicion.latitud, 45 + i * 0.001, 1e-9);
        // For i = 0 the pieces are "0" and "0", which make "00"; for the others i * 10 already has
        // two digits.
        EXPECT_EQ(Texto(t.puntos[i].tiempo), "2020-05-01 10:00:" + std::string(i ? "" : "0") + std::to_string(i * 10) + ".000");
        EXPECT_EQ(t.puntos[i].satelites, i == 0 ? -1 : 7);
        // The first point does not count as a break; the flag is 0 just at point 2, where the
        // second segment begins.
        EXPECT_EQ(t.puntos[i].continua_tramo, i == 2 ? 0 : 1);
    }
    EXPECT_LT(t.puntos[1].Best_Altitude(), -999);
    EXPECT_FLOAT_EQ(t.puntos[3].Best_Altitude(), 103);
    // Two joined legs of about 136 m; the gap between the segments is no leg.
    EXPECT_NEAR(t.Distance_2D(), 272.4, 0.5);
}

TEST_F(GPX_KMLTest, MetadataOfTheSingleElementWriters)
{
    TItemXML raiz("gpx");
    // The order is least longitude, greatest longitude, greatest latitude, least latitude, as the
    // bounds element below shows: 45.75 comes out as maxlat and 45.25 as minlat.
    const double bounds[4] = {6.0, 6.5, 45.75, 45.25};
    // Called before any waypoint is added, because the schema wants metadata ahead of the wpt
    // elements.
    Guarda_Metadata_GPX(raiz, TTempsUTC(2008, 5, 1, 10, 20, 30), bounds);
    TItemXML* wpt = raiz.Nuevo_Hijo("wpt");
    wpt->Inserta_Hijo("lat", "45.5", true);
    wpt->Inserta_Hijo("lon", "6.25", true);
    DString error;
    ASSERT_TRUE(parser.Guarda_Fichero("\\m.gpx", raiz, error));
    const std::string gpx = Read("root/m.gpx");
    EXPECT_NE(gpx.find("<metadata>\r\n    <link href=\"https://www.example.org/\">\r\n      <text>OrvexSkyrel</text>\r\n"
                       "    </link>\r\n    <time>2008-05-01T10:20:30Z</time>\r\n"
                       "    <bounds maxlat=\"45.750000\" maxlon=\"6.500000\" minlat=\"45.250000\" minlon=\"6.000000\"/>"),
              std::string::npos)
        << gpx;
    const std::string xsd = Esquema();
    if (ToolExists("xmllint") && !xsd.empty())
        RunCommand("xmllint --noout --schema " + xsd + " " + Host("root/m.gpx") + " 2>&1");
}

TEST_F(GPX_KMLTest, KmlWrittenAndReadBack)
{
    VectorP<TElementoGPS> lista(0, 10, true);
    Rellena(lista);
    // KML colours are written as alpha, blue, green, red. Ours hold red in the lowest byte, so the
    // digits stay in the same order and ff for opaque goes in front: 0x0000FF, red, becomes
    // ff0000ff.
    static_cast<TVolGPS&>(lista[0]).color_linea = 0x0000FF;
    static_cast<TRuta&>(lista[2]).colour = 0x00FF00;
    DString error;
    ASSERT_TRUE(Guarda_GPX_KML(parser, "\\o.kml", lista, error)) << error.c_str();
    const std::string kml = Read("root/o.kml");
    EXPECT_NE(kml.find("<kml xmlns=\"http://www.opengis.net/kml/2.2\">"), std::string::npos);
    EXPECT_NE(kml.find("<name>o.kml</name>"), std::string::npos);
    EXPECT_NE(kml.find("<color>ff0000ff</color>"), std::string::npos);
    EXPECT_NE(kml.find("<color>ff00ff00</color>"), std::string::npos);
    // KML tuples have no way to leave an altitude unknown in this output: point 1 is written with
    // its mark of -9999. Its latitude of 45.001 shows as 45.000999999999998 because fifteen
    // decimals reveal the nearest double.
    EXPECT_NE(kml.find("<coordinates>6.000000000000000,45.000000000000000,100 6.001000000000000,45.000999999999998,-9999 "),
              std::string::npos)
        << kml;
    for (char c : kml) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n');
    if (ToolExists("xmllint")) RunCommand("xmllint --noout " + Host("root/o.kml") + " 2>&1");
    ASSERT_TRUE(Lee_GPX_KML(parser, "\\o.kml", out, error, nullptr)) << error.c_str();
    // Document: the track; folder pois.wpt: its waypoints; folder way.rte: the route's line and points.
    ASSERT_EQ(Tipos(), "0,3,0,3");
    EXPECT_EQ(Track(0).color_linea, 0x0000FF);
    EXPECT_STREQ(Track(0).Get_Nombre().c_str(), "ride");
    EXPECT_EQ(Track(0).puntos.Num(), 4);
    EXPECT_STREQ(Balizas(1).Get_Nombre().c_str(), "pois.wpt");
    ASSERT_EQ(Balizas(1).Num_Balizas(), 2);
    EXPECT_STREQ(Balizas(1)[0].nombre_baliza.c_str(), "A <&> \"q\"");
    EXPECT_EQ(Balizas(1)[0].posicion.latitud, -33.5);
    // 512.5 was cut to 512 when written, so this round trip loses the fraction.
    EXPECT_FLOAT_EQ(Balizas(1)[0].posicion.altitud, 512);
    EXPECT_EQ(Track(2).color_linea, 0x00FF00);
    EXPECT_STREQ(Track(2).Get_Nombre().c_str(), "way");
    EXPECT_STREQ(Balizas(3).Get_Nombre().c_str(), "way.rte");
}

TEST_F(GPX_KMLTest, KmlPlacemarksAndFolders)
{
    ASSERT_TRUE(Lee(Kml("<Document><name>ignored</name>"
                        "<Placemark><name>both</name><Point><coordinates>1,2,3</coordinates></Point>"
                        "<LineString><coordinates>1,1 2,2</coordinates></LineString>"
                        "<LineString><coordinates>3,3\n4,4</coordinates></LineString></Placemark>"
                        "<Placemark><name>p</name><Point><coordinates>5,6,7.9</coordinates></Point></Placemark>"
                        "<Placemark><name>nothing</name></Placemark>"
                        "<Placemark><name>multi</name><Style><LineStyle><color>ff0000ff</color></LineStyle></Style>"
                        "<MultiGeometry><LineString><coordinates>1,1 2,2</coordinates></LineString></MultiGeometry></Placemark>"
                        "<Folder><name>a</name><name>sub</name><Placemark><Point><coordinates>8,9</coordinates></Point></Placemark>"
                        "<Folder><Placemark><LineString><coordinates>1,1</coordinates></LineString></Placemark></Folder></Folder>"
                        "</Document>"),
                    "k.KML"));
    // The Document gives its two tracks first, then its waypoints, although placemark p stands
    // before "multi" in the text. The folder's waypoints follow, then the track of the folder
    // inside it. The placemark without geometry gives nothing.
    ASSERT_EQ(Tipos(), "0,0,3,3,0");
    // The two lines of the placemark join into one track of 2 + 2 points.
    ASSERT_EQ(Track(0).puntos.Num(), 4);
    EXPECT_STREQ(Track(0).Get_Nombre().c_str(), "both");
    EXPECT_EQ(Track(0).puntos[3].posicion.longitud, 4);
    EXPECT_EQ(Track(0).puntos[3].continua_tramo, 1);
    EXPECT_EQ(Track(1).color_linea, 0x0000FF);
    // A Document's waypoints are named by the file and not by its name element, "ignored" here; a
    // Folder's waypoints take the folder's name.
    EXPECT_STREQ(Balizas(2).Get_Nombre().c_str(), "\\k.KML");
    // Just p is here: the Point of "both" makes no waypoint, as that placemark also has lines.
    ASSERT_EQ(Balizas(2).Num_Balizas(), 1);
    EXPECT_STREQ(Balizas(2)[0].nombre_baliza.c_str(), "p");
    EXPECT_FLOAT_EQ(Balizas(2)[0].posicion.altitud, 7.9f);
    // Filling the list while reading must not leave it marked as changed by the user.
    EXPECT_FALSE(Balizas(2).Modificado());
    // The folder has two name elements, and the later one counts.
    EXPECT_STREQ(Balizas(3).Get_Nombre().c_str(), "sub");
    EXPECT_EQ(Balizas(3)[0].posicion.latitud, 9);
    EXPECT_EQ(Track(4).puntos.Num(), 1);
    // Placemarks straight under the root read like a Document named by the file.
    out.Vacia(true);
    ASSERT_TRUE(Lee(Kml("<Placemark><name>p</name><Point><coordinates>5,6</coordinates></Point></Placemark>"), "r.kml"));
    ASSERT_EQ(Tipos(), "3");
    EXPECT_STREQ(Balizas(0).Get_Nombre().c_str(), "\\r.kml");
    out.Vacia(true);
    // No placemark at all: true with nothing.
    ASSERT_TRUE(Lee(Kml("<Document/>"), "e.kml"));
    EXPECT_EQ(out.Num(), 0);
    // A one-number tuple fails the read; what came before stays.
    DString error;
    EXPECT_FALSE(Lee(Kml("<Folder><Placemark><LineString><coordinates>1,1</coordinates></LineString></Placemark></Folder>"
                         "<Placemark><LineString><coordinates>1,1 5</coordinates></LineString></Placemark>"),
                     "b.kml", error));
    EXPECT_STREQ(error.c_str(), "Error in <coordinates> tag");
    // The folder's valid line comes earlier in the text, yet out ends with no object; a caller
    // cannot count on finding it after this failure.
    EXPECT_EQ(Tipos(), "");
    out.Vacia(true);
    std::string hondo, cierre;
    for (int i = 0; i < 300; ++i) {
        hondo += "<Folder>";
        cierre += "</Folder>";
    }
    // These folders are properly closed, unlike the elements in the GPX case, so the depth alone
    // is the reason for Err9.
    EXPECT_FALSE(Lee(Kml(hondo + cierre), "h.kml", error));
    EXPECT_STREQ(error.c_str(), "Err9");
}

TEST_F(GPX_KMLTest, KmlTrackWriteStopsWithItsMonitor)
{
    // Cancels itself from within the write: once the second step is reached, the writer has to
    // notice at one of its later steps.
    class Corta : public TMonitorProc {
    public:
        void Incre(int n) override
        {
            // The base has to count first, so that Get_Paso already includes the step just made.
            TMonitorProc::Incre(n);
            if (Get_Paso() >= 2) Cancelar();
        }
    } monitor;
    VectorP<TElementoGPS> lista(0, 10, true);
    Rellena(lista);
    DString error;
    EXPECT_FALSE(Guarda_KML(parser, "\\c.kml", lista, error, &monitor));
    // A cancelled write must leave no part of a file behind.
    EXPECT_EQ(Read("root/c.kml"), "");
    // The number of steps announced is four, as many as the track has points.
    EXPECT_EQ(monitor.Get_NumPasos(), 4);
}

TEST_F(GPX_KMLTest, TenMegabytesOfCoordinatesInOneElement)
{
    std::string c;
    c.reserve(10u << 20);
    // The remainder keeps the longitude at 179.12 at most; beyond 180 the tuples would be dropped
    // and the count would fall. A tuple takes 29 to 31 characters, so ten megabytes hold at least
    // 338,000 of them, safely more than the 300,000 asked for below.
    for (int i = 0; c.size() < (10u << 20); ++i) c += std::to_string(i % 180) + ".123456789,45.123456789,100 ";
    ASSERT_TRUE(Lee(Kml("<Placemark><LineString><coordinates>" + c + "</coordinates></LineString></Placemark>"), "big.kml"));
    ASSERT_EQ(Tipos(), "0");
    EXPECT_GT(Track(0).puntos.Num(), 300000);
}
