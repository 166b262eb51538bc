// The JPEG reader plug-in, loaded as the built module: images libjpeg-turbo writes against its
// own decoder (tjDecompress2, whole and at each DCT scale), GDAL's reading of JPEGs made from a
// real elevation model, zones, bad and cut files, and the module through the plug-in host.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/DatosPrueba.h"
#include "support/PlugInImagenPrueba.h"

namespace {

namespace fs = std::filesystem;
using namespace prueba_plugin;

const Modulo& M()
{
    static const Modulo m(ORVEX_JPEG_PLUGIN);
    return m;
}

// A test image: smooth ramps with some detail, grey or R, G, B.
std::vector<uint8_t> Imagen(int w, int h, int canales)
{
    std::vector<uint8_t> p(size_t(w) * size_t(h) * size_t(canales));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < canales; ++c)
                p[(size_t(y) * size_t(w) + size_t(x)) * size_t(canales) + size_t(c)] =
                    uint8_t((x * (c + 1) * 3 + y * (3 - c) * 2 + ((x / 5 + y / 3) % 2) * 40) & 255);
    return p;
}

// The JPEG file of an image, written by libjpeg-turbo.
std::string Comprime(int w, int h, int canales, int submuestreo, int flags = 0, int calidad = 90)
{
    const std::vector<uint8_t> p = Imagen(w, h, canales);
    tjhandle t = tjInitCompress();
    unsigned char* salida = nullptr;
    unsigned long tam = 0;
    const int r = tjCompress2(t, p.data(), w, 0, h, canales == 1 ? TJPF_GRAY : TJPF_RGB, &salida, &tam,
                              canales == 1 ? TJSAMP_GRAY : submuestreo, calidad, flags);
    std::string bytes;
    if (r == 0) bytes.assign(reinterpret_cast<const char*>(salida), tam);
    tjFree(salida);
    tjDestroy(t);
    return bytes;
}

// libjpeg-turbo's own decoding of a file at scale m / 8: grey, or R, G, B; w and h its size.
std::vector<uint8_t> Descomprime(const std::string& bytes, int canales, int m, int& w, int& h)
{
    tjhandle t = tjInitDecompress();
    int ancho = 0, alto = 0, sub = 0, color = 0;
    tjDecompressHeader3(t, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size(), &ancho,
                        &alto, &sub, &color);
    const tjscalingfactor f{m, 8};
    w = TJSCALED(ancho, f);
    h = TJSCALED(alto, f);
    std::vector<uint8_t> p(size_t(w) * size_t(h) * size_t(canales));
    if (tjDecompress2(t, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size(), p.data(),
                      w, 0, h, canales == 1 ? TJPF_GRAY : TJPF_RGB, 0) != 0)
        p.clear();
    tjDestroy(t);
    return p;
}

class PlugInJPEG : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        carpeta = new std::string(Carpeta_Privada("orvex-jpeg"));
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
    // Writes bytes as a file of the folder; its path.
    static std::string Escribe(const std::string& nombre, const std::string& bytes)
    {
        Escribe_Fichero(Ruta(nombre), bytes);
        return Ruta(nombre);
    }

    static std::string* carpeta;
};
std::string* PlugInJPEG::carpeta = nullptr;

