// A GPX fixture (waypoints with and without altitude, time, comment and symbol, a route, a track
// of three segments) converted by GPSBabel to GPX 1.0 and to KML reads as GPSBabel's unicsv of
// the source says; what Guarda_GPX and Guarda_KML write, GPSBabel reads back alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GPX_KMLFixture.h"
#include "base/TParserXML.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "support/DatosPrueba.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "tracks/GPX_KML.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// The counts matter: SetUp asserts three waypoints, six track points and three route points. Alpha
// carries every field, Beta has neither altitude, time nor symbol, and Gamma has a negative
// altitude and coordinates of one millionth of a degree, the last decimal used here. The track's
// 13.5 is the altitude that shows whether KML writing cuts or rounds.
constexpr char kFuente[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="fixture" xmlns="http://www.topografix.com/GPX/1/1">
  <wpt lat="45.123456" lon="6.654321"><ele>1234.5</ele><time>2020-05-01T10:20:30Z</time><name>Alpha</name><cmt>first &amp; one</cmt><sym>Flag</sym></wpt>
  <wpt lat="-33.500000" lon="-70.250000"><name>Beta</name><cmt>no altitude</cmt></wpt>
  <wpt lat="0.000001" lon="-0.000001"><ele>-12.0</ele><name>Gamma</name><sym>Summit</sym></wpt>
  <rte><name>R1</name>
    <rtept lat="45.100000" lon="6.100000"><ele>100.0</ele><name>RP1</name></rtept>
    <rtept lat="45.200000" lon="6.200000"><ele>200.0</ele><name>RP2</name></rtept>
    <rtept lat="45.300000" lon="6.300000"><ele>300.0</ele><name>RP3</name></rtept>
  </rte>
  <trk><name>T1</name>
    <trkseg>
      <trkpt lat="45.000000" lon="6.000000"><ele>10.0</ele><time>2020-05-01T10:00:00Z</time></trkpt>
      <trkpt lat="45.001000" lon="6.001000"><ele>11.0</ele><time>2020-05-01T10:00:10Z</time></trkpt>
    </trkseg>
    <trkseg>
      <trkpt lat="45.002000" lon="6.002000"><ele>12.0</ele><time>2020-05-01T10:00:20Z</time></trkpt>
      <trkpt lat="45.003000" lon="6.003000"><ele>13.5</ele><time>2020-05-01T10:00:30Z</time></trkpt>
    </trkseg>
    <trkseg>
      <trkpt lat="45.004000" lon="6.004000"><ele>14.0</ele><time>2020-05-01T10:00:40Z</time></trkpt>
      <trkpt lat="45.005000" lon="6.005000"><ele>15.0</ele><time>2020-05-01T10:00:50Z</time></trkpt>
    </trkseg>
  </trk>
</gpx>
)";

// One unicsv row: column name to text (quotes removed).
using Fila = std::map<std::string, std::string>;

// Splits one CSV line in a single pass, with a flag for being inside quotes. A comma inside quotes
// belongs to the field, a doubled quote there stands for one quote, and carriage returns are
// dropped. For example "a,b",,"c""d" gives three fields: a,b then an empty one then c"d.
std::vector<std::string> Campos_CSV(const std::string& line)
{
    // Starting with one empty field keeps out.back() valid from the first character on, and makes
    // an empty line give one empty field instead of none.
    std::vector<std::string> out(1);
    bool comillas = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (comillas && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                // Steps over the second quote of the pair; otherwise the next turn would take it
                // for the closing quote and split the field at its next comma.
                ++i;
            } else {
                comillas = !comillas;
            }
        } else if (c == ',' && !comillas) {
            out.emplace_back();
        } else if (c != '\r') {
            out.back() += c;
        }
    }
    return out;
}

// GPSBabel's unicsv of a file: the rows of waypoints (no option), tracks ("-t") or routes ("-r").
std::vector<Fila> Unicsv(const std::string& format, const std::string& path, const char* what)
{
    // The option in what has to come before the input file, and "-F -" sends the rows to standard
    // output, which RunCommand returns as text.
    std::istringstream in(RunCommand(std::string("gpsbabel ") + what + " -i " + format + " -f " + path + " -o unicsv -F -"));
    std::string linea;
    std::vector<std::string> cabecera;
    std::vector<Fila> filas;
    while (std::getline(in, linea)) {
        const std::vector<std::string> c = Campos_CSV(linea);
        // Campos_CSV returns at least one field, so the first line alone becomes the header and
        // each later line is a row.
        if (cabecera.empty()) {
            cabecera = c;
            continue;
        }
        Fila f;
        // A row shorter than the header leaves its last columns out of the map, which Num and Txt
        // read as a missing value; fields beyond the header are dropped.
        for (size_t i = 0; i < c.size() && i < cabecera.size(); ++i) f[cabecera[i]] = c[i];
        filas.push_back(f);
    }
    return filas;
}

