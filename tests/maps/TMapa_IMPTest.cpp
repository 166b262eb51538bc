// The map calibration file: the tagged and untagged readers, the writer and the round trips of
// UTM, geographic, raw, polygon and submap maps, the file's edge cases, nested map files and bad
// input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MapaFixture.h"
#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TFicheroOLMdatos.h"
#include "base/TIdiomaDefGPS.h"

namespace {

using MapaIMP = MapaFixture;

// A tagged file: the header lines, then the other lines, each ended by CR LF.
std::string Tagged(const std::string& projection, int coordinates, const std::vector<std::string>& lines,
                   const std::string& extra_header = "")
{
    // The extra header text lands just before </Header>, after the Datum line, so it must bring
    // its own CR LF. Called with "Name=Set\r\n" it adds one header line; without the line end it
    // would run into the closing tag.
    std::string t = "Velantis MAP File\r\n<Header>\r\nVersion=2\r\nProjection=" + projection + "\r\nCoordinates=" +
                    std::to_string(coordinates) + "\r\nDatum=WGS 84\r\n" + extra_header + "</Header>\r\n";
    // The caller's lines follow the header as given, so the caller decides which sections are
    // opened, closed or left open.
    for (const std::string& l : lines) t += l + "\r\n";
    return t;
}

// A geographic map of 1000 x 800 pixels over 10..11 E, 49..50 N with three points.
std::string Geografico()
{
    // The three points give 0.001 degrees of longitude per pixel to the right and 0.00125 degrees
    // of latitude per pixel down. Pixel (500, 400) is therefore 10.5 E, 49.5 N, the position that
    // several tests below rely on.
    return Tagged(MapaFixture::Texto_Proyeccion(kProyLatLon), 1,
                  {"<Map>", "Bitmap=g.bmp", "BitmapWidth=1000", "BitmapHeight=800", "</Map>", "<Calibration>",
                   "P0=0,0,A,10,50", "P1=1000,0,A,11,50", "P2=0,800,A,10,49", "</Calibration>"});
}

// Expects both maps to turn the same pixels into the same positions.
void Misma_Transformacion(const TMapa& a, const TMapa& b, double tolerance_deg)
{
    // Two opposite corners and the centre of a 1000 x 800 map, then a pixel outside it, where a
    // small difference in scale or rotation between the two maps shows more strongly than inside
    // the image.
    for (const vector2D& px : {vector2D(0, 0), vector2D(500, 400), vector2D(1000, 800), vector2D(-300, 1200)}) {
        TPuntoCoord ca, cb;
        ASSERT_TRUE(a.Pixel_a_Coords(px, ca));
        ASSERT_TRUE(b.Pixel_a_Coords(px, cb));
        EXPECT_NEAR(ca.longitud, cb.longitud, tolerance_deg) << px.x << " " << px.y;
        EXPECT_NEAR(ca.latitud, cb.latitud, tolerance_deg) << px.x << " " << px.y;
    }
}

// Reads, writes under another name and reads that again; both maps are returned.
void Ida_Y_Vuelta(MapaIMP& t, const std::string& text, std::unique_ptr<TMapa>& first, std::unique_ptr<TMapa>& second)
{
    // The maps come back through references because gtest's ASSERT macros need a function that
    // returns void. A failed ASSERT leaves just this helper, possibly with second still null, so
    // callers must test HasFatalFailure() before they dereference either map.
    bool ok = false;
    DString e;
    first = t.Lee("a.imp", text, ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    ASSERT_TRUE(first->GravateComo(MapaFixture::Nombre("b.imp"), e, nullptr)) << e.c_str();
    // A successful save also renames the map in memory: it was read as a.imp and now answers to
    // b.imp.
    EXPECT_STREQ(first->Get_Nombre().c_str(), "\\Prueba\\b.imp");
    // The second map is a fresh object, so whatever it knows comes from the written file and not
    // from state left by the first read.
    second = std::make_unique<TMapa>(nullptr);
    ASSERT_TRUE(second->Lee(MapaFixture::Nombre("b.imp"), e, nullptr)) << e.c_str() << "\n" << t.Texto("b.imp");
}

TEST_F(MapaIMP, GeographicRoundTrip)
{
    std::unique_ptr<TMapa> a, b;
    Ida_Y_Vuelta(*this, Geografico(), a, b);
    if (HasFatalFailure()) return;
    // The points are written with eight decimals, so the two maps are held to agreement in the
    // same order, 1e-8 degrees, about a millimetre on the ground.
    Misma_Transformacion(*a, *b, 1e-8);
    const std::string escrito = Texto("b.imp");
    // rfind with position 0 can match only at the start of the text, so a result of 0 means
    // "starts with". The expected text also fixes the place of the VerVelantis line, which the
    // source lacks and the writer puts between Version and Projection.
    EXPECT_EQ(escrito.rfind("Velantis MAP File\r\n<Header>\r\nVersion=2\r\nVerVelantis=6.71\r\nProjection=", 0), 0u);
    EXPECT_NE(escrito.find("\r\nCoordinates=1\r\nDatum=WGS 84\r\n"), std::string::npos);
    // The source has no BitsPerPixel line; the writer still puts one out, with 0.
    EXPECT_NE(escrito.find("\r\nBitmap=g.bmp\r\nBitsPerPixel=0\r\n"), std::string::npos);
    EXPECT_NE(escrito.find("\r\nP2=0.00000000,800.00000000,A,10.00000000,49.00000000\r\n"), std::string::npos);
    EXPECT_NE(escrito.find("\r\nType=10\r\n</Map>\r\n"), std::string::npos);
    EXPECT_EQ(b->Puntos().Num(), 3);
    EXPECT_EQ(b->Ancho(), 1000);
    EXPECT_EQ(b->Alto(), 800);
}

// The points lie on an exact grid of 10 m per pixel. P3 is given as -888000, and adding the false
// northing of 10000000 makes it 9112000, the same northing as P2 on the same pixel row.
TEST_F(MapaIMP, UtmRoundTripKeepsZonesAndNorthings)
{
    // Zone 25 south: northings carry the false northing; one point written with a negative one.
    const std::string t = Tagged(Texto_Proyeccion(kProyUTM, "25M"), 0,
                                 {"<Map>", "Bitmap=u.bmp", "BitmapWidth=1000", "BitmapHeight=800", "</Map>",
                                  "<Calibration>", "P0=0,0,25M,288000,9120000", "P1=1000,0,25M,298000,9120000",
                                  "P2=0,800,25M,288000,9112000", "P3=1000,800,25M,298000,-888000", "</Calibration>"});
    std::unique_ptr<TMapa> a, b;
    Ida_Y_Vuelta(*this, t, a, b);
    if (HasFatalFailure()) return;
    Misma_Transformacion(*a, *b, 1e-9);
    const std::string escrito = Texto("b.imp");
    EXPECT_NE(escrito.find("Coordinates=0\r\n"), std::string::npos);
    // The normalised northing is what gets written: the negative value of the source does not come
    // back in the file.
    EXPECT_NE(escrito.find("P3=1000.00000000,800.00000000,25M,298000.00000000,9112000.00000000\r\n"), std::string::npos)
        << escrito;
    // Four points are one more than a plane transformation needs, so the residual is a real check
    // here. It is zero only if P3 was moved to 9112000; left at -888000 it would fit no common
    // transformation with the others.
    EXPECT_NEAR(b->Residuo(), 0, 1e-9);
}

TEST_F(MapaIMP, RawCalibrationRoundTrip)
{
    // Raw projected values in zone 32: written back as positions with the kind they are in, not
    // as raw values, so the map reads back to the same transformation.
    const std::string t = Tagged(Texto_Proyeccion(kProyUTM, "32T"), -1,
                                 {"<Map>", "Bitmap=r.bmp", "BitmapWidth=1000", "BitmapHeight=800", "</Map>",
                                  "<Calibration>", "P0=0,0,,500000,5000000", "P1=1000,0,,510000,5000000",
                                  "P2=0,800,,500000,4992000", "</Calibration>"});
    std::unique_ptr<TMapa> a, b;
    Ida_Y_Vuelta(*this, t, a, b);
    if (HasFatalFailure()) return;
    // The raw state belongs to the map that read Coordinates=-1. It does not survive the save,
    // because the file then holds positions.
    EXPECT_TRUE(a->Calibracion_Raw());
    EXPECT_FALSE(b->Calibracion_Raw());
    Misma_Transformacion(*a, *b, 1e-8);
    TPuntoProy q;
    // At 10 m per pixel, pixel (500, 400) is 500000 + 5000 = 505000 east and 5000000 - 4000 =
    // 4996000 north. The tolerance is a millimetre, since the values have passed through degrees
    // with eight decimals.
    ASSERT_TRUE(b->Pixel_a_Coords(vector2D(500, 400), q));
    EXPECT_NEAR(q.x, 505000, 1e-3);
    EXPECT_NEAR(q.y, 4996000, 1e-3);
    const std::string escrito = Texto("b.imp");
    EXPECT_EQ(escrito.find("Coordinates=-1"), std::string::npos) << escrito;
    // The kind written is 1, the same one the geographic maps here use, although the projection is
    // UTM.
    EXPECT_NE(escrito.find("Coordinates=1\r\n"), std::string::npos) << escrito;
}

TEST_F(MapaIMP, PolygonRoundTrips)
{
    std::string t = Geografico();
    // The polygon section is appended after </Calibration>; the reader takes it there as a section
    // of its own.
    t += "<MainPolygonBitmap>\r\nM0=10,10\r\nM1=990,10\r\nM2=500,790.25\r\n</MainPolygonBitmap>\r\n";
    std::unique_ptr<TMapa> a, b;
    Ida_Y_Vuelta(*this, t, a, b);
    if (HasFatalFailure()) return;
    ASSERT_EQ(b->Poligono_Bitmap().Num(), 3);
    EXPECT_EQ(b->Poligono_Bitmap()[2].x, 500);
    EXPECT_EQ(b->Poligono_Bitmap()[2].y, 790.2);  // one decimal, cut
    EXPECT_NE(Texto("b.imp").find("<MainPolygonBitmap>\r\nM0=10.0,10.0\r\n"), std::string::npos);

    // A coordinate polygon becomes the bitmap polygon through the calibration.
    std::string c = Geografico();
    // Longitude 10.75 is 0.75 of the way from 10 to 11, so x = 750. Latitude 49.5 is half way down
    // from 50 to 49, so y = 400. Both polygons are present after the read, the given one and the
    // derived one.
    c += "<MainPolygonCoords>\r\nM0=10.5,49.5\r\nM1=10.75,49.5\r\nM2=10.75,49.25\r\n</MainPolygonCoords>\r\n";
    bool ok = false;
    DString e;
    auto m = Lee("c.imp", c, ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    ASSERT_EQ(m->Poligono_Coords().puntos.Num(), 3);
    ASSERT_EQ(m->Poligono_Bitmap().Num(), 3);
    EXPECT_NEAR(m->Poligono_Bitmap()[1].x, 750, 1e-6);
    EXPECT_NEAR(m->Poligono_Bitmap()[1].y, 400, 1e-6);
}

TEST_F(MapaIMP, MapWithSubmapsIsWrittenAsItsHeader)
{
    // The layer file must exist before the set is read, because reading the set opens its layers.
    Escribe("g.imp", Geografico());
    const std::string t = Tagged(Texto_Proyeccion(kProyLatLon), 1,
                                 {"<HiperMapLayers>", "<HLayer><File>g.imp</File><MaxZoomLevel>20</MaxZoomLevel></HLayer>",
                                  "</HiperMapLayers>"},
                                 "Name=Set\r\n");
    bool ok = false;
    DString e;
    auto m = Lee("set.imp", t, ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    ASSERT_NE(m->SubMapas(), nullptr);
    ASSERT_EQ(m->SubMapas()->mapas.Num(), 1);
    // This is a reference into the array owned by m, so it is valid only while m lives and its
    // submap array is unchanged.
    TMapa& sub = m->SubMapas()->mapas[0];
    EXPECT_EQ(sub.Zoom_Maximo(), 20.0f);
    // Bit 16 is expected on elements loaded as layers; the waypoint layer in HypermapLayers
    // carries it too.
    EXPECT_NE(sub.Get_Flags() & 16, 0u);
    EXPECT_EQ(sub.GetPadre(), m.get());
    // The set has no image or calibration points of its own. The position is found inside it
    // through g.imp, which covers 10..11 E, 49..50 N.
    EXPECT_TRUE(m->Contains(P(10.5, 49.5)));
    DString nom;
    // The name comes from the header's Name line rather than from the file name set.imp.
    m->Nom__Elemento(nom);
    EXPECT_STREQ(nom.c_str(), "Set");
    ASSERT_TRUE(m->GravateComo(Nombre("w.imp"), e, nullptr)) << e.c_str();
    const std::string w = Texto("w.imp");
    // The distance from the last </Header> to the end equals the length of that line itself, so
    // nothing follows the header. The layer list is therefore not in the saved file.
    EXPECT_EQ(w.size() - w.rfind("</Header>\r\n"), std::string("</Header>\r\n").size()) << w;
    EXPECT_EQ(w.find("<Map>"), std::string::npos);
}

TEST_F(MapaIMP, EdgeCasesOfTheFile)
{
    struct Caso {
        const char* nombre;
        std::string texto;
        bool ok;
        const char* error;  // null: not checked
    };
    const std::string geo = Texto_Proyeccion(kProyLatLon);
    const std::string utm = Texto_Proyeccion(kProyUTM, "31M");
    // The blocks after the loop pick cases 2 and 7 by position, so new cases belong at the end.
    // "vector map only" succeeds and still leaves the image message in the error text, so a filled
    // text does not by itself mean failure. In "ends at an empty line" the <ContextMenu> line
    // would give its own error if it were reached; the calibration error shows that reading
    // stopped at the empty line.
    const std::vector<Caso> casos = {
        // A trailing blank after the tag: the untagged variant, whose first line is an image.
        {"trailing blank", "Velantis MAP File \r\n", false, Texto_Idioma_GPS(kIdiDatumNoEncontrado)},
        {"four fields", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "</Map>", "<Calibration>", "P0=0,0,A,10", "</Calibration>"}),
         false, "Error reading calibration point IMP2"},
        {"unknown datum",
         "Velantis MAP File\r\n<Header>\r\nProjection=" + geo +
             "\r\nCoordinates=1\r\nDatum=Nowhere 1900\r\n</Header>\r\n<Map>\r\nBitmap=a.bmp\r\n</Map>\r\n",
         false, nullptr},
        {"no image", Tagged(geo, 1, {"<Map>", "BitmapWidth=10", "</Map>"}), false, "Map does not specify a image file name."},
        {"vector map only", Tagged(geo, 1, {"<Map>", "VectorMap=v.mpvf", "</Map>"}), true,
         "Map does not specify a image file name."},
        {"context menu", Tagged(geo, 1, {"<ContextMenu>"}), false, "Err: <ContextMenu>"},
        {"layers", Tagged(geo, 1, {"<Map>", "VectorMap=v.mpvf", "</Map>", "<Layers>"}), false, nullptr},
        {"required version", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "</Map>"}, "ReqVersion=1e300\r\n"), false, nullptr},
        {"this version", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "</Map>", "<Calibration>", "P0=0,0,A,10,50",
                                         "P1=10,10,A,11,49", "</Calibration>"}, "ReqVersion=2.72\r\n"),
         true, nullptr},
        {"ends at an empty line", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "", "<ContextMenu>"}), false,
         "Map with wrong calibration points"},
    };
    for (const Caso& c : casos) {
        bool ok = false;
        DString e;
        auto m = Lee("e.imp", c.texto, ok, e);
        EXPECT_EQ(ok, c.ok) << c.nombre << ": " << e.c_str();
        // The expected text is searched for inside the message, because the reader may put other
        // text around it, such as the "m2 " prefix checked below.
        if (c.error != nullptr) {
            EXPECT_NE(std::string(e.c_str()).find(c.error), std::string::npos) << c.nombre << ": " << e.c_str();
        }
    }
    // The unknown datum names the datum after the language text.
    {
        bool ok = true;
        DString e;
        Lee("d.imp", casos[2].texto, ok, e);
        EXPECT_EQ(std::string(e.c_str()), std::string(Texto_Idioma_GPS(kIdiDatumNoEncontrado)) + " Nowhere 1900");
        DString ev;
        // Case 7 asks for version 1e300. The tagged reader marks this refusal with "m2 "; the
        // untagged reader uses "m1 ", as UntaggedReader expects.
        Lee("v.imp", casos[7].texto, ok, ev);
        EXPECT_FALSE(ok);
        e = ev;
        EXPECT_EQ(std::string(e.c_str()), std::string("m2 ") + Texto_Idioma_GPS(kIdiVersionDesconocida));
    }
    // Points are numbered by their order; the kind is the one in force at each line; a negative
    // northing gets ten million added; ReloadTime is read as an integer.
    {
        // The first header sets no kind and the second one, with Coordinates=1, comes after the
        // points, so they keep kind 0. P7 comes before P3 in the file and so becomes point 0. The
        // northings become 10000000 - 100 = 9999900 and 10000000 - 1100 = 9998900.
        const std::string t = "Velantis MAP File\r\n<Header>\r\nProjection=" + utm +
                              "\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=a.bmp\r\nReloadTime=90.5\r\n"
                              "Orientation=90\r\nOrientationRange=30\r\n</Map>\r\n<Calibration>\r\n"
                              "P7=0,0,31M,500000,-100\r\nP3=100,100,31M,501000,-1100\r\n</Calibration>\r\n"
                              "<Header>\r\nCoordinates=1\r\n</Header>\r\n";
        bool ok = false;
        DString e;
        auto m = Lee("p.imp", t, ok, e);
        ASSERT_TRUE(ok) << e.c_str();
        ASSERT_EQ(m->Puntos().Num(), 2);
        EXPECT_EQ(m->Puntos()[0].pixel.x, 0);
        EXPECT_EQ(m->Puntos()[1].pixel.x, 100);
        EXPECT_EQ(m->Puntos()[0].coordenadas.tipo, 0);
        EXPECT_EQ(m->Puntos()[0].coordenadas.y, 9999900);
        EXPECT_EQ(m->Puntos()[1].coordenadas.y, 9998900);
        EXPECT_FALSE(m->Calibracion_Raw());
        EXPECT_EQ(m->Intervalo_Recarga(), 90);
        // Orientation is given in degrees and held in radians.
        EXPECT_FLOAT_EQ(m->Orientacion(), float(M_PI / 2));
        // The file gives the full width of the range and the map keeps half of it: 30 degrees
        // become 15 to either side.
        EXPECT_FLOAT_EQ(m->Rango_Orientacion(), float(15 * M_PI / 180));
    }
}