// Every pixel of a whole-image zone equals libjpeg-turbo's decoding: grey as 8 bits with a grey
// palette, colour as 24 bits, baseline and progressive, every subsampling, odd sizes.
TEST_F(PlugInJPEG, WholeImagesEqualLibjpegTurbosDecoding)
{
    struct Caso {
        const char* nombre;
        int w, h, canales, submuestreo, flags;
    };
    const Caso casos[] = {
        {"grey", 37, 21, 1, TJSAMP_GRAY, 0},
        {"rgb 4:2:0", 37, 21, 3, TJSAMP_420, 0},
        {"rgb 4:4:4", 16, 16, 3, TJSAMP_444, 0},
        {"rgb 4:2:2 progressive", 45, 19, 3, TJSAMP_422, TJFLAG_PROGRESSIVE},
        {"grey progressive", 9, 33, 1, TJSAMP_GRAY, TJFLAG_PROGRESSIVE},
        {"one pixel", 1, 1, 3, TJSAMP_420, 0},
        {"1100 wide: not small", 1100, 3, 3, TJSAMP_420, 0},
        {"1099 x 1099: small", 1099, 1099, 1, TJSAMP_GRAY, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string bytes = Comprime(c.w, c.h, c.canales, c.submuestreo, c.flags);
        ASSERT_FALSE(bytes.empty());
        int w = 0, h = 0;
        const std::vector<uint8_t> ref = Descomprime(bytes, c.canales, 8, w, h);
        ASSERT_FALSE(ref.empty());
        Raster r(M());
        ASSERT_TRUE(r.Abre(Escribe("whole.jpg", bytes))) << r.Error();
        EXPECT_EQ(r.r.ancho, c.w);
        EXPECT_EQ(r.r.alto, -c.h);
        EXPECT_EQ(r.r.bits, c.canales * 8);
        EXPECT_EQ(r.r.pequena, c.w < 1100 && c.h < 1100 ? 1 : 0);
        ASSERT_EQ(r.Entera(), 1) << r.Error();
        EXPECT_EQ(r.ancho, c.w);
        EXPECT_EQ(r.alto, c.h);
        EXPECT_EQ(r.z.alto, -c.h);
        EXPECT_EQ(r.z.bits, c.canales * 8);
        if (c.canales == 1) {
            ASSERT_NE(r.z.paleta, nullptr);
            EXPECT_EQ(r.z.formato, 256);
            for (int i = 0; i < 256; ++i) EXPECT_EQ(r.z.paleta[i], i * 0x010101) << i;
        }
        int distintos = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* e = &ref[(size_t(y) * size_t(w) + size_t(x)) * size_t(c.canales)];
                const std::vector<int> esperado = c.canales == 1 ? std::vector<int>{e[0]} : std::vector<int>{e[0], e[1], e[2]};
                if (r.Pixel(x, y) != esperado && distintos++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(distintos, 0);
    }
}

// Zones: a zone of 1 / 2, 1 / 4 or 1 / 8 of the source's pixels a side is libjpeg-turbo's decoding
// at that DCT scale; a zone at full size anywhere (cropped columns, skipped rows) is the whole
// decoding's rectangle; an enlarged zone repeats pixels; zones outside answer 2.
TEST_F(PlugInJPEG, ZonesDecodeAtTheCoarsestScaleStillAsLargeAsAsked)
{
    const std::string bytes = Comprime(256, 128, 3, TJSAMP_420);
    const std::string ruta = Escribe("zones.jpg", bytes);
    struct Caso {
        const char* nombre;
        int l, r, t, b, w, h;
        int resultado;
        int escala;          // the reference's DCT scale in eighths
        int x0, y0, px, py;  // reference pixel of output (i, j): (x0 + i * px / 2, y0 + j * py / 2)
    };
    const Caso casos[] = {
        {"half", 0, 255, 0, 127, 128, 64, 1, 4, 0, 0, 2, 2},
        {"quarter", 0, 255, 0, 127, 64, 32, 1, 2, 0, 0, 2, 2},
        {"eighth", 0, 255, 0, 127, 32, 16, 1, 1, 0, 0, 2, 2},
        {"an eighth across, a half down: the finer scale", 0, 255, 0, 127, 32, 64, 1, 4, 2, 0, 8, 2},
        {"full size inside: cropped and skipped", 37, 100, 21, 90, 64, 70, 1, 8, 37, 21, 2, 2},
        {"full size at the bottom right", 200, 255, 100, 127, 56, 28, 1, 8, 200, 100, 2, 2},
        {"full size from a block edge to a block edge", 32, 63, 16, 47, 32, 32, 1, 8, 32, 16, 2, 2},
        {"half from a block edge", 64, 127, 32, 63, 32, 16, 1, 4, 32, 16, 2, 2},
        {"enlarged twice", 10, 19, 5, 9, 20, 10, 1, 8, 10, 5, 1, 1},
        {"outside", 256, 300, 0, 10, 10, 10, 2, 8, 0, 0, 0, 0},
    };
    Raster r(M());
    ASSERT_TRUE(r.Abre(ruta)) << r.Error();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(r.Zona(c.l, c.r, c.t, c.b, c.w, c.h), c.resultado) << r.Error();
        if (c.resultado != 1) continue;
        ASSERT_EQ(r.ancho, c.w);
        ASSERT_EQ(r.alto, c.h);
        int w = 0, h = 0;
        const std::vector<uint8_t> ref = Descomprime(bytes, 3, c.escala, w, h);
        ASSERT_FALSE(ref.empty());
        int distintos = 0;
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                const int x = c.x0 + i * c.px / 2, y = c.y0 + j * c.py / 2;
                const uint8_t* e = &ref[(size_t(y) * size_t(w) + size_t(x)) * 3];
                if (r.Pixel(i, j) != std::vector<int>{e[0], e[1], e[2]} && distintos++ < 3)
                    ADD_FAILURE() << "pixel " << i << "," << j;
            }
        EXPECT_EQ(distintos, 0);
    }
}

