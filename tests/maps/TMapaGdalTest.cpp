// The calibration against GDAL: maps read from IMP files this test writes convert pixels and
// positions as gdaltransform does with the same control points (first order), and IMP files made
// from the geotransforms of the elevation models of the shared test data convert their corners
// as gdalinfo reports them. GDAL runs with GDAL_PAM_ENABLED=NO on copies in the private folder,
// so that nothing is written beside the shared files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MapaFixture.h"
#include "support/DatosPrueba.h"
#include "support/RunTool.h"

namespace {

using MapaGdal = MapaFixture;

// A control point: pixel and position (longitude, latitude or easting, northing).
struct Gcp {
    double px, py, x, y;
};

// The numbers of one output line of a tool.
std::vector<double> Numeros(const std::string& line)
{
    std::istringstream in(line);
    std::vector<double> v;
    for (double d; in >> d;) v.push_back(d);
    return v;
}

// gdaltransform of the points (forward: pixels to positions; inverse: positions to pixels).
std::vector<vector2D> Gdaltransform(const std::vector<Gcp>& gcps, bool inverse, const std::vector<vector2D>& in)
{
    std::string command = "GDAL_PAM_ENABLED=NO gdaltransform -order 1 -output_xy";
    char buf[200];
    for (const Gcp& g : gcps) {
        std::snprintf(buf, sizeof buf, " -gcp %.12f %.12f %.12f %.12f", g.px, g.py, g.x, g.y);
        command += buf;
    }
    if (inverse) command += " -i";
    std::string input;
    for (const vector2D& v : in) {
        std::snprintf(buf, sizeof buf, "%.12f %.12f\n", v.x, v.y);
        input += buf;
    }
    std::vector<vector2D> out;
    for (const std::string& l : RunTool(command, input)) {
        const std::vector<double> n = Numeros(l);
        if (n.size() >= 2) out.emplace_back(n[0], n[1]);
    }
    EXPECT_EQ(out.size(), in.size()) << command;
    return out;
}

// The IMP text of a map of the projection over the control points.
std::string Imp(const std::string& projection, int coordinates, const char* zone, const std::vector<Gcp>& gcps,
                int width, int height, const std::string& extra = "")
{
    std::string t = "Velantis MAP File\r\n<Header>\r\nProjection=" + projection + "\r\nCoordinates=" +
                    std::to_string(coordinates) + "\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=m.tif\r\nBitmapWidth=" +
                    std::to_string(width) + "\r\nBitmapHeight=" + std::to_string(height) + "\r\n</Map>\r\n<Calibration>\r\n";
    char buf[200];
    for (size_t i = 0; i < gcps.size(); ++i) {
        std::snprintf(buf, sizeof buf, "P%zu=%.10f,%.10f,%s,%.10f,%.10f\r\n", i, gcps[i].px, gcps[i].py, zone, gcps[i].x,
                      gcps[i].y);
        t += buf;
    }
    return t + extra + "</Calibration>\r\n";
}

// The position of a GDAL coordinate pair of the map's kind.
TPuntoCoord Posicion(bool utm, const char* zone, const vector2D& v)
{
    return utm ? MapaFixture::U(zone, v.x, v.y) : MapaFixture::P(v.x, v.y);
}

struct Conjunto {
    const char* nombre;
    bool utm;
    const char* zona;
    std::vector<Gcp> gcps;
    bool exacto;          // the points lie on one affine map
    vector2D offset;      // the map's Offset, given to GDAL in the positions
};

TEST_F(MapaGdal, AgreesWithGdaltransform)
{
    if (!ToolExists("gdaltransform")) FAIL() << "gdaltransform not found: install the Debian package gdal-bin";
    // An affine layout of positions over pixels, and noise of up to 2 px on some sets.
    auto geo = [](double px, double py, double nx, double ny) {
        return Gcp{px + nx, py + ny, 2.1 + px * 0.00091 + py * 0.00003, 41.9 - px * 0.00002 - py * 0.00088};
    };
    auto utm = [](double e0, double n0, double px, double py, double nx, double ny) {
        return Gcp{px + nx, py + ny, e0 + px * 9.8 + py * 0.4, n0 - px * 0.3 - py * 10.1};
    };
    const std::vector<Conjunto> conjuntos = {
        {"3 geographic", false, "A", {geo(10, 20, 0, 0), geo(950, 35, 0, 0), geo(40, 700, 0, 0)}, true, {0, 0}},
        {"6 geographic, noisy", false, "A",
         {geo(10, 20, 1.5, -0.5), geo(950, 35, -2, 1), geo(40, 700, 0.5, 2), geo(900, 760, -1, -1.5), geo(500, 400, 2, 0),
          geo(300, 650, 0, -2)},
         false, {0, 0}},
        {"4 UTM 32N", true, "32T",
         {utm(480000, 5100000, 0, 0, 0, 0), utm(480000, 5100000, 1000, 0, 0, 0), utm(480000, 5100000, 1000, 900, 0, 0),
          utm(480000, 5100000, 0, 900, 0, 0)},
         true, {0, 0}},
        {"5 UTM 25S", true, "25M",
         {utm(288000, 9120000, 0, 0, 0.5, 0), utm(288000, 9120000, 1000, 0, 0, 0.8), utm(288000, 9120000, 1000, 900, 0, 0),
          utm(288000, 9120000, 0, 900, -0.3, 0.3), utm(288000, 9120000, 500, 450, 0.7, 0)},
         false, {0, 0}},
        {"offset", false, "A", {geo(10, 20, 0, 0), geo(950, 35, 0, 0), geo(40, 700, 0, 0)}, true, {0.01, -0.02}},
    };
    for (const Conjunto& c : conjuntos) {
        SCOPED_TRACE(c.nombre);
        std::string extra;
        if (c.offset.x != 0 || c.offset.y != 0) {
            char buf[100];
            std::snprintf(buf, sizeof buf, "Offset=%.8f,%.8f\r\n", c.offset.x, c.offset.y);
            extra = buf;
        }
        const std::string proy = c.utm ? Texto_Proyeccion(kProyUTM, c.zona) : Texto_Proyeccion(kProyLatLon);
        bool ok = false;
        DString e;
        auto m = Lee("g.imp", Imp(proy, c.utm ? 0 : 1, c.zona, c.gcps, 1000, 900, extra), ok, e);
        ASSERT_TRUE(ok) << e.c_str();
        // GDAL is given the positions the map shows its pixels at: shifted by the offset.
        std::vector<Gcp> g = c.gcps;
        for (Gcp& p : g) {
            p.x += c.offset.x;
            p.y += c.offset.y;
        }
        std::vector<vector2D> posiciones, pixeles;
        for (const Gcp& p : g) {
            posiciones.emplace_back(p.x, p.y);
            pixeles.emplace_back(p.px, p.py);
        }
        posiciones.emplace_back((g[0].x + g[1].x + g[2].x) / 3, (g[0].y + g[1].y + g[2].y) / 3);
        pixeles.emplace_back(500, 450);
        // Ours in GDAL's coordinates: degrees, or the easting and northing of the projection
        // (UTM positions held in degrees come back through the projection within about 0.2 mm,
        // so the UTM pixels are taken from the fitted matrix on the projected values as well).
        auto a_pixel = [&](const vector2D& pos, vector2D& pixel) {
            if (!m->Coords_a_Pixel(Posicion(c.utm, c.zona, pos), pixel)) return false;
            if (!c.utm) return true;
            EXPECT_NEAR(pixel.x, (m->Matriz_Coords_a_Pixel() * pos).x, 1e-4);
            EXPECT_NEAR(pixel.y, -(m->Matriz_Coords_a_Pixel() * pos).y, 1e-4);
            const vector2D u = m->Matriz_Coords_a_Pixel() * pos;
            pixel = vector2D(u.x, -u.y);
            return true;
        };
        auto a_posicion = [&](const vector2D& pixel, vector2D& pos) {
            if (c.utm) {
                TPuntoProy q;
                if (!m->Pixel_a_Coords(pixel, q)) return false;
                EXPECT_EQ(q.tipo, 0);
                pos = vector2D(q.x, q.y);
                return true;
            }
            TPuntoCoord q;
            if (!m->Pixel_a_Coords(pixel, q)) return false;
            pos = vector2D(q.longitud, q.latitud);
            return true;
        };
        // Positions to pixels: both are the least-squares fit of pixels on positions.
        const std::vector<vector2D> inv = Gdaltransform(g, true, posiciones);
        for (size_t i = 0; i < inv.size(); ++i) {
            vector2D v;
            ASSERT_TRUE(a_pixel(posiciones[i], v));
            EXPECT_NEAR(v.x, inv[i].x, 1e-6) << i;
            EXPECT_NEAR(v.y, inv[i].y, 1e-6) << i;
        }
        // Pixels to positions: ours inverts that fit, GDAL fits positions on pixels on its own;
        // they agree on an exact set, and otherwise differ at most by the sum of the two fits'
        // residuals at the points (the difference of two affine maps is largest at a corner of
        // the points' hull, and the points include those corners).
        const std::vector<vector2D> fwd = Gdaltransform(g, false, pixeles);
        const double exacto = c.utm ? 1e-4 : 1e-9;
        double cota = 0;
        if (!c.exacto) {
            for (size_t i = 0; i < g.size(); ++i) {
                vector2D nuestro;
                ASSERT_TRUE(a_posicion(pixeles[i], nuestro));
                cota = std::max(cota, (nuestro - posiciones[i]).Length() + (fwd[i] - posiciones[i]).Length());
            }
            EXPECT_GT(cota, 0.0);
        }
        for (size_t i = 0; i < fwd.size(); ++i) {
            vector2D nuestro;
            ASSERT_TRUE(a_posicion(pixeles[i], nuestro));
            EXPECT_LE((nuestro - fwd[i]).Length(), cota + exacto) << i;
        }
    }
}

// What gdalinfo -json says of a file: size, geotransform, corners and the WGS 84 outline.
struct Info {
    int w = 0, h = 0;
    double gt[6] = {0, 0, 0, 0, 0, 0};
    std::vector<vector2D> esquinas;  // upper left, lower left, lower right, upper right, centre
    std::vector<vector2D> wgs84;     // upper left, lower left, lower right, upper right
};

Info Gdalinfo(const std::string& file)
{
    const std::string py =
        "import json,sys; d=json.load(sys.stdin); c=d['cornerCoordinates']; "
        "print(*d['size'], *d['geoTransform']); "
        "[print(*c[k]) for k in ('upperLeft','lowerLeft','lowerRight','upperRight','center')]; "
        "[print(*p) for p in d['wgs84Extent']['coordinates'][0][:4]]";
    const std::string out = RunCommand("GDAL_PAM_ENABLED=NO gdalinfo -json '" + file + "' | python3 -c \"" + py + "\"");
    std::istringstream in(out);
    Info i;
    std::string l;
    std::getline(in, l);
    const std::vector<double> n = Numeros(l);
    EXPECT_EQ(n.size(), 8u) << out;
    if (n.size() < 8) return i;
    i.w = int(n[0]);
    i.h = int(n[1]);
    for (int k = 0; k < 6; ++k) i.gt[k] = n[size_t(2 + k)];
    for (int k = 0; k < 9 && std::getline(in, l); ++k) {
        const std::vector<double> v = Numeros(l);
        if (v.size() < 2) continue;
        (k < 5 ? i.esquinas : i.wgs84).emplace_back(v[0], v[1]);
    }
    return i;
}

TEST_F(MapaGdal, ElevationModelsCornersAsGdalinfo)
{
    SALTA_SIN_DATOS_PRUEBA("dem");
    if (!ToolExists("gdalinfo")) FAIL() << "gdalinfo not found: install the Debian package gdal-bin";
    struct Fichero {
        const char* nombre;
        bool utm;
        double tolerancia;  // degrees, or metres in UTM
    } ficheros[] = {
        {"luxembourg_elev.tif", false, 1e-7},
        {"sanfrancisco_elevation1.tif", false, 1e-7},
        {"sanfrancisco_elevation2.tif", false, 1e-7},
        {"olinda_dem_utm25s.tif", true, 1e-3},
    };
    for (const Fichero& f : ficheros) {
        SCOPED_TRACE(f.nombre);
        std::filesystem::copy_file(std::string(ORVEX_TESTDATA_DIR "/dem/") + f.nombre, Host(f.nombre));
        const Info info = Gdalinfo(Host(f.nombre));
        ASSERT_EQ(info.esquinas.size(), 5u);
        const double* gt = info.gt;
        auto geo = [gt](double px, double py) { return vector2D(gt[0] + px * gt[1] + py * gt[2], gt[3] + px * gt[4] + py * gt[5]); };
        const double w = info.w, h = info.h;
        std::vector<Gcp> gcps;
        for (const vector2D& p : {vector2D(0, 0), vector2D(w, 0), vector2D(w, h), vector2D(0, h)}) {
            const vector2D g = geo(p.x, p.y);
            gcps.push_back({p.x, p.y, g.x, g.y});
        }
        const char* zona = f.utm ? "25M" : "A";
        bool ok = false;
        DString e;
        const std::string proy = f.utm ? Texto_Proyeccion(kProyUTM, zona) : Texto_Proyeccion(kProyLatLon);
        auto m = Lee("dem.imp", Imp(proy, f.utm ? 0 : 1, zona, gcps, info.w, info.h), ok, e);
        ASSERT_TRUE(ok) << e.c_str();
        const vector2D pixeles[5] = {{0, 0}, {0, h}, {w, h}, {w, 0}, {w / 2, h / 2}};
        for (int k = 0; k < 5; ++k) {
            if (f.utm) {
                TPuntoProy q;
                ASSERT_TRUE(m->Pixel_a_Coords(pixeles[k], q));
                EXPECT_LE((vector2D(q.x, q.y) - info.esquinas[size_t(k)]).Length(), f.tolerancia) << k;
                TPuntoCoord nuestro;
                ASSERT_TRUE(m->Pixel_a_Coords(pixeles[k], nuestro));
                if (k < 4) {
                    // Degrees to gdalinfo's 0.01 arc-second.
                    EXPECT_NEAR(nuestro.longitud, info.wgs84[size_t(k)].x, 0.01 / 3600) << k;
                    EXPECT_NEAR(nuestro.latitud, info.wgs84[size_t(k)].y, 0.01 / 3600) << k;
                }
            } else {
                TPuntoCoord nuestro;
                ASSERT_TRUE(m->Pixel_a_Coords(pixeles[k], nuestro));
                EXPECT_NEAR(nuestro.longitud, info.esquinas[size_t(k)].x, f.tolerancia) << k;
                EXPECT_NEAR(nuestro.latitud, info.esquinas[size_t(k)].y, f.tolerancia) << k;
            }
        }
        // Covered at the centre, not half a pixel outside any side.
        auto pos = [&](double px, double py) {
            const vector2D g = geo(px, py);
            return f.utm ? U(zona, g.x, g.y) : P(g.x, g.y);
        };
        EXPECT_TRUE(m->Contains(pos(w / 2, h / 2)));
        for (const vector2D& fuera : {vector2D(-0.5, h / 2), vector2D(w + 0.5, h / 2), vector2D(w / 2, -0.5), vector2D(w / 2, h + 0.5)})
            EXPECT_FALSE(m->Contains(pos(fuera.x, fuera.y))) << fuera.x << " " << fuera.y;
        for (const vector2D& dentro : {vector2D(0.5, h / 2), vector2D(w - 0.5, h / 2), vector2D(w / 2, 0.5), vector2D(w / 2, h - 0.5)})
            EXPECT_TRUE(m->Contains(pos(dentro.x, dentro.y))) << dentro.x << " " << dentro.y;

        if (std::string(f.nombre) != "luxembourg_elev.tif") continue;
        // Luxembourg straddles 6 E: its automatic-zone calibration tries zones 31 to 33 and
        // keeps the one of the smallest residual.
        auto automatico = Lee("auto.imp", Imp(Texto_Proyeccion(kProyDefault), 1, "A", gcps, info.w, info.h), ok, e);
        ASSERT_TRUE(ok) << e.c_str();
        int mejor = 0;
        double minimo = 1e300;
        for (int zona_utm : {32, 31, 33}) {
            const std::string texto = Imp(Texto_Proyeccion(kProyUTM, (std::to_string(zona_utm) + "U").c_str()), 1, "A",
                                          gcps, info.w, info.h);
            auto fijo = Lee("z.imp", texto, ok, e);
            ASSERT_TRUE(ok) << e.c_str();
            EXPECT_GT(fijo->Residuo(), 1e-6) << zona_utm;
            if (fijo->Residuo() < minimo) {
                minimo = fijo->Residuo();
                mejor = zona_utm;
            }
        }
        TZonaUTM z;
        automatico->Proyeccion().Get_Zona(z);
        EXPECT_EQ(z.huso, mejor);
        EXPECT_NEAR(automatico->Residuo(), minimo, minimo * 1e-9);
    }
}

}  // namespace
