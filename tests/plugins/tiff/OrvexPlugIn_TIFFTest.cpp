// The TIFF reader plug-in, loaded as the built module: GDAL's reading of TIFFs made from a real
// elevation model (strips, tiles with DEFLATE, LZW and JPEG, colour reliefs, separate planes, a
// large image), files libtiff writes (palette, white as zero, layouts that are refused), zones
// that decode only the strips or tiles they meet, bad and cut files, and the module through the
// plug-in host.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/DatosPrueba.h"
#include "support/PlugInImagenPrueba.h"

namespace {

namespace fs = std::filesystem;
using namespace prueba_plugin;

const Modulo& M()
{
    static const Modulo m(ORVEX_TIFF_PLUGIN);
    return m;
}

// A TIFF that libtiff writes: its layout and sample s of pixel (x, y).
struct Forma {
    uint32_t w = 16, h = 16;
    uint16_t muestras = 1, bits = 8, fotometrica = PHOTOMETRIC_MINISBLACK;
    uint16_t plano = PLANARCONFIG_CONTIG, compresion = COMPRESSION_NONE;
    uint32_t tesela = 0;          // tile side; 0 strips
    uint32_t filas_tira = 4;      // rows per strip
    bool alfa = false;            // the fourth sample is alpha
    bool paleta = false;          // a colour map: index i is (i, 255 - i, i / 2) in 16 bits
    bool sin_datos = false;       // the directory and 16 bytes of the first block
    std::function<int(uint32_t, uint32_t, int)> valor = [](uint32_t x, uint32_t y, int s) {
        return int((x * 7 + y * 3 + uint32_t(s) * 50) & 255);
    };
};

bool Escribe_TIFF(const std::string& ruta, const Forma& f)
{
    TIFF* t = TIFFOpen(ruta.c_str(), "w");
    if (t == nullptr) return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, f.w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, f.h);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, f.muestras);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, f.bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, f.fotometrica);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, f.plano);
    TIFFSetField(t, TIFFTAG_COMPRESSION, f.compresion);
    if (f.fotometrica == PHOTOMETRIC_YCBCR) TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    if (f.alfa) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    std::vector<uint16_t> r(256), g(256), b(256);
    if (f.paleta) {
        for (int i = 0; i < 256; ++i) {
            r[size_t(i)] = uint16_t(i * 257);
            g[size_t(i)] = uint16_t((255 - i) * 257);
            b[size_t(i)] = uint16_t((i / 2) * 257);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    const bool separadas = f.plano == PLANARCONFIG_SEPARATE;
    const int planos = separadas ? f.muestras : 1, por_pixel = separadas ? 1 : f.muestras;
    const uint32_t bw = f.tesela ? f.tesela : f.w, bh = f.tesela ? f.tesela : f.filas_tira;
    if (f.tesela) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, f.tesela);
        TIFFSetField(t, TIFFTAG_TILELENGTH, f.tesela);
    } else {
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, f.filas_tira);
    }
    bool bien = true;
    if (!f.sin_datos && f.bits == 8) {
        std::vector<uint8_t> bloque(size_t(bw) * bh * size_t(por_pixel));
        for (int p = 0; p < planos; ++p)
            for (uint32_t y0 = 0; y0 < f.h; y0 += bh)
                for (uint32_t x0 = 0; x0 < f.w; x0 += bw) {
                    for (uint32_t y = 0; y < bh; ++y)
                        for (uint32_t x = 0; x < bw; ++x)
                            for (int s = 0; s < por_pixel; ++s)
                                bloque[(size_t(y) * bw + x) * size_t(por_pixel) + size_t(s)] =
                                    uint8_t(f.valor(x0 + x, y0 + y, separadas ? p : s));
                    if (f.tesela) {
                        bien = bien && TIFFWriteTile(t, bloque.data(), x0, y0, 0, uint16_t(p)) >= 0;
                    } else {
                        const uint32_t filas = std::min(bh, f.h - y0);
                        bien = bien && TIFFWriteEncodedStrip(t, TIFFComputeStrip(t, y0, uint16_t(p)), bloque.data(),
                                                             tmsize_t(size_t(bw) * filas * size_t(por_pixel))) >= 0;
                    }
                }
    } else if (!f.sin_datos) {
        const tmsize_t linea = TIFFScanlineSize(t);
        std::vector<uint8_t> fila(size_t(linea), 0x5A);
        for (uint32_t y = 0; y < f.h && bien; ++y) bien = TIFFWriteScanline(t, fila.data(), y, 0) >= 0;
    } else {
        // A few bytes for the first block, nothing for the others.
        const uint8_t pocos[16] = {};
        bien = (f.tesela ? TIFFWriteRawTile(t, 0, const_cast<uint8_t*>(pocos), sizeof pocos)
                         : TIFFWriteRawStrip(t, 0, const_cast<uint8_t*>(pocos), sizeof pocos)) >= 0;
    }
    TIFFClose(t);
    return bien;
}