// GDAL's reading of JPEGs made by gdal_translate from a real elevation model (grey, a colour
// relief, and 3,800 x 3,600 pixels): every pixel of a whole-image zone within 2 steps of
// gdallocationinfo's value (of the large image, a regular sample).
TEST_F(PlugInJPEG, WholeImagesMatchGdal)
{
    SALTA_SIN_DATOS_PRUEBA("dem");
    const std::string gdal = Ruta("gdal");
    fs::create_directory(gdal);
    fs::copy_file(ORVEX_TESTDATA_DIR "/dem/luxembourg_elev.tif", gdal + "/dem.tif");
    Escribe_Fichero(gdal + "/colours.txt", "141 0 0 255\n300 0 255 0\n420 255 255 0\n547 255 0 0\nnv 0 0 0\n");
    ASSERT_TRUE(Gdal(gdal, "gdal_translate -q -ot Byte -scale -of JPEG dem.tif grey.jpg"));
    ASSERT_TRUE(Gdal(gdal, "gdaldem color-relief -q dem.tif colours.txt relief.tif"));
    ASSERT_TRUE(Gdal(gdal, "gdal_translate -q -of JPEG relief.tif relief.jpg"));
    ASSERT_TRUE(Gdal(gdal, "gdal_translate -q -ot Byte -scale -outsize 3800 3600 -of JPEG -co QUALITY=80 dem.tif large.jpg"));
    struct Caso {
        const char* fichero;
        int w, h, bandas;
        bool muestra;  // a sample of the pixels, not every one
    };
    const Caso casos[] = {
        {"grey.jpg", 95, 90, 1, false},
        {"relief.jpg", 95, 90, 3, false},
        {"large.jpg", 3800, 3600, 1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        Raster r(M());
        ASSERT_TRUE(r.Abre(gdal + "/" + c.fichero)) << r.Error();
        ASSERT_EQ(r.r.ancho, c.w);
        ASSERT_EQ(r.r.alto, -c.h);
        EXPECT_EQ(r.r.bits, c.bandas * 8);
        ASSERT_EQ(r.Entera(), 1) << r.Error();
        std::vector<std::pair<int, int>> puntos = Todos(c.w, c.h);
        if (c.muestra) {
            std::vector<std::pair<int, int>> sel;
            for (const auto& p : puntos)
                if ((p.first * 7 + p.second * 13) % 61 == 0 || p.second == c.h - 1 || p.first == c.w - 1) sel.push_back(p);
            puntos.swap(sel);
        }
        const std::vector<int> valores = Valores_GDAL(gdal, c.fichero, puntos, c.bandas);
        ASSERT_FALSE(valores.empty()) << "gdallocationinfo failed";
        EXPECT_LE(Diferencia_Maxima(r, puntos, valores, c.bandas), 2);
        EXPECT_GE(Diferencia_Maxima(r, puntos, valores, c.bandas), 0);
    }
}

// Cut files fail with a "JPEG: " text and never read outside a buffer, unless every byte the rows
// need came before the cut (the end marker is never read), and then the pixels are right; a file
// cut in its last rows still gives a zone of its first rows, since only the rows a zone needs are
// decoded.
TEST_F(PlugInJPEG, CutFilesFailWithATextAndZonesReadOnlyTheirRows)
{
    for (const int flags : {0, TJFLAG_PROGRESSIVE}) {
        SCOPED_TRACE(flags);
        const std::string entero = Comprime(64, 64, 3, TJSAMP_420, flags);
        int w = 0, h = 0;
        const std::vector<uint8_t> ref = Descomprime(entero, 3, 8, w, h);
        size_t abiertos = 0;
        for (size_t n = 0; n < entero.size(); n += (n < 700 ? 1 : 37)) {
            Raster r(M());
            if (!r.Abre(Escribe("cut.jpg", entero.substr(0, n)))) {
                EXPECT_EQ(r.Error().rfind("JPEG: ", 0), 0u) << n << " " << r.Error();
                continue;
            }
            ++abiertos;
            if (r.Entera() == 1) {
                EXPECT_GT(n, entero.size() - 64) << "an image from a file cut early";
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const uint8_t* e = &ref[(size_t(y) * size_t(w) + size_t(x)) * 3];
                        ASSERT_EQ(r.Pixel(x, y), (std::vector<int>{e[0], e[1], e[2]})) << "cut at " << n;
                    }
                continue;
            }
            EXPECT_EQ(r.Error().rfind("JPEG: ", 0), 0u) << n << " " << r.Error();
        }
        EXPECT_GT(abiertos, 0u);
    }
    const std::string entero = Comprime(64, 256, 3, TJSAMP_420);
    Raster r(M());
    ASSERT_TRUE(r.Abre(Escribe("cut.jpg", entero.substr(0, entero.size() * 3 / 4))));
    EXPECT_EQ(r.Zona(0, 63, 0, 31, 64, 32), 1) << r.Error();
    EXPECT_EQ(r.Entera(), 0);
    EXPECT_EQ(r.Error(), "JPEG: Premature end of JPEG file");
}