// Gives NAN for a missing column as well as for an empty cell, so that "no altitude" stays
// different from an altitude of 0.
double Num(const Fila& f, const char* k)
{
    auto it = f.find(k);
    return it == f.end() || it->second.empty() ? NAN : std::atof(it->second.c_str());
}

// Looks up with find because the row is const and operator[] would have to insert. A missing
// column and an empty cell both give "".
std::string Txt(const Fila& f, const char* k)
{
    auto it = f.find(k);
    return it == f.end() ? std::string() : it->second;
}

// GPSBabel's date and time columns of a row as our time text.
std::string Hora(const Fila& f)
{
    // GPSBabel's columns 2020/05/01 and 10:20:30 become "2020-05-01 10:20:30", the form
    // Format_DateTime_ISO gives. A row without a date gives "", which the other overload returns
    // for a null time, so two missing times compare equal.
    std::string d = Txt(f, "Date");
    for (char& c : d)
        if (c == '/') c = '-';
    return d.empty() ? std::string() : d + " " + Txt(f, "Time");
}

std::string Hora(const TTemps& t)
{
    if (t.is_NULL()) return std::string();
    DString s;
    t.Format_DateTime_ISO(s);
    return s.c_str();
}

// Compares a position and altitude with a row; alt_tol < 0: no altitude check.
void Compara(const Fila& f, const TPuntoCoord& p, double alt_tol, const std::string& donde)
{
    // If the column is missing, Num gives NAN, and EXPECT_NEAR fails on it: a row without a
    // position cannot pass unnoticed.
    EXPECT_NEAR(p.latitud, Num(f, "Latitude"), 1e-6) << donde;
    EXPECT_NEAR(p.longitud, Num(f, "Longitude"), 1e-6) << donde;
    if (alt_tol < 0) return;
    const double alt = Num(f, "Altitude");
    // NAN here means that GPSBabel saw no altitude; our side marks that with a value far below any
    // real height, hence the test against -999 and not against one exact number.
    if (std::isnan(alt)) {
        EXPECT_LT(p.altitud, -999) << donde;
    } else {
        EXPECT_NEAR(p.altitud, alt, alt_tol) << donde;
    }
}

// Holds GPSBabel's own reading of the source as the reference. SetUp fills wpts, trk and rte by
// three runs; a test then reads another file into out with Lee and compares it with these rows
// index by index.
class GPX_KMLGpsbabel : public GPX_KMLFixture {
protected:
    void SetUp() override
    {
        GPX_KMLFixture::SetUp();
        if (!ToolExists("gpsbabel")) GTEST_SKIP() << "gpsbabel not found: install the Debian package gpsbabel";
        Write("root/src.gpx", kFuente);
        fuente = Host("root/src.gpx");
        wpts = Unicsv("gpx", fuente, "");
        trk = Unicsv("gpx", fuente, "-t");
        rte = Unicsv("gpx", fuente, "-r");
        // The tests index these vectors with fixed counts, so a wrong size must stop here: a fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_EQ(wpts.size(), 3u);
        ASSERT_EQ(trk.size(), 6u);
        ASSERT_EQ(rte.size(), 3u);
    }
    // Takes the name in the program's own form: "\\v10.gpx" is the file that outside tools get as
    // Host("root/v10.gpx"). The EXPECT reports the reader's message, and the returned value lets
    // the caller stop with an ASSERT.
    bool Lee(const char* name)
    {
        DString error;
        const bool ok = Lee_GPX_KML(parser, name, out, error, nullptr);
        EXPECT_TRUE(ok) << error.c_str();
        return ok;
    }
    // The waypoints against the source's rows (comment: the source's own, "" when GPSBabel filled
    // it with the name).
    void Compara_Balizas(const TBalizas& b, bool comentario_gpsbabel)
    {
        // An ASSERT in a helper leaves only the helper, not the test that called it. Here it
        // protects the indexing of wpts below.
        ASSERT_EQ(b.Num_Balizas(), int(wpts.size()));
        for (int i = 0; i < b.Num_Balizas(); ++i) {
            const Fila& f = wpts[size_t(i)];
            EXPECT_STREQ(b[i].nombre_baliza.c_str(), Txt(f, "Name").c_str());
            // 0.05 is half of the last digit of the one-decimal altitudes, so float rounding
            // passes and a difference of 0.1 fails.
            Compara(f, b[i].posicion, 0.05, Txt(f, "Name"));
            std::string cmt = Txt(f, "Description");
            // Gamma has no comment in the source; when its row shows "Gamma" as Description, the
            // text expected is "". With the flag set, the row's text is expected as it stands.
            if (!comentario_gpsbabel && cmt == Txt(f, "Name")) cmt.clear();
            EXPECT_STREQ(b[i].comentario.c_str(), cmt.c_str()) << i;
            EXPECT_EQ(Hora(b[i].fecha), Hora(f)) << i;
        }
    }
    // times is false for tracks read from KML line tuples, which hold longitude, latitude and
    // altitude but no time.
    void Compara_Track(const TVolGPS& t, bool times)
    {
        ASSERT_EQ(t.puntos.Num(), int(trk.size()));
        for (int i = 0; i < t.puntos.Num(); ++i) {
            Compara(trk[size_t(i)], t.puntos[i].posicion, 0.05, "trkpt " + std::to_string(i));
            if (times) {
                EXPECT_EQ(Hora(t.puntos[i].tiempo), Hora(trk[size_t(i)])) << i;
            }
        }
    }
    int Segmentos(const TVolGPS& t) const
    {
        int n = 0;
        // The first point counts by its index, whatever its flag says; after it, a point counts
        // when it does not continue the stretch before. For the source that is points 0, 2 and 4,
        // so 3.
        for (int i = 0; i < t.puntos.Num(); ++i) n += i == 0 || t.puntos[i].continua_tramo == 0;
        return n;
    }