class PlugInTIFF : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        carpeta = new std::string(Carpeta_Privada("orvex-tiff"));
        ASSERT_FALSE(carpeta->empty());
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*carpeta);
        delete carpeta;
        carpeta = nullptr;
    }
    void SetUp() override { ASSERT_NE(M().handle, nullptr) << dlerror(); }
    static std::string Ruta(const std::string& nombre) { return *carpeta + "/" + nombre; }

    static std::string* carpeta;
};
std::string* PlugInTIFF::carpeta = nullptr;

// GDAL's reading of TIFFs made from a real elevation model: every pixel of a whole-image zone
// equals gdallocationinfo's value (JPEG compression within 2 steps; of the large images, a
// regular sample).
TEST_F(PlugInTIFF, WholeImagesMatchGdal)
{
    SALTA_SIN_DATOS_PRUEBA("dem");
    const std::string gdal = Ruta("gdal");
    fs::create_directory(gdal);
    fs::copy_file(ORVEX_TESTDATA_DIR "/dem/luxembourg_elev.tif", gdal + "/dem.tif");
    Escribe_Fichero(gdal + "/colours.txt", "141 0 0 255\n300 0 255 0\n420 255 255 0\n547 255 0 0\nnv 0 0 0\n");
    const char* ordenes[] = {
        "gdal_translate -q -ot Byte -scale dem.tif strips.tif",
        "gdal_translate -q -ot Byte -scale -co TILED=YES -co BLOCKXSIZE=32 -co BLOCKYSIZE=16 -co COMPRESS=DEFLATE dem.tif deflate.tif",
        "gdal_translate -q -ot Byte -scale -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 -co COMPRESS=LZW dem.tif lzw.tif",
        "gdal_translate -q -ot Byte -scale -co TILED=YES -co BLOCKXSIZE=32 -co BLOCKYSIZE=32 -co COMPRESS=JPEG dem.tif jpeg.tif",
        "gdaldem color-relief -q dem.tif colours.txt relief.tif",
        "gdaldem color-relief -q -alpha dem.tif colours.txt relief_alpha.tif",
        "gdal_translate -q -co INTERLEAVE=BAND relief.tif relief_planes.tif",
        "gdal_translate -q -co TILED=YES -co COMPRESS=JPEG -co PHOTOMETRIC=YCBCR relief.tif relief_ycbcr.tif",
        "gdal_translate -q -ot Byte -scale -outsize 3800 3600 dem.tif large.tif",
        "gdal_translate -q -ot Byte -scale -outsize 3800 3600 -co TILED=YES -co COMPRESS=LZW dem.tif large_tiled.tif",
    };
    for (const char* orden : ordenes) ASSERT_TRUE(Gdal(gdal, orden)) << orden;
    struct Caso {
        const char* fichero;
        int w, h, bandas, tolerancia;
        bool muestra;  // a sample of the pixels, not every one
    };
    const Caso casos[] = {
        {"strips.tif", 95, 90, 1, 0, false},          {"deflate.tif", 95, 90, 1, 0, false},
        {"lzw.tif", 95, 90, 1, 0, false},             {"jpeg.tif", 95, 90, 1, 2, false},
        {"relief.tif", 95, 90, 3, 0, false},          {"relief_alpha.tif", 95, 90, 3, 0, false},
        {"relief_planes.tif", 95, 90, 3, 0, false},   {"relief_ycbcr.tif", 95, 90, 3, 2, false},
        {"large.tif", 3800, 3600, 1, 0, true},        {"large_tiled.tif", 3800, 3600, 1, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        Raster r(M());
        ASSERT_TRUE(r.Abre(gdal + "/" + c.fichero)) << r.Error();
        ASSERT_EQ(r.r.ancho, c.w);
        ASSERT_EQ(r.r.alto, -c.h);
        EXPECT_EQ(r.r.bits, c.bandas * 8);
        EXPECT_EQ(r.r.pequena, c.w < 1100 ? 1 : 0);
        ASSERT_EQ(r.Entera(), 1) << r.Error();
        std::vector<std::pair<int, int>> puntos = Todos(c.w, c.h);
        if (c.muestra) {
            std::vector<std::pair<int, int>> sel;
            for (const auto& p : puntos)
                if ((p.first * 7 + p.second * 13) % 61 == 0 || p.second == c.h - 1 || p.first == c.w - 1) sel.push_back(p);
            puntos.swap(sel);
        }
        const std::vector<int> valores = Valores_GDAL(gdal, c.fichero, puntos, c.bandas, c.bandas == 3 ? "-b 1 -b 2 -b 3" : "");
        ASSERT_FALSE(valores.empty()) << "gdallocationinfo failed";
        const int diferencia = Diferencia_Maxima(r, puntos, valores, c.bandas);
        EXPECT_GE(diferencia, 0);
        EXPECT_LE(diferencia, c.tolerancia);
    }
    // The elevation model itself (16-bit signed samples) is refused with a text.
    Raster dem(M());
    EXPECT_FALSE(dem.Abre(gdal + "/dem.tif"));
    EXPECT_EQ(dem.Error(), "TIFF: only 8-bit grey, palette or RGB(A) images are read, not 16-bit samples, 1 per pixel, "
                           "photometric 1, sample format 2");
}

// Files libtiff writes: palette colours, white as zero (the samples kept, the palette turned),
// RGBA without its alpha, separate planes, and every layout that is not 8-bit grey, palette or
// RGB(A) refused with a text.
TEST_F(PlugInTIFF, LayoutsReadOrRefused)
{
    struct Caso {
        const char* nombre;
        Forma f;
        int bits;              // of the raster; 0 refused
        const char* rechazo;   // the text of a refusal
    };
    Forma paleta;
    paleta.fotometrica = PHOTOMETRIC_PALETTE;
    paleta.paleta = true;
    Forma blanco;
    blanco.fotometrica = PHOTOMETRIC_MINISWHITE;
    Forma rgba;
    rgba.muestras = 4;
    rgba.alfa = true;
    rgba.fotometrica = PHOTOMETRIC_RGB;
    Forma planos = rgba;
    planos.plano = PLANARCONFIG_SEPARATE;
    planos.tesela = 16;
    planos.w = 40;
    planos.h = 20;
    Forma bits16;
    bits16.bits = 16;
    Forma bits1;
    bits1.bits = 1;
    Forma gris_alfa;
    gris_alfa.muestras = 2;
    gris_alfa.alfa = true;
    Forma cmyk;
    cmyk.muestras = 4;
    cmyk.fotometrica = PHOTOMETRIC_SEPARATED;
    Forma ycbcr;
    ycbcr.muestras = 3;
    ycbcr.fotometrica = PHOTOMETRIC_YCBCR;
    const Caso casos[] = {
        {"palette", paleta, 24, ""},
        {"white is zero", blanco, 8, ""},
        {"rgba", rgba, 24, ""},
        {"rgba in separate planes, tiled", planos, 24, ""},
        {"16-bit grey", bits16, 0, "TIFF: only 8-bit grey, palette or RGB(A) images are read, not 16-bit samples, 1 per pixel, photometric 1, sample format 1"},
        {"bilevel", bits1, 0, "TIFF: only 8-bit grey, palette or RGB(A) images are read, not 1-bit samples, 1 per pixel, photometric 1, sample format 1"},
        {"grey and alpha", gris_alfa, 0, "TIFF: only 8-bit grey, palette or RGB(A) images are read, not 8-bit samples, 2 per pixel, photometric 1, sample format 1"},
        {"cmyk", cmyk, 0, "TIFF: only 8-bit grey, palette or RGB(A) images are read, not 8-bit samples, 4 per pixel, photometric 5, sample format 1"},
        {"uncompressed YCbCr", ycbcr, 0, "TIFF: only 8-bit grey, palette or RGB(A) images are read, not 8-bit samples, 3 per pixel, photometric 6, sample format 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = Ruta("layout.tif");
        ASSERT_TRUE(Escribe_TIFF(ruta, c.f));
        Raster r(M());
        if (c.bits == 0) {
            EXPECT_FALSE(r.Abre(ruta));
            EXPECT_EQ(r.Error(), c.rechazo);
            EXPECT_EQ(r.r.datos, nullptr);
            continue;
        }
        ASSERT_TRUE(r.Abre(ruta)) << r.Error();
        EXPECT_EQ(r.r.bits, c.bits);
        ASSERT_EQ(r.Entera(), 1) << r.Error();
        for (uint32_t y = 0; y < c.f.h; ++y)
            for (uint32_t x = 0; x < c.f.w; ++x) {
                const int v0 = c.f.valor(x, y, 0);
                std::vector<int> esperado;
                if (c.f.paleta)
                    esperado = {v0, 255 - v0, v0 / 2};
                else if (c.f.muestras == 1)
                    esperado = {v0};
                else
                    esperado = {v0, c.f.valor(x, y, 1), c.f.valor(x, y, 2)};
                ASSERT_EQ(r.Pixel(int(x), int(y)), esperado) << x << "," << y;
            }
        if (c.f.fotometrica == PHOTOMETRIC_MINISWHITE) {
            ASSERT_NE(r.z.paleta, nullptr);
            EXPECT_EQ(r.z.paleta[0], 0xFFFFFF);
            EXPECT_EQ(r.z.paleta[255], 0);
        }
    }
}

// Zones: nearest pixels at a reduced or enlarged size, clipping that keeps the scale, and zones
// outside the image (result 2), over strips and tiles alike.
TEST_F(PlugInTIFF, ZonesSampleNearestPixels)
{
    struct Caso {
        const char* nombre;
        int l, r, t, b, w, h;
        int resultado, w_salida, h_salida;
        int x0, y0, paso_x, paso_y;  // source pixel of output (i, j): (x0 + i * paso_x, y0 + j * paso_y)
    };
    const Caso casos[] = {
        {"halved: every second pixel, centres", 0, 99, 0, 59, 50, 30, 1, 50, 30, 1, 1, 2, 2},
        {"a third, inside", 30, 89, 12, 41, 20, 10, 1, 20, 10, 31, 13, 3, 3},
        {"one to one across tiles", 13, 50, 7, 40, 38, 34, 1, 38, 34, 13, 7, 1, 1},
        {"right and bottom equal to the size: the last pixel", 99, 100, 59, 60, 2, 2, 1, 1, 1, 99, 59, 1, 1},
        {"half outside to the left and top: clipped, same scale", -10, 9, -4, 5, 20, 10, 1, 10, 6, 0, 0, 1, 1},
        {"a single pixel blown up", 4, 4, 3, 3, 3, 2, 1, 3, 2, 4, 3, 0, 0},
        {"left of the image", -10, -1, 0, 6, 10, 7, 2, 0, 0, 0, 0, 0, 0},
        {"below the image", 0, 12, 60, 80, 13, 14, 2, 0, 0, 0, 0, 0, 0},
        {"an inverted rectangle", 5, 4, 0, 6, 1, 7, 2, 0, 0, 0, 0, 0, 0},
    };
    for (const uint32_t tesela : {0u, 16u}) {
        Forma f;
        f.w = 100;
        f.h = 60;
        f.tesela = tesela;
        f.filas_tira = 7;
        f.compresion = COMPRESSION_ADOBE_DEFLATE;
        const std::string ruta = Ruta("zones.tif");
        ASSERT_TRUE(Escribe_TIFF(ruta, f));
        Raster r(M());
        ASSERT_TRUE(r.Abre(ruta)) << r.Error();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (tesela ? ", tiles" : ", strips"));
            ASSERT_EQ(r.Zona(c.l, c.r, c.t, c.b, c.w, c.h), c.resultado) << r.Error();
            if (c.resultado != 1) continue;
            ASSERT_EQ(r.ancho, c.w_salida);
            ASSERT_EQ(r.alto, c.h_salida);
            for (int j = 0; j < c.h_salida; ++j)
                for (int i = 0; i < c.w_salida; ++i)
                    EXPECT_EQ(r.Pixel(i, j), std::vector<int>{f.valor(uint32_t(c.x0 + i * c.paso_x), uint32_t(c.y0 + j * c.paso_y), 0)})
                        << i << "," << j;
        }
    }
}