// Corrupt bytes, headers of 65,535 and 65,500 pixels a side, other files: false or 0 with a text.
TEST_F(PlugInJPEG, CorruptFilesAndHugeHeadersFailWithAText)
{
    const std::string base = Comprime(64, 64, 3, TJSAMP_420);
    const size_t sof = base.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // The height and width of the frame header, big-endian.
    auto Tamanyo = [&](int w, int h) {
        std::string s = base;
        s[sof + 5] = char(h >> 8);
        s[sof + 6] = char(h & 255);
        s[sof + 7] = char(w >> 8);
        s[sof + 8] = char(w & 255);
        return s;
    };
    Raster grande(M());
    EXPECT_FALSE(grande.Abre(Escribe("huge.jpg", Tamanyo(65535, 65535))));
    EXPECT_EQ(grande.Error(), "JPEG: Maximum supported image dimension is 65500 pixels");
    EXPECT_FALSE(grande.Abre(Escribe("zero.jpg", Tamanyo(0, 64))));
    EXPECT_EQ(grande.Error().rfind("JPEG: ", 0), 0u) << grande.Error();
    Raster limite(M());
    ASSERT_TRUE(limite.Abre(Escribe("limit.jpg", Tamanyo(65500, 65500)))) << limite.Error();
    EXPECT_EQ(limite.r.ancho, 65500);
    EXPECT_EQ(limite.r.pequena, 0);
    EXPECT_EQ(limite.Zona(0, 65499, 0, 65499, 100, 100), 0);
    EXPECT_EQ(limite.Error().rfind("JPEG: ", 0), 0u) << limite.Error();
    EXPECT_EQ(limite.Zona(65000, 65499, 65000, 65499, 500, 500), 0);
    EXPECT_EQ(limite.Error().rfind("JPEG: ", 0), 0u) << limite.Error();

    // Bytes of the entropy-coded data turned over: a failure with libjpeg's text, or an image.
    const size_t sos = base.find("\xFF\xDA");
    ASSERT_NE(sos, std::string::npos);
    std::set<std::string> textos;
    for (size_t i = sos + 14; i + 2 < base.size(); i += 7) {
        std::string s = base;
        s[i] = char(s[i] ^ 0xA5);
        Raster r(M());
        ASSERT_TRUE(r.Abre(Escribe("corrupt.jpg", s)));
        if (r.Entera() == 0) textos.insert(r.Error());
    }
    for (const std::string& t : textos) EXPECT_EQ(t.rfind("JPEG: ", 0), 0u) << t;

    Escribe_Fichero(Ruta("text.jpg"), "<html>not an image</html>");
    Escribe_Fichero(Ruta("empty.jpg"), "");
    fs::create_directory(Ruta("folder.jpg"));
    struct Caso {
        std::string fichero, texto;
    };
    const Caso casos[] = {
        {Ruta("missing.jpg"), "JPEG: cannot open " + Ruta("missing.jpg")},
        {Ruta("folder.jpg"), "JPEG: "},
        {Ruta("text.jpg"), "JPEG: Not a JPEG file: starts with 0x3c 0x68"},
        {Ruta("empty.jpg"), "JPEG: Premature end of JPEG file"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        Raster r(M());
        EXPECT_FALSE(r.Abre(c.fichero));
        EXPECT_EQ(r.Error().rfind(c.texto, 0), 0u) << r.Error();
        EXPECT_EQ(r.r.datos, nullptr);
    }
}

// Records the host got wrong, zone sizes out of range, a callback that makes no image and a
// stop asked between rows: false or 0 with a text.
TEST_F(PlugInJPEG, ZoneCallsRefuseBadRecordsSizesAndStop)
{
    const std::string ruta = Escribe("calls.jpg", Comprime(13, 7, 3, TJSAMP_420));
    Comprueba_Llamadas(M(), ruta, "JPEG: ");
}

// The type list, the version and the plug-in host's loading of the module.
TEST_F(PlugInJPEG, LoadsThroughThePlugInHost)
{
    EXPECT_EQ(M().version(), 4);
    EXPECT_STREQ(M().tipos(), "1|JPEG image|jpg|1|JPEG image|jpeg|");
    Carga_Por_Host(M(), Ruta("host"), "OrvexPlugIn_JPEG.so", {"jpg", "jpeg"}, "Orvex JPEG reader, libjpeg-turbo 2.");
}

}  // namespace
