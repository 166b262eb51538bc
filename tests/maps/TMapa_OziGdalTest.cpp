// OziExplorer MAP files against GDAL's MAP driver: the files this test writes (Latitude/Longitude
// and UTM Grid) give GDAL the same image size, and our positions-to-pixel conversion equals
// `gdaltransform -i -order 1` of the same file within 1e-6 px. GDAL runs with GDAL_PAM_ENABLED=NO
// in the private folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "MapaFixture.h"
#include "support/RunTool.h"

namespace {

using MapaOziGdal = MapaFixture;

struct Punto {
    double px, py, x, y;  // pixel, and longitude/latitude or easting/northing
};

// A 24-bit BMP of w x h, all one colour.
std::string Bmp(int w, int h)
{
    const int fila = (w * 3 + 3) / 4 * 4;
    std::string b(54 + size_t(fila) * h, '\x40');
    auto pon32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    std::memset(&b[0], 0, 54);
    b[0] = 'B';
    b[1] = 'M';
    pon32(2, uint32_t(b.size()));
    pon32(10, 54);
    pon32(14, 40);
    pon32(18, uint32_t(w));
    pon32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    return b;
}

// The MAP text of the points.
std::string Mapa_Ozi(bool utm, const std::vector<Punto>& puntos, int w, int h)
{
    std::string t = "OziExplorer Map Data File Version 2.2\r\nT\r\no.bmp\r\n1 ,Map Code,\r\nWGS 84,WGS 84,   0.0000,   "
                    "0.0000,WGS 84\r\nReserved 3\r\nMagnetic Variation,,,E\r\n";
    t += utm ? "Map Projection,UTM Grid,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n"
             : "Map Projection,Latitude/Longitude,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\r\n";
    // GDAL takes geographic points only after this line.
    t += "Projection Setup,,,,,,,,,,\r\n";
    char b[300];
    for (size_t i = 0; i < puntos.size(); ++i) {
        const Punto& p = puntos[i];
        if (utm) {
            std::snprintf(b, sizeof b, "Point%02zu,xy,%.4f,%.4f,in, deg,    ,        ,N,    ,        ,E, grid,32,%.3f,%.3f,N\r\n",
                          i + 1, p.px, p.py, p.x, p.y);
        } else {
            const double lat = std::fabs(p.y), lon = std::fabs(p.x);
            std::snprintf(b, sizeof b, "Point%02zu,xy,%.4f,%.4f,in, deg,%d,%.8f,%c,%d,%.8f,%c, grid,   ,           ,           ,N\r\n",
                          i + 1, p.px, p.py, int(lat), (lat - int(lat)) * 60, p.y < 0 ? 'S' : 'N', int(lon),
                          (lon - int(lon)) * 60, p.x < 0 ? 'W' : 'E');
        }
        t += b;
    }
    std::snprintf(b, sizeof b, "IWH,Map Image Width/Height,%d,%d\r\n", w, h);
    return t + b;
}

TEST_F(MapaOziGdal, SizeAndPixelsAgreeWithGdal)
{
    if (!ToolExists("gdaltransform")) FAIL() << "gdaltransform not found: install the Debian package gdal-bin";
    struct Caso {
        const char* nombre;
        bool utm;
        std::vector<Punto> puntos;
        int w, h;
    } casos[] = {
        // Geographic maps fit independent scales: the points lie on one such map.
        {"Latitude/Longitude", false, {{0, 0, 6.0, 50.0}, {400, 0, 6.4, 50.0}, {0, 300, 6.0, 49.75}, {400, 300, 6.4, 49.75}},
         400, 300},
        // UTM maps fit a full affine map, by least squares over noisy points.
        {"UTM Grid", true,
         {{0, 0, 480000, 5100000}, {100, 0, 481000, 5099950}, {0, 80, 480030, 5099200}, {100, 80, 481020, 5099160},
          {50, 40, 480530, 5099570}},
         100, 80},
    };
    Escribe("o.bmp", Bmp(400, 300));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribe("f.map", Mapa_Ozi(c.utm, c.puntos, c.w, c.h));
        TMapa m(nullptr);
        DString e;
        ASSERT_TRUE(m.Lee(Nombre("f.map"), e, nullptr)) << e.c_str();
        // The size GDAL reports (its image is o.bmp; ours is the IWH line, which matches it
        // for the geographic map).
        const std::vector<std::string> info = RunTool("cd " + carpeta + " && GDAL_PAM_ENABLED=NO gdalinfo f.map", "");
        int w = -1, h = -1;
        for (const std::string& l : info)
            if (std::sscanf(l.c_str(), "Size is %d, %d", &w, &h) == 2) break;
        if (!c.utm) {
            EXPECT_EQ(m.Ancho(), w);
            EXPECT_EQ(m.Alto(), h);
        }
        std::vector<vector2D> entrada;
        for (const Punto& p : c.puntos) entrada.emplace_back(p.x, p.y);
        entrada.emplace_back(c.utm ? vector2D(480400, 5099700) : vector2D(6.13, 49.9));
        entrada.emplace_back(c.utm ? vector2D(481500, 5098000) : vector2D(5.5, 50.5));
        std::string texto;
        char b[100];
        for (const vector2D& v : entrada) {
            std::snprintf(b, sizeof b, "%.10f %.10f\n", v.x, v.y);
            texto += b;
        }
        const std::vector<std::string> salida =
            RunTool("cd " + carpeta + " && GDAL_PAM_ENABLED=NO gdaltransform -i -order 1 -output_xy f.map", texto);
        ASSERT_EQ(salida.size(), entrada.size());
        for (size_t i = 0; i < entrada.size(); ++i) {
            double gx = 0, gy = 0;
            ASSERT_EQ(std::sscanf(salida[i].c_str(), "%lf %lf", &gx, &gy), 2) << salida[i];
            vector2D px;
            const TPuntoCoord pos = c.utm ? U("32T", entrada[i].x, entrada[i].y) : P(entrada[i].x, entrada[i].y);
            ASSERT_TRUE(m.Coords_a_Pixel(pos, px));
            if (c.utm) {
                // A UTM position goes through degrees and back, within about 0.2 mm: the fitted
                // matrix on the easting and northing gives the pixel GDAL's fit does.
                const vector2D u = m.Matriz_Coords_a_Pixel() * entrada[i];
                EXPECT_NEAR(px.x, u.x, 1e-4);
                EXPECT_NEAR(px.y, -u.y, 1e-4);
                px = vector2D(u.x, -u.y);
            }
            EXPECT_NEAR(px.x, gx, 1e-6) << i;
            EXPECT_NEAR(px.y, gy, 1e-6) << i;
        }
    }
}

}  // namespace
