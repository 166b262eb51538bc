// Painting against GDAL: the elevation model of the shared test data, made a grey BMP by
// gdal_translate and calibrated by an IMP from its geotransform (gdalinfo -json), painted into an
// 800 x 480 565 view in UTM 32, upright and turned 30 degrees. At 50 screen points the pixel that
// gdallocationinfo -wgs84 names for the position the view gives is the floor of our
// Coords_a_Pixel, and the painted colour is that of an image pixel within one of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MapaFixture.h"
#include "VistaPrueba.h"
#include "support/DatosPrueba.h"
#include "support/RunTool.h"

namespace {

using MapaPintaGdal = MapaFixture;

// The numbers of the JSON array that follows the key.
std::vector<double> Array_Json(const std::string& json, const std::string& key)
{
    std::vector<double> v;
    size_t p = json.find("\"" + key + "\"");
    if (p == std::string::npos) return v;
    p = json.find('[', p);
    // The first ']' ends the list, so only a flat array reads whole. If '[' is missing, p is npos
    // and this search gives npos as well, so one test after both covers either gap.
    const size_t fin = json.find(']', p);
    if (p == std::string::npos || fin == std::string::npos) return v;
    std::string cuerpo = json.substr(p + 1, fin - p - 1);
    // Stream extraction skips blanks and line breaks but stops at a comma. Reading also ends at
    // the first item that is not a number, so callers check the count they get back.
    for (char& c : cuerpo)
        if (c == ',') c = ' ';
    std::istringstream in(cuerpo);
    for (double d; in >> d;) v.push_back(d);
    return v;
}

// The pixel and line of each <Report> of gdallocationinfo -xml; (-1, -1) off the file.
std::vector<std::pair<int, int>> Reportes(const std::vector<std::string>& lines)
{
    std::vector<std::pair<int, int>> r;
    for (const std::string& l : lines) {
        int px = 0, ln = 0;
        if (std::sscanf(l.c_str(), "<Report pixel=\"%d\" line=\"%d\"", &px, &ln) == 2) r.emplace_back(px, ln);
        // The notice comes after the Report it belongs to, so it overwrites the last entry instead
        // of adding one. That keeps one entry per queried position, in the order of the input,
        // which the caller's index relies on.
        if (l.find("off this file") != std::string::npos && !r.empty()) r.back() = {-1, -1};
    }
    return r;
}

TEST_F(MapaPintaGdal, PaintedPixelsAreTheOnesGdalNames)
{
    SALTA_SIN_DATOS_PRUEBA("dem");
    if (!ToolExists("gdallocationinfo")) FAIL() << "gdallocationinfo not found: install the Debian package gdal-bin";
    std::filesystem::copy_file(ORVEX_TESTDATA_DIR "/dem/luxembourg_elev.tif", Host("l.tif"));
    const std::string gdal = "cd " + carpeta + " && GDAL_PAM_ENABLED=NO ";
    // -scale stretches the elevations over 0 to 255, so each fits the one grey byte per pixel.
    // l.tif stays the source of the georeference; l.bmp gives the colours.
    RunTool(gdal + "gdal_translate -q -ot Byte -scale -of BMP l.tif l.bmp 2>/dev/null", "");
    std::string json;
    for (const std::string& l : RunTool(gdal + "gdalinfo -json l.tif", "")) json += l + "\n";
    const std::vector<double> gt = Array_Json(json, "geoTransform"), tam = Array_Json(json, "size");
    ASSERT_EQ(gt.size(), 6u);
    ASSERT_EQ(tam.size(), 2u);
    const int w = int(tam[0]), h = int(tam[1]);
    char b[200];
    std::string imp = "Velantis MAP File\r\n<Header>\r\nVersion=2\r\nProjection=" + Texto_Proyeccion(kProyLatLon) +
                      "\r\nCoordinates=1\r\nDatum=WGS 84\r\n</Header>\r\n<Map>\r\nBitmap=l.bmp\r\nBitmapWidth=" +
                      std::to_string(w) + "\r\nBitmapHeight=" + std::to_string(h) + "\r\n</Map>\r\n<Calibration>\r\n";
    // These are the outer edges of the image, w and h rather than w - 1 and h - 1, because a
    // geotransform counts from the outer corner of the first pixel. Pixel 0 thus covers 0 up to 1,
    // and the floor of a coordinate is its pixel index.
    const int esquinas[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        const double x = esquinas[i][0], y = esquinas[i][1];
        // The geotransform holds origin, step per column and step per line, first for x and then
        // for y. Corner (w, 0) gets longitude gt[0] + w * gt[1] and latitude gt[3] + w * gt[4].
        std::snprintf(b, sizeof b, "P%d=%d,%d,A,%.12f,%.12f\r\n", i, esquinas[i][0], esquinas[i][1], gt[0] + x * gt[1] + y * gt[2],
                      gt[3] + x * gt[4] + y * gt[5]);
        imp += b;
    }
    imp += "</Calibration>\r\n";
    bool ok = false;
    DString e;
    auto mapa = Lee("l.imp", imp, ok, e);
    ASSERT_TRUE(ok) << e.c_str();
    ASSERT_TRUE(mapa->Abre(1, e)) << e.c_str();
    mapa->Set_Flags(mapa->Get_Flags() | TElementoGPS::kFlagVisible);
    const TPuntoCoord centro = P(gt[0] + w / 2.0 * gt[1], gt[3] + h / 2.0 * gt[5]);

    for (double grados : {0.0, 30.0}) {
        SCOPED_TRACE(grados);
        Vista v(true);
        v.Mira(centro, 0.012, grados * M_PI / 180);
        ASSERT_TRUE(mapa->Pinta(v, nullptr, false, false));
        // 50 screen points, their positions and our pixels.
        std::vector<TPointIG> pantalla;
        std::vector<vector2D> nuestros;
        std::string posiciones;
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 10; ++i) {
                // The grid runs from (43, 47) to (43 + 79 * 9, 47 + 97 * 4) = (754, 435), inside
                // the 800 x 480 view.
                const TPointIG s(43 + 79 * i, 47 + 97 * j);
                TPuntoCoord c;
                ASSERT_TRUE(v.cvar_inv(vector2D(s.x, s.y), c));
                vector2D px;
                ASSERT_TRUE(mapa->Coords_a_Pixel(c, px));
                pantalla.push_back(s);
                nuestros.push_back(px);
                std::snprintf(b, sizeof b, "%.12f %.12f\n", c.longitud, c.latitud);
                posiciones += b;
            }
        const std::vector<std::pair<int, int>> suyos = Reportes(RunTool(gdal + "gdallocationinfo -wgs84 -xml l.tif", posiciones));
        ASSERT_EQ(suyos.size(), pantalla.size());
        // The image values around each pixel, from GDAL.
        std::string vecinos;
        // Nine queries per point, row by row, so the values of point k lie at 9k to 9k + 8.
        // Clamping keeps every query on the image: at column 0, dx = -1 asks for column 0 again.
        // Without it, queries past the edge would have no value and shift the later ones.
        for (const vector2D& px : nuestros)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = std::min(w - 1, std::max(0, int(std::floor(px.x)) + dx));
                    const int y = std::min(h - 1, std::max(0, int(std::floor(px.y)) + dy));
                    std::snprintf(b, sizeof b, "%d %d\n", x, y);
                    vecinos += b;
                }
        std::vector<int> valores;
        for (const std::string& l : RunTool(gdal + "gdallocationinfo -valonly l.bmp 2>/dev/null", vecinos))
            if (!l.empty()) valores.push_back(std::atoi(l.c_str()));
        ASSERT_EQ(valores.size(), 9 * pantalla.size());
        int dentro = 0;
        for (size_t k = 0; k < pantalla.size(); ++k) {
            const int fx = int(std::floor(nuestros[k].x)), fy = int(std::floor(nuestros[k].y));
            const bool en_mapa = fx >= 0 && fy >= 0 && fx < w && fy < h;
            // Off the image there is no colour to compare; GDAL only has to agree that the point
            // is outside.
            if (!en_mapa) {
                EXPECT_EQ(suyos[k].first, -1) << k;
                continue;
            }
            ++dentro;
            EXPECT_EQ(suyos[k].first, fx) << k;
            EXPECT_EQ(suyos[k].second, fy) << k;
            bool igual = false;
            for (int n = 0; n < 9; ++n) {
                // The grey goes into all three channels, 0x80 becoming 0x808080, before the
                // reduction to 565 that the view's pixels have.
                const uint32_t g = uint32_t(valores[9 * k + size_t(n)]);
                if (v.Pixel(pantalla[k].x, pantalla[k].y) == A_565(g << 16 | g << 8 | g)) igual = true;
            }
            EXPECT_TRUE(igual) << k << " at " << pantalla[k].x << "," << pantalla[k].y << " painted "
                               << v.Pixel(pantalla[k].x, pantalla[k].y);
        }
        // Without this minimum, a view that missed the map would pass with no colour compared.
        EXPECT_GT(dentro, 30);
    }
}

}  // namespace