TEST_F(MapaIMP, NestedFilesStop)
{
    // A file naming itself, two naming each other, and a chain deeper than eight files.
    Escribe("self.imp", "Velantis MAP File\r\nFile=self.imp\r\n");
    Escribe("a.imp", "Velantis MAP File\r\nFile=b.imp\r\n");
    Escribe("b.imp", "Velantis MAP File\r\nFile=a.imp\r\n");
    Escribe("h.imp", Tagged(Texto_Proyeccion(kProyLatLon), 1,
                            {"<HiperMapLayers>", "<HLayer><File>h.imp</File></HLayer>", "</HiperMapLayers>"}));
    // c0.imp to c11.imp each name the next file and c12.imp is a real map, so reading c0.imp needs
    // thirteen files and goes past the limit with no cycle involved.
    for (int i = 0; i < 12; ++i)
        Escribe("c" + std::to_string(i) + ".imp", "Velantis MAP File\r\nFile=c" + std::to_string(i + 1) + ".imp\r\n");
    Escribe("c12.imp", Geografico());
    const char* const prefijo = "Error reading submap: ";
    for (const char* f : {"self.imp", "a.imp", "h.imp", "c0.imp"}) {
        TMapa m(nullptr);
        DString e;
        EXPECT_FALSE(m.Lee(Nombre(f), e, nullptr)) << f;
        const std::string texto = e.c_str();
        // The failure comes from a nested read, so the message starts with the submap prefix, and
        // the path of a file follows the depth text.
        EXPECT_EQ(texto.rfind(prefijo, 0), 0u) << f << ": " << texto;
        EXPECT_NE(texto.find("map files nest too deeply: \\Prueba\\"), std::string::npos) << f << ": " << texto;
    }
    // Five levels read.
    Escribe("c7.imp", Geografico());
    TMapa m(nullptr);
    DString e;
    EXPECT_TRUE(m.Lee(Nombre("c3.imp"), e, nullptr)) << e.c_str();
    // The outer map takes over the content of the file at the end of the chain, including its
    // image name.
    EXPECT_STREQ(m.Nombre_Imagen().c_str(), "g.bmp");
}

