// Reading a track by extension: the first track of a GPX or KML file, the formats without a
// reader, and the tracks and routes of GPSBabel's test files counted against GPSBabel's own
// reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GPX_KMLFixture.h"
#include "support/DatosPrueba.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "tracks/GPX_KML.h"
#include "tracks/TVolGPS.h"

namespace {

class VolLecturaTest : public GPX_KMLFixture {
protected:
    void SetUp() override
    {
        GPX_KMLFixture::SetUp();
        Config->Coordenadas.Datum = 0;
    }
    void Write(const std::string& rel, const std::string& text)
    {
        std::ofstream(Host(rel), std::ios::binary) << text;
    }
};

constexpr char kDosTracks[] = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1">
<wpt lat="45" lon="6"><name>W</name></wpt>
<trk><name>first</name><desc>the first one</desc><trkseg>
<trkpt lat="45.0" lon="6.0"><ele>10</ele><time>2020-05-01T10:00:00Z</time></trkpt>
<trkpt lat="45.001" lon="6.0"><ele>12</ele><time>2020-05-01T10:00:10Z</time></trkpt>
<trkpt lat="45.002" lon="6.0"><ele>14</ele><time>2020-05-01T10:00:20Z</time></trkpt>
</trkseg></trk>
<trk><name>second</name><trkseg><trkpt lat="46" lon="7"/><trkpt lat="46.1" lon="7"/></trkseg></trk>
</gpx>)";

constexpr char kUnTrack[] = R"(<?xml version="1.0"?>
<gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1">
<trk><name>only</name><trkseg><trkpt lat="45.0" lon="6.0"/><trkpt lat="45.01" lon="6.0"/></trkseg></trk>
</gpx>)";

TEST_F(VolLecturaTest, AGpxFileGivesItsFirstTrack)
{
    Write("root/x.gpx", kDosTracks);
    TVolGPS t(nullptr);
    DString error;
    ASSERT_TRUE(t.LeeEx("\\x.gpx", error, nullptr, false, nullptr, -1)) << error.c_str();
    ASSERT_EQ(t.Num_Points(), 3);
    EXPECT_STREQ(t.descripcion.c_str(), "the first one");
    EXPECT_NEAR(t.Distance_2D(), 222.4, 0.5);
    // Saving the track must not overwrite a file that holds more than it.
    EXPECT_STREQ(t.Get_Nombre().c_str(), "\\x.trk");

    Write("root/uno.GPX", kUnTrack);
    TVolGPS u(nullptr);
    ASSERT_TRUE(u.Lee("\\uno.GPX", error, nullptr)) << error.c_str();
    EXPECT_EQ(u.Num_Points(), 2);
    EXPECT_STREQ(u.Get_Nombre().c_str(), "\\uno.GPX");
    EXPECT_FALSE(u.Modificado());

    // A KML line placemark is a track too.
    Write("root/l.kml", R"(<?xml version="1.0"?><kml xmlns="http://www.opengis.net/kml/2.2"><Document>
<Placemark><name>p</name><Point><coordinates>6,45,0</coordinates></Point></Placemark>
<Placemark><name>line</name><LineString><coordinates>6,45,0 6,45.01,0 6,45.02,0</coordinates></LineString></Placemark>
</Document></kml>)");
    TVolGPS k(nullptr);
    ASSERT_TRUE(k.Lee("\\l.kml", error, nullptr)) << error.c_str();
    EXPECT_EQ(k.Num_Points(), 3);
    EXPECT_STREQ(k.Get_Nombre().c_str(), "\\l.trk");
}