// A strip or tile whose compressed bytes are broken fails only the zones that meet it, with
// libtiff's text; files cut anywhere fail with a "TIFF: " text or read right.
TEST_F(PlugInTIFF, OnlyTheStripsOrTilesAZoneMeetsAreDecoded)
{
    for (const uint32_t tesela : {0u, 32u}) {
        SCOPED_TRACE(tesela ? "tiles" : "strips");
        Forma f;
        f.w = 64;
        f.h = 64;
        f.tesela = tesela;
        f.filas_tira = 32;
        f.compresion = COMPRESSION_ADOBE_DEFLATE;
        const std::string ruta = Ruta("broken.tif");
        ASSERT_TRUE(Escribe_TIFF(ruta, f));
        // The last block's bytes: where its offset says.
        TIFF* t = TIFFOpen(ruta.c_str(), "r");
        ASSERT_NE(t, nullptr);
        const uint32_t ultimo = tesela ? TIFFNumberOfTiles(t) - 1 : TIFFNumberOfStrips(t) - 1;
        const uint64_t desde = TIFFGetStrileOffset(t, ultimo), bytes = TIFFGetStrileByteCount(t, ultimo);
        TIFFClose(t);
        std::string s = Lee_Fichero(ruta);
        ASSERT_LE(desde + bytes, s.size());
        for (uint64_t i = 0; i < bytes; ++i) s[size_t(desde + i)] = char(0xFF);
        Escribe_Fichero(ruta, s);
        Raster r(M());
        ASSERT_TRUE(r.Abre(ruta)) << r.Error();
        EXPECT_EQ(r.Zona(0, 31, 0, 31, 32, 32), 1) << r.Error();
        EXPECT_EQ(r.Pixel(5, 6), std::vector<int>{f.valor(5, 6, 0)});
        EXPECT_EQ(r.Zona(40, 63, 40, 63, 24, 24), 0);
        EXPECT_EQ(r.Error().rfind("TIFF: ", 0), 0u) << r.Error();
        EXPECT_NE(r.Error().find("Decoding error"), std::string::npos) << r.Error();
    }
    Forma f;
    f.w = 30;
    f.h = 20;
    f.tesela = 16;
    f.compresion = COMPRESSION_LZW;
    ASSERT_TRUE(Escribe_TIFF(Ruta("whole.tif"), f));
    const std::string entero = Lee_Fichero(Ruta("whole.tif"));
    for (size_t n = 0; n < entero.size(); n += 3) {
        Escribe_Fichero(Ruta("cut.tif"), entero.substr(0, n));
        Raster r(M());
        if (!r.Abre(Ruta("cut.tif"))) {
            EXPECT_EQ(r.Error().rfind("TIFF: ", 0), 0u) << n << " " << r.Error();
            continue;
        }
        if (r.Entera() != 1) {
            EXPECT_EQ(r.Error().rfind("TIFF: ", 0), 0u) << n << " " << r.Error();
            continue;
        }
        // libtiff reads a tile cut short as far as it goes; what it read is the file's.
        EXPECT_EQ(r.Pixel(0, 0), std::vector<int>{f.valor(0, 0, 0)}) << n;
    }
}