TEST_F(MapaIMP, HypermapLayers)
{
    // The broken XML and zoom cases as well as the mixed layer set name this file, so it is
    // written before them.
    Escribe("g.imp", Geografico());
    struct Caso {
        const char* nombre;
        std::vector<std::string> lineas;
        bool ok;
        const char* error;
    } casos[] = {
        {"unknown type", {"<HiperMapLayers>", "<HLayer><File>x.zzz</File></HLayer>", "</HiperMapLayers>"}, false,
         "Hipermap layer cannot be created: \\Prueba\\l.imp unknown file type: \\Prueba\\x.zzz"},
        {"missing map", {"<HiperMapLayers>", "<HLayer><File>nada.imp</File></HLayer>", "</HiperMapLayers>"}, false,
         nullptr},
        {"broken xml", {"<HiperMapLayers>", "<HLayer><File>g.imp</HLayer>", "</HiperMapLayers>"}, false, nullptr},
        {"zoom before a map", {"<HiperMapLayers>", "<HLayer><MaxZoomLevel>3</MaxZoomLevel><File>g.imp</File></HLayer>",
                               "</HiperMapLayers>", "<Map>", "Bitmap=z.bmp", "</Map>"},
         true, nullptr},
    };
    // A waypoint file goes into the other elements, a map into the submaps; a GPX file opens as
    // a file set, which is no layer.
    {
        // The element kind is chosen by the file's extension, so w.wpt and g.imp can share one
        // <HLayer> and still end in different arrays.
        Escribe("w.wpt", "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
                         "1,OZ1,41.5,2.5,,0,1,3,0,65535,c,0,0,0,-777,6,0,17\r\n");
        bool ok = false;
        DString e;
        auto m = Lee("l.imp",
                     Tagged(Texto_Proyeccion(kProyLatLon), 1,
                            {"<HiperMapLayers>", "<HLayer><File>w.wpt</File><File>g.imp</File></HLayer>", "</HiperMapLayers>"}),
                     ok, e);
        ASSERT_TRUE(ok) << e.c_str();
        ASSERT_EQ(m->SubMapas()->elementos.Num(), 1);
        EXPECT_EQ(m->SubMapas()->elementos[0].Tipo_Obj(), TOG_BALIZAS);
        EXPECT_NE(m->SubMapas()->elementos[0].Get_Flags() & 16, 0u);
        EXPECT_EQ(m->SubMapas()->mapas.Num(), 1);
        Escribe("t.gpx", "<gpx/>");
        // ok is still true from the read above, so the false expected next has to come from this
        // call.
        Lee("x.imp", Tagged(Texto_Proyeccion(kProyLatLon), 1, {"<HiperMapLayers>", "<HLayer><File>t.gpx</File></HLayer>", "</HiperMapLayers>"}),
            ok, e);
        EXPECT_FALSE(ok);
        EXPECT_STREQ(e.c_str(), "Hipermap layer cannot be created: \\Prueba\\x.imp unknown file type: \\Prueba\\t.gpx");
    }
    for (const Caso& c : casos) {
        bool ok = false;
        DString e;
        auto m = Lee("l.imp", Tagged(Texto_Proyeccion(kProyLatLon), 1, c.lineas), ok, e);
        EXPECT_EQ(ok, c.ok) << c.nombre << ": " << e.c_str();
        if (c.error != nullptr) {
            EXPECT_STREQ(e.c_str(), c.error) << c.nombre;
        }
        if (c.ok) {
            ASSERT_NE(m->SubMapas(), nullptr);
            // MaxZoomLevel applies to a map already named in the layer. Here it stands before
            // <File>, so the submap keeps -1, whereas the submap test above puts it after and gets
            // 20.
            EXPECT_EQ(m->SubMapas()->mapas[0].Zoom_Maximo(), -1.0f);
            EXPECT_STREQ(m->Nombre_Imagen().c_str(), "z.bmp");  // lines after the layers are read
        }
    }
}