    std::string fuente;
    std::vector<Fila> wpts, trk, rte;
};

}  // namespace

TEST_F(GPX_KMLGpsbabel, Gpx10ConversionReadsAsTheSource)
{
    RunCommand("gpsbabel -i gpx -f " + fuente + " -o gpx,gpxver=1.0 -F " + Host("root/v10.gpx"));
    ASSERT_TRUE(Lee("\\v10.gpx"));
    // By the casts below, 3 is a waypoint file, 1 a route and 0 a track. The assert has to come
    // before them, as static_cast does not check the type.
    ASSERT_EQ(Tipos(), "3,1,0");
    // This file was written by GPSBabel, so a comment it filled with the name is really in there
    // and is expected.
    Compara_Balizas(static_cast<TBalizas&>(out[0]), true);
    const TRuta& r = static_cast<TRuta&>(out[1]);
    ASSERT_EQ(r.Num_Balizas(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(r[i].nombre_baliza.c_str(), Txt(rte[size_t(i)], "Name").c_str());
        Compara(rte[size_t(i)], r[i].posicion, 0.05, "rtept");
    }
    const TVolGPS& t = static_cast<TVolGPS&>(out[2]);
    Compara_Track(t, true);
    EXPECT_EQ(Segmentos(t), 3);
}

TEST_F(GPX_KMLGpsbabel, KmlConversionReadsAsTheSource)
{
    // points=0 keeps GPSBabel from adding a placemark for each track and route point; with them,
    // out would hold more waypoints than the three of the source.
    RunCommand("gpsbabel -i gpx -f " + fuente + " -o kml,points=0 -F " + Host("root/c.kml"));
    ASSERT_TRUE(Lee("\\c.kml"));
    // Folders Waypoints, Tracks/T1 (one line placemark of three LineStrings), Routes/R1 (a line).
    ASSERT_EQ(Tipos(), "3,0,0");
    const TBalizas& b = static_cast<TBalizas&>(out[0]);
    ASSERT_EQ(b.Num_Balizas(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(b[i].nombre_baliza.c_str(), Txt(wpts[size_t(i)], "Name").c_str());
        // KML has no "no altitude": a tuple without one reads as 0.
        const bool sin = std::isnan(Num(wpts[size_t(i)], "Altitude"));
        // Beta's row has no altitude, so Compara would want a value below -999 where the KML
        // reading gives 0. The -1 turns that check off, and the 0 is checked apart.
        Compara(wpts[size_t(i)], b[i].posicion, sin ? -1 : 0.05, "kml wpt");
        if (sin) {
            EXPECT_EQ(b[i].posicion.altitud, 0);
        }
    }
    Compara_Track(static_cast<TVolGPS&>(out[1]), false);
    // A line in KML does not tell a route from a track, so R1 comes back as a second track.
    const TVolGPS& r = static_cast<TVolGPS&>(out[2]);
    ASSERT_EQ(r.puntos.Num(), 3);
    for (int i = 0; i < 3; ++i) Compara(rte[size_t(i)], r.puntos[i].posicion, 0.05, "kml route");
}

TEST_F(GPX_KMLGpsbabel, WhatWeWriteGpsbabelReadsBack)
{
    ASSERT_TRUE(Lee("\\src.gpx"));
    ASSERT_EQ(Tipos(), "3,1,0");
    static_cast<TBalizas&>(out[0]).Set_Nombre("\\pois.gpx");
    DString error;
    ASSERT_TRUE(Guarda_GPX(parser, "\\ours.gpx", out, error)) << error.c_str();
    const std::string ours = Host("root/ours.gpx");
    const std::vector<Fila> w = Unicsv("gpx", ours, "");
    ASSERT_EQ(w.size(), wpts.size());
    for (size_t i = 0; i < w.size(); ++i) {
        // Texts are compared exactly, without a tolerance: both sides went through GPSBabel's same
        // output, so equal data gives equal text.
        for (const char* k : {"Latitude", "Longitude", "Name", "Altitude", "Symbol", "Date", "Time"})
            EXPECT_EQ(Txt(w[i], k), Txt(wpts[i], k)) << k << " " << i;
        // GPSBabel fills a missing comment with the name; ours writes an empty one.
        if (Txt(wpts[i], "Description") != Txt(wpts[i], "Name")) {
            EXPECT_EQ(Txt(w[i], "Description"), Txt(wpts[i], "Description"));
        }
    }
    const std::vector<Fila> t = Unicsv("gpx", ours, "-t");
    ASSERT_EQ(t.size(), trk.size());
    for (size_t i = 0; i < t.size(); ++i)
        for (const char* k : {"Latitude", "Longitude", "Altitude", "Date", "Time"}) EXPECT_EQ(Txt(t[i], k), Txt(trk[i], k)) << k;
    const std::vector<Fila> r = Unicsv("gpx", ours, "-r");
    ASSERT_EQ(r.size(), rte.size());
    for (size_t i = 0; i < r.size(); ++i)
        for (const char* k : {"Latitude", "Longitude", "Name", "Altitude"}) EXPECT_EQ(Txt(r[i], k), Txt(rte[i], k)) << k;
    const std::string again = RunCommand("gpsbabel -i gpx -f " + ours + " -o gpx -F -");
    size_t segs = 0;
    // The rows compared above say nothing of segments, so the opening tags are counted in a plain
    // GPX copy. Searching from i + 1 moves past the tag just found.
    for (size_t i = again.find("<trkseg>"); i != std::string::npos; i = again.find("<trkseg>", i + 1)) ++segs;
    EXPECT_EQ(segs, 3u);

    ASSERT_TRUE(Guarda_KML(parser, "\\ours.kml", out, error, nullptr)) << error.c_str();
    const std::vector<Fila> kw = Unicsv("kml", Host("root/ours.kml"), "");
    // The waypoints and the route points come back as placemarks with a point.
    ASSERT_EQ(kw.size(), wpts.size() + rte.size());
    for (size_t i = 0; i < wpts.size(); ++i) {
        EXPECT_EQ(Txt(kw[i], "Name"), Txt(wpts[i], "Name"));
        EXPECT_NEAR(Num(kw[i], "Latitude"), Num(wpts[i], "Latitude"), 1e-6);
        EXPECT_NEAR(Num(kw[i], "Longitude"), Num(wpts[i], "Longitude"), 1e-6);
        // Whole metres in the tuple.
        if (!std::isnan(Num(wpts[i], "Altitude"))) {
            // The fraction is cut, not rounded: 1234.5 comes back as 1234.
            EXPECT_EQ(Num(kw[i], "Altitude"), std::trunc(Num(wpts[i], "Altitude")));
        }
    }
    const std::vector<Fila> kt = Unicsv("kml", Host("root/ours.kml"), "-t");
    // The route's line, then the track's.
    ASSERT_EQ(kt.size(), rte.size() + trk.size());
    for (size_t i = 0; i < kt.size(); ++i) {
        // Rows 0 to 2 are the route's points and rows 3 to 8 the track's, so row 3 is compared
        // with trk[0].
        const Fila& f = i < rte.size() ? rte[i] : trk[i - rte.size()];
        EXPECT_NEAR(Num(kt[i], "Latitude"), Num(f, "Latitude"), 1e-6);
        EXPECT_NEAR(Num(kt[i], "Longitude"), Num(f, "Longitude"), 1e-6);
        EXPECT_EQ(Num(kt[i], "Altitude"), std::trunc(Num(f, "Altitude")));
    }
}

// Every GPX file of GPSBabel's test data that names symbols, read and written by us, gives
// GPSBabel the symbols of its own reading of the original, waypoint by waypoint and route point
// by route point (track points keep no symbol here).
TEST_F(GPX_KMLFixture, GpsbabelTestFilesKeepTheirSymbols)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    if (!ToolExists("gpsbabel")) GTEST_SKIP() << "gpsbabel not found: install the Debian package gpsbabel";
    std::vector<std::string> ficheros;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ORVEX_TESTDATA_DIR "/gpsbabel")) {
        if (!e.is_regular_file() || e.path().extension() != ".gpx") continue;
        std::ifstream in(e.path());
        // The extra parentheses around the first argument keep this from being parsed as the
        // declaration of a function.
        const std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (texto.find("<sym>") != std::string::npos) ficheros.push_back(e.path().string());
    }
    // Directory iteration has no fixed order; sorting gives the same sequence on each run.
    std::sort(ficheros.begin(), ficheros.end());
    ASSERT_FALSE(ficheros.empty());
    int simbolos = 0;
    for (const std::string& f : ficheros) {
        SCOPED_TRACE(f);
        std::filesystem::copy_file(f, Host("root/in.gpx"), std::filesystem::copy_options::overwrite_existing);
        // A new list for each file, so that nothing read from the one before gets into ours.gpx.
        VectorP<TElementoGPS> lista(0, 10, true);
        DString error;
        ASSERT_TRUE(Lee_GPX_KML(parser, "\\in.gpx", lista, error, nullptr)) << error.c_str();
        ASSERT_TRUE(Guarda_GPX(parser, "\\ours.gpx", lista, error)) << error.c_str();
        for (const char* que : {"", "-r"}) {
            const std::vector<Fila> original = Unicsv("gpx", f, que), nuestro = Unicsv("gpx", Host("root/ours.gpx"), que);
            ASSERT_EQ(nuestro.size(), original.size()) << que;
            for (size_t i = 0; i < original.size(); ++i) {
                const std::string s = Txt(original[i], "Symbol");
                if (s.empty()) continue;  // ours names the default symbol
                EXPECT_EQ(Txt(nuestro[i], "Symbol"), s) << que << " " << i << " " << Txt(original[i], "Name");
                ++simbolos;
            }
        }
    }
    // Guards against a test that passes because hardly any row had a symbol to compare.
    EXPECT_GT(simbolos, 500);
}

