// Opening map files by extension: the OziExplorer ".MAP" reader and its bad input, the binary
// record of the map index (round trips with submaps, records cut at every byte, bad counts and
// nesting), the packed container, the tiled raster's embedded calibration through the raster
// provider, and the vector map files this build refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MapaFixture.h"
#include "base/FormatoIdioma.h"
#include "base/TArchivoMultipleRead.h"
#include "base/LineasIdioma.h"
#include "base/TFicheroOLMdatos.h"
#include "base/TIdiomaDefGPS.h"
#include "graphics/TProveedorRasters.h"
#include "graphics/TVisorGrandesBitmaps.h"

namespace {

using MapaFormatos = MapaFixture;

// An OziExplorer file: header lines (datum, magnification), then the other lines, CR LF ends.
std::string Ozi(const std::vector<std::string>& lines, const std::string& datum = "WGS 84",
                const std::string& line6 = "Reserved 3", const std::string& first = "OziExplorer Map Data File Version 2.2")
{
    // The third line holds the first "o.bmp" of the text, the one OziExplorerImageNames finds and
    // replaces. The datum opens the fifth line, and line6 takes the place where an MSF line may
    // stand.
    std::string t = first + "\r\nTitle\r\no.bmp\r\n1 ,Map Code,\r\n" + datum + ",WGS 84,   0.0000,   0.0000,WGS 84\r\n" +
                    line6 + "\r\n";
    // Each entry gets its own CR LF, so an empty string in lines becomes an empty line, which is
    // where the reader stops.
    for (const std::string& l : lines) t += l + "\r\n";
    return t;
}

// A geographic "Point" line.
std::string Geo(int n, double px, double py, double lat, double lon)
{
    char b[300];
    // Degrees and minutes are written unsigned and the sign goes into the letter: longitude 11.3
    // becomes "11,18.000000,E". Latitude comes before longitude, as in the parameters.
    std::snprintf(b, sizeof b, "Point%02d,xy,%g,%g,in, deg,%d,%.6f,%c,%d,%.6f,%c, grid,   ,           ,           ,N", n,
                  px, py, int(std::fabs(lat)), (std::fabs(lat) - int(std::fabs(lat))) * 60, lat < 0 ? 'S' : 'N',
                  int(std::fabs(lon)), (std::fabs(lon) - int(std::fabs(lon))) * 60, lon < 0 ? 'W' : 'E');
    return b;
}

// A UTM "Point" line, with or without the hemisphere field.
std::string Utm(int n, double px, double py, int zone, double e, double no, bool hemisphere = true)
{
    char b[300];
    // Counted from 0, the zone is field 13, the easting 14, the northing 15 and the hemisphere 16.
    // A line therefore has 17 fields, or 16 without the hemisphere; the rejected lines further
    // down are built by going outside that range.
    std::snprintf(b, sizeof b, "Point%02d,xy,%g,%g,in, deg,    ,        ,N,    ,        ,E, grid,%d,%.3f,%.3f%s", n, px, py,
                  zone, e, no, hemisphere ? ",N" : "");
    return b;
}

const std::string kLineaLL = "Map Projection,Latitude/Longitude,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No";
const std::string kLineaUTM = "Map Projection,UTM Grid,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No";

// Three geographic points of a 1000 x 800 map over 10..11 E, 49..50 N.
std::vector<std::string> Tres_Geo()
{
    // Top left, top right and bottom left corners, giving 1000 pixels per degree of longitude and
    // 800 per degree of latitude. Several tests derive their expected pixels from this grid.
    return {kLineaLL, Geo(1, 0, 0, 50, 10), Geo(2, 1000, 0, 50, 11), Geo(3, 0, 800, 49, 10)};
}

TEST_F(MapaFormatos, OziExplorerGeographicMap)
{
    bool ok = false;
    DString e;
    std::vector<std::string> l = Tres_Geo();
    // Agrees with the extent of the points, so the size is the same whichever of the two the
    // reader takes.
    l.push_back("IWH,Map Image Width/Height,1000,800");
    auto m = Lee("g.map", Ozi(l), ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    EXPECT_EQ(m->Ancho(), 1000);
    EXPECT_EQ(m->Alto(), 800);
    EXPECT_EQ(m->Proyeccion().Get_Tipo(), kProyLatLon);
    EXPECT_STREQ(m->Nombre_Imagen().c_str(), "\\Prueba\\o.bmp");
    vector2D px;
    ASSERT_TRUE(m->Coords_a_Pixel(P(10.5, 49.5), px));
    // Half a degree east of 10 is 0.5 * 1000 = 500 pixels, and half a degree south of 50 is 0.5 *
    // 800 = 400.
    EXPECT_NEAR(px.x, 500, 1e-6);
    EXPECT_NEAR(px.y, 400, 1e-6);
    // No polygon lines: the image rectangle, made up.
    EXPECT_EQ(m->Poligono_Dado(), 0);
    // An assertion and not an expectation, because the lines below index corner 2, the bottom
    // right one.
    ASSERT_EQ(m->Poligono_Bitmap().Num(), 4);
    EXPECT_EQ(m->Poligono_Bitmap()[2].x, 1000);
    EXPECT_EQ(m->Poligono_Bitmap()[2].y, 800);
    EXPECT_EQ(m->Poligono_Coords().puntos.Num(), 4);
}

TEST_F(MapaFormatos, OziExplorerImageNames)
{
    // One byte is enough: these cases compare names and depend on the file being there, not on its
    // contents.
    Escribe("o.bmp", "x");
    struct Caso {
        const char* linea3;
        const char* imagen;
    } casos[] = {
        {"o.bmp", "\\Prueba\\o.bmp"},                       // relative: beside the map file
        {"C:\\Maps\\o.bmp", "\\Prueba\\o.bmp"},           // another drive, found beside it
        {"\\Prueba\\o.bmp", "\\Prueba\\o.bmp"},           // kept: it exists
        {"\\Elsewhere\\o.bmp", "\\Prueba\\o.bmp"},        // same first character, missing: beside it
        {"C:\\Maps\\missing.bmp", "C:\\Maps\\missing.bmp"},  // nowhere: kept
    };
    for (const Caso& c : casos) {
        std::string t = Ozi(Tres_Geo());
        // Replaces just the five characters of the name, so the header keeps its line count
        // whatever the length of the new name.
        t.replace(t.find("o.bmp"), 5, c.linea3);
        bool ok = false;
        DString e;
        auto m = Lee("n.map", t, ok, e);
        ASSERT_TRUE(ok) << c.linea3 << ": " << e.c_str();
        EXPECT_STREQ(m->Nombre_Imagen().c_str(), c.imagen) << c.linea3;
    }
}

TEST_F(MapaFormatos, OziExplorerMagnificationSizeAndPolygons)
{
    struct Caso {
        const char* nombre;
        std::string msf;
        int ancho, alto;
    } casos[] = {
        {"MSF 0.005 counts as 1", "MSF,0.005", 1000, 800},
        {"MSF 0 counts as 1", "MSF,0", 1000, 800},
        {"MSF 2 halves the pixels", "MSF,2", 500, 400},
        {"no MSF line", "Reserved 3", 1000, 800},
    };
    for (const Caso& c : casos) {
        bool ok = false;
        DString e;
        std::vector<std::string> l = Tres_Geo();
        // The corners are given in unscaled pixels, and there is no IWH line, so the expected 1000
        // x 800 has to come from the coordinates in the point and polygon lines.
        l.push_back("MMPXY,1,0,0");
        l.push_back("MMPXY,2,1000,0");
        l.push_back("MMPXY,3,1000,800");
        l.push_back("MMPXY,4,0,800");
        auto m = Lee("m.map", Ozi(l, "WGS 84", c.msf), ok, e);
        ASSERT_TRUE(ok) << c.nombre << ": " << e.c_str();
        EXPECT_EQ(m->Ancho(), c.ancho) << c.nombre;
        EXPECT_EQ(m->Alto(), c.alto) << c.nombre;
        EXPECT_EQ(m->Poligono_Dado(), 1) << c.nombre;
        ASSERT_EQ(m->Poligono_Bitmap().Num(), 4) << c.nombre;
        // The polygon is scaled together with the size: with MSF 2, the corner given as 1000 comes
        // back as 500. Scaling one without the other would leave the polygon outside the image.
        EXPECT_EQ(m->Poligono_Bitmap()[2].x, c.ancho) << c.nombre;
    }
    // More than three MMPLL corners become the coordinate polygon.
    bool ok = false;
    DString e;
    std::vector<std::string> l = Tres_Geo();
    // Four corners are the fewest that pass the "more than three" rule. Each line gives longitude
    // before latitude, the reverse of the "Point" lines, so corner 1 is 11 E, 50 N.
    for (const char* s : {"MMPLL,1,10,50", "MMPLL,2,11,50", "MMPLL,3,11,49", "MMPLL,4,10,49"}) l.push_back(s);
    auto m = Lee("p.map", Ozi(l), ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    ASSERT_EQ(m->Poligono_Coords().puntos.Num(), 4);
    EXPECT_DOUBLE_EQ(m->Poligono_Coords().puntos[1].longitud, 11);
    // Lines after the first empty line are not read.
    std::vector<std::string> cortado = {kLineaLL, Geo(1, 0, 0, 50, 10), "", Geo(2, 1000, 0, 50, 11), Geo(3, 0, 800, 49, 10)};
    // The empty line follows the first point, so the other two are lost and one point is left,
    // short of the two that the error asks for. ok is still true from the read above, so the
    // reader itself has to clear it.
    Lee("c.map", Ozi(cortado), ok, e);
    EXPECT_FALSE(ok);
    EXPECT_STREQ(e.c_str(), "Error: Could not read 2 calibration points.");
}

TEST_F(MapaFormatos, OziExplorerUtmPointsAndTheMissingHemisphere)
{
    // A 16-field UTM line (no field 16) is a northern point, as is one that says "N".
    for (bool hemisferio : {true, false}) {
        bool ok = false;
        DString e;
        auto m = Lee("u.map",
                     Ozi({kLineaUTM, Utm(1, 0, 0, 32, 480000, 5100000, hemisferio), Utm(2, 1000, 0, 32, 490000, 5100000, hemisferio),
                          Utm(3, 0, 1000, 32, 480000, 5090000, hemisferio)}),
                     ok, e);
        ASSERT_TRUE(ok) << e.c_str();
        ASSERT_EQ(m->Puntos().Num(), 3);
        EXPECT_EQ(m->Puntos()[0].coordenadas.tipo, 0);
        EXPECT_FALSE(m->Puntos()[0].coordenadas.zona.Es_Sur()) << hemisferio;
        vector2D px;
        ASSERT_TRUE(m->Coords_a_Pixel(U("32T", 485000, 5095000), px));
        // The map spans 10,000 m over 1000 pixels, 10 m per pixel. The position lies 5000 m east
        // and 5000 m south of the first point, hence pixel (500, 500).
        EXPECT_NEAR(px.x, 500, 1e-4);
        EXPECT_NEAR(px.y, 500, 1e-4);
    }
    // Rejected lines: 18 fields, no easting, zone 0, empty pixels.
    struct Caso {
        const char* nombre;
        // The easting 0.1 is written as "0.100" and counts as none. The 15-field line stops after
        // the easting, and the 18-field one is a full line with one field added.
        std::string linea;
    } malas[] = {
        {"18 fields", Utm(3, 0, 1000, 32, 480000, 5090000) + ",X"},
        {"no easting", Utm(3, 0, 1000, 32, 0.1, 5090000)},
        {"zone 0", Utm(3, 0, 1000, 0, 480000, 5090000)},
        {"empty pixel", "Point03,xy,  ,1000,in, deg,    ,        ,N,    ,        ,E, grid,32,480000,5090000,N"},
        {"15 fields", "Point03,xy,0,1000,in, deg,    ,        ,N,    ,        ,E, grid,32,480000"},
    };
    for (const Caso& c : malas) {
        bool ok = false;
        DString e;
        // Two good points come before the line under test, enough to calibrate. A rejected line is
        // thus dropped by itself without failing the file, and the count of 2 shows it.
        auto m = Lee("r.map", Ozi({kLineaUTM, Utm(1, 0, 0, 32, 480000, 5100000), Utm(2, 1000, 0, 32, 490000, 5100000), c.linea}),
                     ok, e);
        ASSERT_TRUE(ok) << c.nombre << ": " << e.c_str();
        EXPECT_EQ(m->Puntos().Num(), 2) << c.nombre;
    }
}

TEST_F(MapaFormatos, OziExplorerBadFiles)
{
    struct Caso {
        const char* nombre;
        std::string texto;
        // The whole text is compared, including the datum's name where the error carries one.
        std::string error;
    } casos[] = {
        {"not OziExplorer", Ozi(Tres_Geo(), "WGS 84", "Reserved 3", "Some Map File"),
         "This .MAP seems not to be an OziExplorer map file"},
        {"one point", Ozi({kLineaLL, Geo(1, 0, 0, 50, 10)}), "Error: Could not read 2 calibration points."},
        {"unknown datum", Ozi(Tres_Geo(), "Nowhere 1900"), std::string(Texto_Idioma_GPS(kIdiDatumNoEncontrado)) + "Nowhere 1900"},
        {"empty file", "", "This .MAP seems not to be an OziExplorer map file"},
        {"only the first line", "OziExplorer Map Data File\r\n", std::string(Texto_Idioma_GPS(kIdiDatumNoEncontrado))},
    };
    for (const Caso& c : casos) {
        // Starts as true so that a false result can only come from the read.
        bool ok = true;
        DString e;
        Lee("b.map", c.texto, ok, e);
        EXPECT_FALSE(ok) << c.nombre;
        EXPECT_EQ(std::string(e.c_str()), c.error) << c.nombre;
    }
    TMapa m(nullptr);
    DString e;
    // This file was never written. The failed read must also leave the map without an image name.
    EXPECT_FALSE(m.Lee(Nombre("none.map"), e, nullptr));
    EXPECT_STREQ(e.c_str(), "Map file not found.");
    EXPECT_TRUE(m.Nombre_Imagen().IsEmpty());
    // Huge or odd numbers end in false or a map, never a crash.
    for (const std::string& raro :
         {std::string("MSF,1e300"), std::string("MSF,nan"), std::string("MSF,-5")}) {
        bool ok = false;
        Lee("x.map", Ozi(Tres_Geo(), "WGS 84", raro), ok, e);
    }
    std::vector<std::string> l = Tres_Geo();
    // 2147483648 is 2^31, one more than a 32-bit signed int holds.
    l.push_back("IWH,Map Image Width/Height,2147483648,2147483648");
    bool ok = false;
    auto grande = Lee("i.map", Ozi(l), ok, e);
    // Refusing the file would also do, so ok is not checked. What counts is that the width does
    // not grow beyond the 1000 pixels the points span.
    EXPECT_LE(grande->Ancho(), 1000);
}

TEST_F(MapaFormatos, OziExplorerManyPointsAndTheUtmFallback)
{
    // 10,000 points on one plate carrée read whole.
    std::vector<std::string> l = {kLineaLL};
    // A grid of 100 columns by 100 rows: 10 pixels per 0.01 degree across and 8 down, the same
    // scale as Tres_Geo. Point 199, for example, is pixel (990, 8) at 49.99 N, 10.99 E. The labels
    // repeat from 0 to 99, so they must not be used to tell points apart.
    for (int i = 0; i < 10000; ++i) l.push_back(Geo(i % 100, (i % 100) * 10, (i / 100) * 8, 50 - (i / 100) * 0.01, 10 + (i % 100) * 0.01));
    bool ok = false;
    DString e;
    auto m = Lee("n.map", Ozi(l), ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    EXPECT_EQ(m->Puntos().Num(), 10000);
    EXPECT_EQ(m->Proyeccion().Get_Tipo(), kProyLatLon);
    // A fifth point far off the plate carrée of the corners (about 40 % of the map's side): the map
    // is recalibrated in UTM.
    const std::vector<std::string> u = {kLineaLL, Geo(1, 0, 0, 50, 10), Geo(2, 1000, 0, 50, 11), Geo(3, 0, 800, 49, 10),
                                        Geo(4, 1000, 800, 49, 11), Geo(5, 500, 400, 49.5, 11.3)};
    // On the grid of the four corners, pixel (500, 400) is 10.5 E, 49.5 N, but the fifth line says
    // 11.3 E. The poor fit changes the projection instead of failing the read.
    auto r = Lee("f.map", Ozi(u), ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    EXPECT_EQ(r->Proyeccion().Get_Tipo(), kProyUTM) << r->Residuo();
}

// ---- The binary record ----

// The bytes a map's record takes.
std::string Registro(TMapa& m)
{
    TFicheroOLMdatos f(kFichEscribe | kFichBinario, 4096);
    DString e;
    EXPECT_TRUE(m.Graba_IMP_Binario(f, e)) << e.c_str();
    int32_t n = 0;
    // The closed file hands its buffer over to the caller, and the unique_ptr frees it once the
    // bytes are copied.
    std::unique_ptr<char[]> d(f.Cierra_Retornando_Ptr(n));
    // Built with an explicit length because the record is binary and contains zero bytes, where a
    // plain C string would end.
    return std::string(d.get(), size_t(n));
}

// Reads a record from bytes.
bool Lee_Registro(TMapa& m, const std::string& bytes, DString& e)
{
    // The reader works on the caller's bytes and does not outlive this call, so passing a
    // temporary such as a substr is fine.
    TFicheroOLMdatos f(kFichLee | kFichBinario, bytes.data(), int32_t(bytes.size()));
    return m.Lee_IMP_Binario(f, e);
}

// Replaces the int at a byte offset.
std::string Con_Entero(std::string bytes, size_t at, int32_t v)
{
    // Copied bytewise since offsets after a text of variable length need not be aligned. The
    // string is taken by value, so the original record stays intact for the next case. The offset
    // plus 4 must lie within the record.
    std::memcpy(&bytes[at], &v, 4);
    return bytes;
}

TEST_F(MapaFormatos, BinaryRecordRoundTripsWithSubmaps)
{
    bool ok = false;
    DString e;
    auto geo = Lee("g.map", Ozi(Tres_Geo()), ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    auto utm = Lee("u.map",
                   Ozi({kLineaUTM, Utm(1, 0, 0, 32, 480000, 5100000), Utm(2, 1000, 0, 32, 490000, 5100000),
                        Utm(3, 0, 1000, 32, 480000, 5090000)}),
                   ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    const std::string bytes_geo = Registro(*geo);
    TMapa leido(nullptr);
    ASSERT_TRUE(Lee_Registro(leido, bytes_geo, e)) << e.c_str();
    EXPECT_EQ(leido.Ancho(), geo->Ancho());
    EXPECT_EQ(leido.Puntos().Num(), 3);
    // Writing the map that was read gives the same bytes again, so no field of a geographic record
    // is lost or altered on the way.
    EXPECT_EQ(Registro(leido), bytes_geo);

    // A record of two submaps, the second with one of its own.
    TMapa arbol(nullptr);
    // Builds the tree by reading records into maps already in place: the root is geographic, its
    // first submap UTM, its second geographic with a geographic submap of its own.
    ASSERT_TRUE(Lee_Registro(arbol, bytes_geo, e));
    arbol.Crea_SubMapas().mapas.Inserta_En(new TMapa(nullptr));
    ASSERT_TRUE(Lee_Registro(arbol.SubMapas()->mapas[0], Registro(*utm), e));
    arbol.Crea_SubMapas().mapas.Inserta_En(new TMapa(nullptr));
    ASSERT_TRUE(Lee_Registro(arbol.SubMapas()->mapas[1], bytes_geo, e));
    arbol.SubMapas()->mapas[1].Crea_SubMapas().mapas.Inserta_En(new TMapa(nullptr));
    ASSERT_TRUE(Lee_Registro(arbol.SubMapas()->mapas[1].SubMapas()->mapas[0], bytes_geo, e));
    const std::string todo = Registro(arbol);
    TMapa vuelta(nullptr);
    ASSERT_TRUE(Lee_Registro(vuelta, todo, e)) << e.c_str();
    ASSERT_NE(vuelta.SubMapas(), nullptr);
    ASSERT_EQ(vuelta.SubMapas()->mapas.Num(), 2);
    EXPECT_EQ(vuelta.SubMapas()->mapas[0].Puntos()[0].coordenadas.tipo, 0);
    // The OziExplorer lines gave zone 32 without a band letter. A northing of 5100000 is about 46
    // N, within band T (40 to 48 N), and the record has to keep that letter.
    EXPECT_EQ(vuelta.SubMapas()->mapas[0].Puntos()[0].coordenadas.zona.banda, 'T');
    // Polygon points written in UTM come back through positions: the same size, not the same bits.
    EXPECT_EQ(Registro(vuelta).size(), todo.size());
    vector2D a, b;
    // The same position goes through the UTM map before and after the round trip, so the
    // calibration itself is compared and not just the stored fields.
    ASSERT_TRUE(utm->Coords_a_Pixel(U("32T", 485000, 5095000), a));
    ASSERT_TRUE(vuelta.SubMapas()->mapas[0].Coords_a_Pixel(U("32T", 485000, 5095000), b));
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);

    // Cut at every byte: false, nothing read beyond the bytes.
    for (size_t n = 0; n < todo.size(); ++n) {
        // A new map for each cut, so nothing read in an earlier round can hide a failure. The loop
        // stops one byte short of the full record, the only length that reads.
        TMapa m(nullptr);
        EXPECT_FALSE(Lee_Registro(m, todo.substr(0, n), e)) << n;
    }
}

TEST_F(MapaFormatos, BinaryRecordRefusals)
{
    bool ok = false;
    DString e;
    auto geo = Lee("g.map", Ozi(Tres_Geo()), ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    const std::string r = Registro(*geo);
    // Field offsets of this record: version 0, then width, height, datum ("WGS 84"), ...
    const size_t puntos = r.size() - 3 * 32 - 4;
    // The submap count comes right before the point count because this map has no submaps; any
    // would be stored between the two.
    const size_t submapas = puntos - 4;
    // Despite its name, this is where the projection text starts: 12 bytes for version, width and
    // height, then the datum as a 2-byte length, 6 characters and a closing zero, 21 in all.
    const size_t poligono = 4 + 4 + 4 + (2 + 6 + 1);
    struct Caso {
        const char* nombre;
        std::string bytes;
        const char* error;
    } casos[] = {
        {"version 8", Con_Entero(r, 0, 8), ""},
        {"version 10", Con_Entero(r, 0, 10), "Version Error"},
        {"points -1", Con_Entero(r, puntos, -1), ""},
        {"points 1001", Con_Entero(r, puntos, 1001), ""},
        {"points 2^31 - 1", Con_Entero(r, puntos, 2147483647), ""},
        {"submaps -1", Con_Entero(r, submapas, -1), ""},
        {"submaps 2^31 - 1", Con_Entero(r, submapas, 2147483647), ""},
    };
    // Only the counts change and no data is added, so the larger ones also promise more than the
    // record holds. A negative count has to fail too, and not pass for an empty list.
    for (const Caso& c : casos) {
        TMapa m(nullptr);
        DString err;
        EXPECT_FALSE(Lee_Registro(m, c.bytes, err)) << c.nombre;
        EXPECT_STREQ(err.c_str(), c.error) << c.nombre;
    }
    // The polygon marker follows the projection text and the kind.
    DString tp;
    geo->Proyeccion().Graba_Parametros(tp);
    // Skips the projection text with its 2-byte length and closing zero, then 5 more bytes. The
    // text's length depends on the projection, so it is measured from the map's own parameters.
    const size_t marca = poligono + 2 + std::strlen(tp.c_str()) + 1 + 4 + 1;
    TMapa m(nullptr);
    DString err;
    EXPECT_FALSE(Lee_Registro(m, Con_Entero(r, marca, 2), err));
    EXPECT_STREQ(err.c_str(), "Error in Lee_IMP_Binario zona_util");
    // Nesting past eight levels fails the record; eight levels read.
    auto anida = [&](int levels) {
        std::string hoja = Con_Entero(r, submapas, 0);
        std::string prefijo = r.substr(0, submapas);
        // Starts after the 4 bytes of the submap count and holds the point count and the points,
        // which follow the submaps in each enclosing record.
        std::string sufijo = r.substr(submapas + 4);
        std::string t = hoja;
        // Each turn wraps the record so far as the single submap of a new parent, so anida(8) is a
        // root with eight levels below it. The explicit length 4 keeps the three zero bytes of the
        // count.
        for (int i = 0; i < levels; ++i) t = prefijo + std::string("\x01\x00\x00\x00", 4) + t + sufijo;
        return t;
    };
    TMapa ocho(nullptr);
    EXPECT_TRUE(Lee_Registro(ocho, anida(8), err)) << err.c_str();
    TMapa nueve(nullptr);
    EXPECT_FALSE(Lee_Registro(nueve, anida(9), err));
    // An unknown datum.
    std::string sin_datum = r;
    // The datum's characters start at 14, after 12 bytes of ints and the 2-byte length. The new
    // name also has six letters, so the stored length and all later offsets stay valid.
    sin_datum.replace(14, 6, "Nowher");
    TMapa d(nullptr);
    EXPECT_FALSE(Lee_Registro(d, sin_datum, err));
    EXPECT_EQ(std::string(err.c_str()), std::string(Texto_Idioma_GPS(kIdiDatumNoEncontrado)) + "Nowher");
}

// ---- Extensions, the container and the tiled raster ----

// A reader of the tiled raster whose extra data is a given text.
class VisorFalso : public TVisorGrandesBitmaps {
public:
    explicit VisorFalso(std::string extra) : extra(std::move(extra)) {}
    // Counted in a static because the reader is created and closed inside TMapa::Lee, where the
    // test has no pointer to it. The count outlives a test, so it is set to 0 before use.
    void Cierra() override { ++cerrado; }
    // Accepts any path, which lets the raster file on disk be a single byte.
    bool Abre(const char*, DString&, int, const char*) override { return true; }
    int Bits_Per_Pixel() override { return 24; }
    bool Lee_Datos_Extra(DString& datos, DString&) override
    {
        datos = extra.c_str();
        return true;
    }
    std::string extra;
    static inline int cerrado = 0;
};

class ProveedorFalso : public TProveedorRasters {
public:
    // Each call makes a new reader with a copy of the current text, so a test can change extra
    // between two reads.
    TVisorGrandesBitmaps* Nuevo_Visor_Velantis() override { return new VisorFalso(extra); }
    void Celdas_Visor_Velantis(TVisorGrandesBitmaps*, int&, int&) override {}
    void Limpia_Flag_Velantis(TVisorGrandesBitmaps*) override {}
    // Hands back the same reader, with no cache put around it.
    TVisorGrandesBitmaps* Nuevo_Visor_Cache(TVisorGrandesBitmaps* f, const TParamsCacheRaster&) override { return f; }
    TVisorGrandesBitmaps* Nuevo_Visor_PlugIn() override { return nullptr; }
    bool Cache_PlugIn(TVisorGrandesBitmaps*, TParamsCacheRaster&) override { return false; }
    bool Hay_PlugIn(const char*) override { return false; }
    std::string extra;
};

std::string Imp_Geo(const char* datum)
{
    // The same three corners as Tres_Geo, on a 1000 x 800 map, but each position is written
    // longitude first. Only the datum varies, so a failed read can be put down to it.
    return "Velantis MAP File\r\n<Header>\r\nVersion=2\r\nProjection=" + MapaFixture::Texto_Proyeccion(kProyLatLon) +
           "\r\nCoordinates=1\r\nDatum=" + datum +
           "\r\n</Header>\r\n<Map>\r\nBitmap=m.bmp\r\nBitmapWidth=1000\r\nBitmapHeight=800\r\n</Map>\r\n<Calibration>\r\nP0=0,0,A,10,50\r\n"
           "P1=1000,0,A,11,50\r\nP2=0,800,A,10,49\r\n</Calibration>\r\n";
}

TEST_F(MapaFormatos, ExtensionsChooseTheReader)
{
    const std::string desconocido = Texto_Idioma_GPS(kIdiFormatoMapaDesconocido);
    struct Caso {
        const char* fichero;
        // The refused vector formats name the bare file, as written and with its case kept, while
        // an unknown format gives the full path on a second line. The raster "t.rmap" is among the
        // unknown ones here, where the test installs no raster provider.
        std::string error;
    } casos[] = {
        {"v.gml", "Format not supported: v.gml"},   {"v.mpv", "Format not supported: v.mpv"},
        {"v.txt", "Format not supported: v.txt"},   {"v.dbx", "Format not supported: v.dbx"},
        {"v.mpvf", "Format not supported: v.mpvf"}, {"v.VMAP", "Format not supported: v.VMAP"},
        {"x.abc", desconocido + "\r\n\\Prueba\\x.abc"}, {"t.rmap", desconocido + "\r\n\\Prueba\\t.rmap"},
    };
    for (const Caso& c : casos) {
        // The file has to exist, or the read would end in "Map file not found." before its
        // extension mattered.
        Escribe(c.fichero, "x");
        TMapa m(nullptr);
        DString e;
        EXPECT_FALSE(m.Lee(Nombre(c.fichero), e, nullptr)) << c.fichero;
        EXPECT_EQ(std::string(e.c_str()), c.error) << c.fichero;
    }
}

TEST_F(MapaFormatos, TiledRasterCalibrationComesFromItsReader)
{
    ProveedorFalso proveedor;
    // The provider lives on this test's stack, so the previous one must be put back before
    // returning. The checks in between are all EXPECT, which do not leave the function, so the
    // restoring call is reached even when one fails.
    TProveedorRasters* antes = Instala_Proveedor_Rasters(&proveedor);
    Escribe("t.rmap", "x");
    proveedor.extra = Imp_Geo("WGS 84");
    VisorFalso::cerrado = 0;
    TMapa m(nullptr);
    DString e;
    EXPECT_TRUE(m.Lee(Nombre("t.rmap"), e, nullptr)) << e.c_str();
    EXPECT_STREQ(m.Get_Nombre().c_str(), "\\Prueba\\t.rmap");
    // The embedded text names m.bmp as its image, but the raster file itself takes that place.
    EXPECT_STREQ(m.Nombre_Imagen().c_str(), "\\Prueba\\t.rmap");
    // The reader that supplied the calibration is closed exactly once.
    EXPECT_EQ(VisorFalso::cerrado, 1);
    // An embedded calibration naming an unknown datum does not open.
    proveedor.extra = Imp_Geo("Nowhere");
    TMapa n(nullptr);
    EXPECT_FALSE(n.Lee(Nombre("t.rmap"), e, nullptr));
    Instala_Proveedor_Rasters(antes);
}

// Writes a packed container of members.
void Contenedor(const std::string& host, const std::vector<std::pair<std::string, std::string>>& members)
{
    std::string f = "Velantis File Packet file";
    f.push_back('\0');
    auto i32 = [](std::string& s, int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto i64 = [](std::string& s, int64_t v) { s.append(reinterpret_cast<const char*>(&v), 8); };
    i32(f, 1);
    // The signature takes 25 characters and a zero, then comes an int, so the index offset sits at
    // byte 30 and the first member at 38. The offset is written as 0 here and filled in once the
    // members are in place.
    const size_t pos_indice = f.size();
    i64(f, 0);
    std::vector<int64_t> offsets;
    for (const auto& m : members) {
        // The offset points at the member's own header (8-byte size, 4-byte name length, name) and
        // not at its data. For "mainfile.imp" at 38, the data starts at 38 + 8 + 4 + 12 = 62.
        offsets.push_back(int64_t(f.size()));
        i64(f, int64_t(m.second.size()));
        i32(f, int32_t(m.first.size()));
        f += m.first + m.second;
    }
    const int64_t indice = int64_t(f.size());
    std::memcpy(&f[pos_indice], &indice, 8);
    i32(f, int32_t(0x5234AABB));
    i32(f, int32_t(members.size()));
    for (size_t k = 0; k < members.size(); ++k) {
        const uint16_t n = uint16_t(members[k].first.size());
        // Names in the index have a 2-byte length that leaves out the closing zero, unlike the
        // 4-byte length without a zero in the member headers.
        f.append(reinterpret_cast<const char*>(&n), 2);
        f += members[k].first;
        f.push_back('\0');
        i64(f, offsets[k]);
        i64(f, int64_t(members[k].second.size()));
    }
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test reads it. Binary mode keeps the bytes free of line-end conversion.
    std::ofstream(host, std::ios::binary) << f;
}

TEST_F(MapaFormatos, PackedContainerReadsItsMainFile)
{
    // The archive hook the engine installs at start-up.
    const bool propio = Archivo_Multiple_Global == nullptr;
    if (propio) TArchivoMultipleReadR::Crea_Global();
    Contenedor(Host("p.hmap"), {{"mainfile.imp", Imp_Geo("WGS 84")}});
    TMapa m(nullptr);
    DString e;
    ASSERT_TRUE(m.Lee(Nombre("p.hmap"), e, nullptr)) << e.c_str();
    // The container acts as a folder in the map's name, with the member's name after it.
    EXPECT_STREQ(m.Get_Nombre().c_str(), "\\Prueba\\p.hmap\\mainfile.imp");
    EXPECT_EQ(m.Ancho(), 1000);
    // The member is a valid map under another name, so the refusal shows that the main file is
    // chosen by name and not by being the only one.
    Contenedor(Host("q.hmap"), {{"other.imp", Imp_Geo("WGS 84")}});
    TMapa n(nullptr);
    EXPECT_FALSE(n.Lee(Nombre("q.hmap"), e, nullptr));
    if (propio) TArchivoMultipleReadR::Destruye_Global();
}

}  // namespace