TEST_F(MapaIMP, UntaggedReader)
{
    // Line by line: the image, then pixel and UTM position of two points, (100, 200) at 500000,
    // 5000000 and (900, 800) at 508000, 4994000. That is 10 m per pixel on both axes. The 0 at the
    // end is the datum number. The closing line end matters, because other cases append more
    // lines.
    const std::string base = "img.bmp\n100\n200\n500000\n5000000\n900\n800\n508000\n4994000\nx\n1000\n1000\n31T\n0\n";
    struct Caso {
        const char* nombre;
        std::string texto;
        bool ok;
        const char* error;
    } casos[] = {
        {"no datum line", "img.bmp\n1\n2\n3\n4\n5\n6\n7\n8\nx\n10\n10\n31T\n", false, nullptr},
        {"bad datum", "img.bmp\n1\n2\n3\n4\n5\n6\n7\n8\nx\n10\n10\n31T\n99999\n", false, nullptr},
        {"no image", "\n1\n2\n", false, "Map does not specify a image file name."},
        {"sub-version 3", base + Texto_Proyeccion(kProyUTM) + "\n31T\n3\n", false, "m1 "},
        {"minimal", base, true, nullptr},
        {"points", base + Texto_Proyeccion(kProyUTM) + "\n31T\n2\n3\n0\n0\n500000\n5000000\n31T\n1000\n0\n510000\n5000000\n31T\n0\n1000\n500000\n4990000\n31T\n8\n",
         true, nullptr},
    };
    // In the "points" case the lines after the projection and zone are the sub-version 2, the
    // count 3, five lines for each point and the bits per pixel, 8.
    for (const Caso& c : casos) {
        bool ok = false;
        DString e;
        auto m = Lee("u.imp", c.texto, ok, e);
        EXPECT_EQ(ok, c.ok) << c.nombre << ": " << e.c_str();
        if (c.error != nullptr) {
            EXPECT_NE(std::string(e.c_str()).find(c.error), std::string::npos) << c.nombre << ": " << e.c_str();
        }
    }
    bool ok = false;
    DString e;
    auto m = Lee("u.imp", std::string(casos[5].texto), ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    // The untagged reader gives the image name with the map's folder in front; maps read from
    // tagged files return it as written, such as "g.bmp".
    EXPECT_STREQ(m->Nombre_Imagen().c_str(), "\\Prueba\\img.bmp");
    EXPECT_EQ(m->Puntos().Num(), 3);
    EXPECT_EQ(m->Bits_Pixel(), 8);
    vector2D v;
    // The listed points put 500000, 5000000 at pixel (0, 0) with 10 m per pixel, so this position
    // falls on (500, 500). The two points in the opening lines would give (600, 700), so the
    // result also shows that the list takes precedence.
    ASSERT_TRUE(m->Coords_a_Pixel(U("31T", 505000, 4995000), v));
    EXPECT_NEAR(v.x, 500, 1e-4);
    EXPECT_NEAR(v.y, 500, 1e-4);
    auto minimo = Lee("u.imp", base, ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    // With no projection line in the file, the map is taken as UTM.
    EXPECT_EQ(minimo->Proyeccion().Get_Tipo(), kProyUTM);
    // Here the two opening points do the calibration: 100 + 4000 / 10 = 500 and 200 + 3000 / 10 =
    // 500.
    ASSERT_TRUE(minimo->Coords_a_Pixel(U("31T", 504000, 4997000), v));
    EXPECT_NEAR(v.x, 500, 1e-4);
    EXPECT_NEAR(v.y, 500, 1e-4);
}

TEST_F(MapaIMP, BadInputReadsOrFailsWithItsText)
{
    const std::string geo = Texto_Proyeccion(kProyLatLon);
    std::string cien_mil;
    // The points form a grid of 1000 columns and 100 rows with 0.0001 degrees per pixel on both
    // axes, so they fit one transformation. Point 1001, for example, is pixel (1, 1) at 10.0001,
    // 49.9999. The six decimals of std::to_string keep these steps.
    for (int i = 0; i < 100000; ++i)
        cien_mil += "P" + std::to_string(i) + "=" + std::to_string(i % 1000) + "," + std::to_string(i / 1000) + ",A," +
                    std::to_string(10 + (i % 1000) * 1e-4) + "," + std::to_string(50 - (i / 1000) * 1e-4) + "\r\n";
    std::string anidado;
    for (int i = 0; i < 300; ++i) anidado += "<HLayer>";
    // A folder with a map file's name, for the case where a nested name exists but cannot be read
    // as a file.
    std::filesystem::create_directory(Host("dir.imp"));
    // Entries 2, 7 and 8 are read again by position after the loop. The cut texts are appended
    // behind this list, so they do not shift those positions.
    std::vector<std::pair<std::string, std::string>> textos = {
        {"cr only", "Velantis MAP File\r<Header>\rProjection=" + geo + "\rDatum=WGS 84\r</Header>\r"},
        {"long line", Tagged(geo, 1, {"<Map>", "Bitmap=" + std::string(20000, 'x'), std::string(20000, ','), "</Map>"})},
        {"100000 points", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "<Calibration>"}) + cien_mil},
        {"empty fields", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "BitmapWidth=", "<Calibration>", "P0=,,,,", "P1=,,,,", "Offset=,"})},
        {"zone 99Z", Tagged(Texto_Proyeccion(kProyUTM), 0, {"<Map>", "Bitmap=a.bmp", "<Calibration>", "P0=0,0,99Z,500000,0", "P1=9,9,99Z,501000,1000"})},
        {"empty zone", Tagged(Texto_Proyeccion(kProyUTM), 0, {"<Map>", "Bitmap=a.bmp", "<Calibration>", "P0=0,0,,500000,0", "P1=9,9,,501000,1000"})},
        {"huge degrees", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "<Calibration>", "P0=0,0,A,1e308,nan", "P1=9,9,A,nan,1e308"})},
        {"orientation", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "Orientation=1e300", "OrientationRange=30", "MemoryUse=-5", "</Map>"})},
        {"orientation range", Tagged(geo, 1, {"<Map>", "Bitmap=a.bmp", "Orientation=10", "OrientationRange=-1e40", "</Map>"})},
        {"deep xml", Tagged(geo, 1, {"<HiperMapLayers>", anidado})},
        {"folder", "Velantis MAP File\r\nFile=dir.imp\r\n"},
        {"missing file", "Velantis MAP File\r\nFile=nada.imp\r\n"},
        {"bad projection", "Velantis MAP File\r\n<Header>\r\nProjection=zzz,yyy\r\nProjectionToView=qqq\r\n</Header>\r\n"},
    };
    // Cut anywhere: every prefix of a full file.
    const std::string completo = Geografico() + "<MainPolygonCoords>\r\nM0=10.5,49.5\r\n";
    // The lengths run 0, 7, 14 and so on, below the full length, so the first of these texts is
    // empty.
    for (size_t n = 0; n < completo.size(); n += 7) textos.emplace_back("cut " + std::to_string(n), completo.substr(0, n));
    for (const auto& t : textos) {
        bool ok = false;
        DString e;
        auto m = Lee("bad.imp", t.second, ok, e);
        // Either outcome is accepted for these texts, but a failure must explain itself.
        if (!ok) {
            EXPECT_FALSE(e.IsEmpty()) << t.first;
        }
        TPuntoCoord c;
        vector2D v;
        // The results are ignored on purpose: a map left half read, without image, points or a
        // usable projection, must still answer these calls without crashing.
        m->Pixel_a_Coords(vector2D(1, 1), c);
        m->Coords_a_Pixel(P(10.5, 49.5), v);
        m->Contains(P(10.5, 49.5));
        m->Get_Pixeles_Metro();
        m->Visible_Zoom(1, 0);
    }
    bool ok = true;
    DString e;
    auto orientado = Lee("o.imp", textos[7].second, ok, e);
    EXPECT_FALSE(orientado->Visible_Zoom(1, 0));  // an orientation of 1e300 degrees is none to match
    auto sin_rango = Lee("r.imp", textos[8].second, ok, e);
    EXPECT_LT(sin_rango->Rango_Orientacion(), -0.5f);  // -1e40: no half range, no limit
    // The map's Orientation is 10 degrees, yet a second argument of 3 is accepted, because a
    // negative range switches the comparison off.
    EXPECT_TRUE(sin_rango->Visible_Zoom(1, 3));
    auto cien = Lee("c.imp", textos[2].second, ok, e);
    EXPECT_TRUE(ok) << e.c_str();
    // The count is complete even though this text never closes its calibration section.
    EXPECT_EQ(cien->Puntos().Num(), 100000);
}