// Headers of 65,535 pixels a side and wider, blocks too large, other files: false or 0 with a
// text, nothing allocated beyond bounds.
TEST_F(PlugInTIFF, HugeHeadersAndBadFilesFailWithAText)
{
    // One compressed strip of 65,535 rows is refused; libtiff cuts an uncompressed one into
    // small strips, and tiles are small: those open, and their zones fail on the missing bytes.
    struct Enorme {
        const char* nombre;
        uint16_t compresion;
        uint32_t tesela;
        bool abre;
    };
    const Enorme enormes[] = {
        {"one deflate strip", COMPRESSION_ADOBE_DEFLATE, 0, false},
        {"one uncompressed strip", COMPRESSION_NONE, 0, true},
        {"tiles", COMPRESSION_ADOBE_DEFLATE, 256, true},
    };
    for (const Enorme& e : enormes) {
        SCOPED_TRACE(e.nombre);
        Forma f;
        f.w = 65535;
        f.h = 65535;
        f.filas_tira = 65535;
        f.sin_datos = true;
        f.compresion = e.compresion;
        f.tesela = e.tesela;
        ASSERT_TRUE(Escribe_TIFF(Ruta("huge.tif"), f));
        Raster r(M());
        if (!e.abre) {
            EXPECT_FALSE(r.Abre(Ruta("huge.tif")));
            EXPECT_EQ(r.Error(), "TIFF: a strip or tile of 65535 x 65535 pixels is not read");
            continue;
        }
        ASSERT_TRUE(r.Abre(Ruta("huge.tif"))) << r.Error();
        EXPECT_EQ(r.r.ancho, 65535);
        EXPECT_EQ(r.r.alto, -65535);
        EXPECT_EQ(r.r.pequena, 0);
        EXPECT_EQ(r.Zona(0, 65534, 0, 65534, 300, 300), 0);
        EXPECT_EQ(r.Error().rfind("TIFF: ", 0), 0u) << r.Error();
        EXPECT_GT(r.Error().size(), 6u);
    }

    Escribe_Fichero(Ruta("text.tif"), "<html>not an image</html>");
    Escribe_Fichero(Ruta("empty.tif"), "");
    Escribe_Fichero(Ruta("header.tif"), std::string("II*\0\x08\0\0\0", 8));
    fs::create_directory(Ruta("folder.tif"));
    struct Caso {
        std::string fichero, texto;
    };
    const Caso casos[] = {
        {Ruta("missing.tif"), "TIFF: cannot open " + Ruta("missing.tif")},
        {Ruta("folder.tif"), "TIFF: "},
        {Ruta("text.tif"), "TIFF: "},
        {Ruta("empty.tif"), "TIFF: "},
        {Ruta("header.tif"), "TIFF: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        Raster r(M());
        EXPECT_FALSE(r.Abre(c.fichero));
        EXPECT_EQ(r.Error().rfind(c.texto, 0), 0u) << r.Error();
        EXPECT_GT(r.Error().size(), 6u);
        EXPECT_EQ(r.r.datos, nullptr);
    }
}

// Records the host got wrong, zone sizes out of range, a callback that makes no image and a
// stop asked between rows: false or 0 with a text.
TEST_F(PlugInTIFF, ZoneCallsRefuseBadRecordsSizesAndStop)
{
    Forma f;
    f.w = 13;
    f.h = 7;
    const std::string ruta = Ruta("calls.tif");
    ASSERT_TRUE(Escribe_TIFF(ruta, f));
    Comprueba_Llamadas(M(), ruta, "TIFF: ");
}

// The type list, the version and the plug-in host's loading of the module.
TEST_F(PlugInTIFF, LoadsThroughThePlugInHost)
{
    EXPECT_EQ(M().version(), 4);
    EXPECT_STREQ(M().tipos(), "1|TIFF image|tif|1|TIFF image|tiff|");
    Carga_Por_Host(M(), Ruta("host"), "OrvexPlugIn_TIFF.so", {"tif", "tiff"}, "Orvex TIFF reader, LIBTIFF, Version 4.");
}

}  // namespace