TEST_F(VolLecturaTest, FilesWithoutATrackAndOtherFormatsFail)
{
    Write("root/w.gpx", R"(<?xml version="1.0"?><gpx version="1.1" creator="t" xmlns="http://www.topografix.com/GPX/1/1">
<wpt lat="45" lon="6"><name>W</name></wpt></gpx>)");
    struct Caso {
        const char* nombre;
        const char* error;
    };
    for (const Caso& c : {Caso{"\\w.gpx", "No trk sections in this file!"},
                          Caso{"\\a.trk", "Load: Command not implemented"},
                          Caso{"\\a.PLT", "Load: Command not implemented"},
                          Caso{"\\a.igc", "Load: Command not implemented"},
                          Caso{"\\a.txt", "Unknown file format opening track: \\a.txt"},
                          Caso{"\\sin", "Unknown file format opening track: \\sin"}}) {
        SCOPED_TRACE(c.nombre);
        TVolGPS t(nullptr);
        DString error;
        EXPECT_FALSE(t.Lee(c.nombre, error, nullptr));
        EXPECT_STREQ(error.c_str(), c.error);
        EXPECT_EQ(t.Num_Points(), 0);
    }
    // A file that is missing or no XML fails with the reader's message.
    Write("root/roto.gpx", "<gpx><trk><trkseg><trkpt lat=\"1\"");
    for (const char* nombre : {"\\nada.gpx", "\\roto.gpx"}) {
        TVolGPS t(nullptr);
        DString error;
        EXPECT_FALSE(t.Lee(nombre, error, nullptr)) << nombre;
        EXPECT_FALSE(error.IsEmpty()) << nombre;
    }
}

// The number of elements named name in an XML file, by xmllint.
int Cuenta_XML(const std::string& path, const char* name)
{
    return std::atoi(RunCommand(std::string("xmllint --xpath 'count(//*[local-name()=\"") + name + "\"])' " + path).c_str());
}

// The tracks and routes of every GPX and KML file of GPSBabel's test data, read by us, equal in
// number those of GPSBabel's GPX output of the file, but where a rule of ours differs: our KML
// reader takes LineStrings only, so a gx:Track (Google's extension to KML 2.2), which GPSBabel
// reads as a track, is none of ours.
TEST_F(VolLecturaTest, GpsbabelTestFilesGiveItsTracksAndRoutes)
{
    SALTA_SIN_DATOS_PRUEBA("gpsbabel");
    if (!ToolExists("gpsbabel") || !ToolExists("xmllint"))
        GTEST_SKIP() << "gpsbabel or xmllint not found: install the Debian packages gpsbabel and libxml2-utils";
    std::vector<std::filesystem::path> ficheros;
    for (const auto& e : std::filesystem::directory_iterator(ORVEX_TESTDATA_DIR "/gpsbabel"))
        if (e.is_regular_file() && (e.path().extension() == ".gpx" || e.path().extension() == ".kml"))
            ficheros.push_back(e.path());
    std::sort(ficheros.begin(), ficheros.end());
    ASSERT_FALSE(ficheros.empty());
    int tracks_total = 0;
    for (const auto& f : ficheros) {
        SCOPED_TRACE(f.string());
        const std::string ext = f.extension().string().substr(1);
        const std::string salida = Host("root/babel.gpx");
        std::filesystem::remove(salida);
        const std::string orden = "gpsbabel -t -r -i " + ext + " -f '" + f.string() + "' -o gpx -F " + salida + " 2>/dev/null";
        if (std::system(orden.c_str()) != 0 || !std::filesystem::exists(salida)) continue;  // GPSBabel refuses it
        const int gx_track = ext == "kml" ? Cuenta_XML("'" + f.string() + "'", "Track") : 0;
        const int trk = Cuenta_XML(salida, "trk") - gx_track, rte = Cuenta_XML(salida, "rte");
        std::filesystem::copy_file(f, Host("root/in." + ext), std::filesystem::copy_options::overwrite_existing);
        VectorP<TElementoGPS> lista(0, 10, true);
        DString error;
        int tracks = 0, rutas = 0;
        if (Lee_GPX_KML(parser, ("\\in." + ext).c_str(), lista, error, nullptr))
            for (int i = 0; i < lista.Num(); ++i) {
                tracks += lista[i].Tipo_Obj() == TOG_TRACK;
                rutas += lista[i].Tipo_Obj() == TOG_RUTA;
            }
        EXPECT_EQ(tracks, trk);
        EXPECT_EQ(rutas, rte);
        tracks_total += tracks;
        // The track read takes the first of them, or fails for a file without one.
        TVolGPS t(nullptr);
        EXPECT_EQ(t.Lee(("\\in." + ext).c_str(), error, nullptr), tracks > 0);
    }
    EXPECT_GT(tracks_total, 20);
}

}  // namespace