// Times before 1900 read and written by us read in GPSBabel as the original's.
TEST_F(GPX_KMLGpsbabel, TimesBefore1900AsGpsbabelReadsThem)
{
    // Waypoint b says 1900, but with its zone of +01:00 it is 1899-12-31 23:30:00 in UTC, so it
    // crosses the limit by the conversion alone.
    Write("root/old.gpx", R"(<?xml version="1.0"?><gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1">
<wpt lat="1" lon="2"><time>1899-12-31T23:59:59Z</time><name>a</name></wpt>
<wpt lat="1" lon="3"><time>1900-01-01T00:30:00+01:00</time><name>b</name></wpt>
<trk><name>t</name><trkseg><trkpt lat="1" lon="2"><time>1850-06-15T12:00:00Z</time></trkpt>
<trkpt lat="1.001" lon="2"><time>1850-06-15T12:00:10Z</time></trkpt></trkseg></trk></gpx>)");
    ASSERT_TRUE(Lee("\\old.gpx"));
    DString error;
    ASSERT_TRUE(Guarda_GPX(parser, "\\old2.gpx", out, error)) << error.c_str();
    for (const char* que : {"", "-t"}) {
        const std::vector<Fila> a = Unicsv("gpx", Host("root/old.gpx"), que), b = Unicsv("gpx", Host("root/old2.gpx"), que);
        // The file has two waypoints and two track points, so the same count holds for both
        // passes.
        ASSERT_EQ(a.size(), 2u) << que;
        ASSERT_EQ(b.size(), a.size()) << que;
        for (size_t i = 0; i < a.size(); ++i) {
            // Two empty texts would be equal, so GPSBabel must first have read a time at all.
            EXPECT_FALSE(Hora(a[i]).empty());
            EXPECT_EQ(Hora(b[i]), Hora(a[i])) << que << " " << i;
        }
    }
}