TEST_F(MapaIMP, TextsPluginAndSaving)
{
    TMapa m(nullptr);
    DString e;
    bool usable = false;
    // The text is read from memory under the given name; no mem.imp is written beforehand.
    ASSERT_TRUE(m.Lee_IMP_Texto(Nombre("mem.imp"), Geografico().c_str(), e, usable)) << e.c_str();
    EXPECT_TRUE(usable);
    EXPECT_STREQ(m.Get_Nombre().c_str(), "\\Prueba\\mem.imp");
    // A datum the table lacks leaves the text readable but the calibration unusable.
    std::string sin_datum = Geografico();
    sin_datum.replace(sin_datum.find("WGS 84"), 6, "Nowhere");
    TMapa n(nullptr);
    // Lee fails on an unknown datum, as EdgeCasesOfTheFile shows. This entry point returns true
    // and reports the problem through usable, so callers must look at both.
    EXPECT_TRUE(n.Lee_IMP_Texto(Nombre("n.imp"), sin_datum.c_str(), e, usable));
    EXPECT_FALSE(usable);

    TMapa p(nullptr);
    // An extension that neither a reader nor a plug-in takes.
    EXPECT_FALSE(p.Lee(Nombre("x.ecw"), e, nullptr));
    EXPECT_STREQ(e.c_str(), (std::string(Texto_Idioma_GPS(kIdiFormatoMapaDesconocido)) + "\r\n\\Prueba\\x.ecw").c_str());
    EXPECT_FALSE(p.Lee(Nombre("nada.imp"), e, nullptr));
    EXPECT_STREQ(e.c_str(), Formatea_Idioma(Texto_Idioma_GPS(kIdiNoSeAbreFichero), {"\\Prueba\\nada.imp"}).c_str());

    // Saving: only as IMP; a target that cannot be created keeps the old name.
    EXPECT_FALSE(m.GravateComo(Nombre("m.txt"), e, nullptr));
    EXPECT_STREQ(e.c_str(), Texto_Idioma_GPS(kIdiMapaSoloIMP));
    // A successful save changes the map's name, so a failed one has to leave or put back the old
    // name, or the map would point to a file that was never made.
    EXPECT_FALSE(m.GravateComo(Nombre("no\\such\\m.imp"), e, nullptr));
    EXPECT_STREQ(m.Get_Nombre().c_str(), "\\Prueba\\mem.imp");
    // The writer cuts decimals.
    m.Set_Zoom(1.23456f, 19.99999f);
    ASSERT_TRUE(m.GravateComo(Nombre("z.imp"), e, nullptr)) << e.c_str();
    const std::string z = Texto("z.imp");
    EXPECT_NE(z.find("MaxZoomLevel=19.999\r\nMinZoomLevel=1.234\r\n"), std::string::npos) << z;
}

}  // namespace
