// The PNG reader plug-in, loaded as the built module: every colour type and depth against
// pypng's reading of the same file (tools/write_png_fixtures.py), zones, bad input, and the
// module through the plug-in host.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "graphics/DibIG.h"
#include "maps/TListaMapasPlugIn.h"
#include "maps/TPlugInPeticion.h"
#include "platform/library/LibrarySwitchFake.h"

namespace {

namespace fs = std::filesystem;

using FnAbreRaster = bool (*)(const char*, TPlugInRaster*, TPlugInTexto*);
using FnAbreZona = int (*)(TPlugInRaster*, int, int, int, int, int*, int*, TPlugInZona*, TPlugInTexto*,
                           TMonitorProcessPlugIn*);
using FnCierraRaster = void (*)(TPlugInRaster*);

// The module's entry points, bound once.
struct Modulo {
    // A failed load leaves every pointer null and is reported by SetUp. RTLD_NOW makes an
    // unresolved symbol fail here and not in the middle of a test, and RTLD_LOCAL keeps the
    // module's names out of the lookup of other libraries.
    Modulo()
    {
        handle = dlopen(ORVEX_PNG_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return;
        version = reinterpret_cast<int (*)()>(dlsym(handle, "OrvexPlugIn_Version"));
        tipos = reinterpret_cast<const char* (*)()>(dlsym(handle, "OrvexPlugIn_GetTipoArchivos"));
        abre_raster = reinterpret_cast<FnAbreRaster>(dlsym(handle, "OrvexPlugIn_Abre_Raster"));
        abre_zona = reinterpret_cast<FnAbreZona>(dlsym(handle, "OrvexPlugIn_Abre_Zona"));
        cierra_raster = reinterpret_cast<FnCierraRaster>(dlsym(handle, "OrvexPlugIn_Cierra_Raster"));
    }
    void* handle = nullptr;
    int (*version)() = nullptr;
    const char* (*tipos)() = nullptr;
    FnAbreRaster abre_raster = nullptr;
    FnAbreZona abre_zona = nullptr;
    FnCierraRaster cierra_raster = nullptr;
};

// The module is loaded at the first call and is not unloaded here, so the function pointers stay
// valid for all tests, including the destructors of their rasters.
const Modulo& M()
{
    static const Modulo m;
    return m;
}

// The plug-in reports text through this callback, so the DString is assigned by the test's code;
// the assignment replaces any earlier text.
void Copia(TPlugInTexto* r, const char* texto) { *r->destino = texto; }

// The host's image callback: a TDibIG made from the record.
bool Crea_Imagen(TPlugInZona* z)
{
    // The record carries the image as an untyped pointer; the cast holds because Raster::Zona
    // stores the address of a TDibIG there.
    auto* dib = static_cast<TDibIG*>(z->dib);
    if (!dib->Crea(z->ancho, z->alto, z->bits, z->formato, z->paleta)) {
        z->pixeles = nullptr;
        return false;
    }
    // The pixels belong to the dib, and the plug-in writes straight into them. The row size is
    // taken from the dib too, because standard DIB rows are padded to 4 bytes: 13 pixels of 24
    // bits take 39 bytes and occupy 40.
    z->pixeles = static_cast<uint8_t*>(dib->GetBits());
    z->bytes_fila = dib->LineSizeBytes();
    return true;
}

// An image callback that always refuses, to reach the plug-in's failure path.
bool Sin_Imagen(TPlugInZona* z)
{
    z->pixeles = nullptr;
    return false;
}

// A progress object that asks to stop from its n-th question on.
class Parada final : public TMonitorProcessPlugIn {
public:
    explicit Parada(int n) : n(n) {}
    void Start(int) override {}
    void Incre(int) override {}
    // Counts before comparing: with n = 4 the first three questions answer false and the fourth
    // true. The tests also read preguntas to learn how often the plug-in asked.
    bool HayStop() override { return ++preguntas >= n; }
    int n, preguntas = 0;
};

// One open raster with its records.
struct Raster {
    // The size is set after the memset, which would wipe it; the plug-in compares it with its own
    // and refuses a record that differs.
    Raster()
    {
        std::memset(&r, 0, sizeof r);
        r.tamanyo = sizeof r;
        r.indice = -1;
    }
    // Runs after a failed open and after an explicit close too, so the plug-in's close must accept
    // a record that holds nothing open. The null check covers a module that did not load.
    ~Raster()
    {
        if (M().cierra_raster) M().cierra_raster(&r);
    }
    bool Abre(const std::string& nombre)
    {
        // Cleared first, so that any text found afterwards comes from this call.
        error = "";
        return M().abre_raster(nombre.c_str(), &r, &receptor);
    }
    // A zone at the given size; the result code.
    int Zona(int l, int rt, int t, int b, int w, int h, TMonitorProcessPlugIn* progreso = nullptr,
             bool (*crea)(TPlugInZona*) = Crea_Imagen)
    {
        // Each call starts from a blank record, so nothing from an earlier zone can pass for this
        // one's result. The dib is shared by all zones of the raster, so compare the pixels of one
        // zone before asking for the next.
        std::memset(&z, 0, sizeof z);
        z.tamanyo = sizeof z;
        z.dib = &dib;
        z.crea = crea;
        z.escala = -1.0f;
        // These two go in as the size asked and come back as the size made: a partly outside zone
        // asked at 12 x 7 returns 6 x 5.
        ancho = w;
        alto = h;
        error = "";
        return M().abre_zona(&r, l, rt, t, b, &ancho, &alto, &z, &receptor, progreso);
    }
    // Pixel (x, y) of the last zone as R, G, B, A (A 255 for 24-bit zones).
    std::vector<uint8_t> Pixel(int x, int y) const
    {
        // Valid only after a zone that answered 1, with x and y inside the returned size; nothing
        // is checked here. DIB pixels are stored as B, G, R, so the bytes are taken in reverse to
        // match the reference.
        const int c = z.bits / 8;
        const uint8_t* p = z.pixeles + size_t(y) * size_t(z.bytes_fila) + size_t(x) * size_t(c);
        return {p[2], p[1], p[0], c == 4 ? p[3] : uint8_t(255)};
    }
    TPlugInRaster r;
    TPlugInZona z;
    TDibIG dib;
    DString error;
    // Holds the address of this object's own error, so a copied Raster would still report into the
    // first one.
    TPlugInTexto receptor{Copia, &error};
    int ancho = 0, alto = 0;
};

// A file that cannot be opened gives an empty string, which the callers notice by size or by a
// failed search.
std::string Lee_Fichero(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Opening truncates, so a name used again keeps no tail of a longer earlier file.
void Escribe_Fichero(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Pixel (x, y) of pypng's RGBA reading of an image w pixels wide.
std::vector<uint8_t> Rgba(const std::string& referencia, int w, int x, int y)
{
    // The reference has 4 bytes a pixel and no row padding: in an image 13 wide, pixel (2, 1)
    // starts at byte (1 * 13 + 2) * 4 = 60.
    const auto* e = reinterpret_cast<const uint8_t*>(referencia.data()) + (size_t(y) * size_t(w) + size_t(x)) * 4;
    return std::vector<uint8_t>(e, e + 4);
}

// The tests share one temporary folder, filled once by the fixture script. They also write their
// own files there, so a new test must not reuse a fixture's name.
class PlugInPNG : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // mkdtemp replaces the X's in place, so this must be a writable array, and its text is
        // copied only after the call.
        char templ[] = "/tmp/orvex-png-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        carpeta = new std::string(templ);
        const std::string orden = "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/write_png_fixtures.py " + *carpeta;
        ASSERT_EQ(std::system(orden.c_str()), 0) << "the fixture writer needs pypng (python3-png)";
    }
    static void TearDownTestSuite()
    {
        fs::remove_all(*carpeta);
        delete carpeta;
        carpeta = nullptr;
    }
    // The first SetUp triggers the load. A fatal failure here skips the test body, so the bodies
    // use the entry points without testing the handle.
    void SetUp() override { ASSERT_NE(M().handle, nullptr) << dlerror(); }
    static std::string Ruta(const std::string& nombre) { return *carpeta + "/" + nombre; }

    static std::string* carpeta;
};
std::string* PlugInPNG::carpeta = nullptr;

// Every fixture read whole equals pypng's RGBA reading of it; images with alpha or a
// transparent colour come as 32 bits, the others as 24.
TEST_F(PlugInPNG, EveryColourTypeAndDepthReadsAsPypngReadsIt)
{
    struct Caso {
        const char* nombre;
        int bits;
    };
    // The depth follows transparency, not the file's own depth: grey1 and rgb16 both come as 24
    // bits, grey1_trns and rgb16's counterpart with alpha, rgba16, as 32.
    const Caso casos[] = {
        {"grey1", 24},          {"grey2", 24},          {"grey4", 24},          {"grey8", 24},
        {"grey16", 24},         {"grey1_trns", 32},     {"grey2_trns", 32},     {"grey4_trns", 32},
        {"grey8_trns", 32},     {"grey16_trns", 32},    {"palette1", 24},       {"palette2", 24},
        {"palette4", 24},       {"palette8", 24},       {"palette1_trns", 32},  {"palette2_trns", 32},
        {"palette4_trns", 32},  {"palette8_trns", 32},  {"rgb8", 24},           {"rgb16", 24},
        {"rgb8_trns", 32},      {"grey_alpha8", 32},    {"grey_alpha16", 32},   {"rgba8", 32},
        {"rgba16", 32},         {"adam7_rgb8", 24},     {"adam7_grey1", 24},    {"adam7_palette4", 32},
        {"adam7_rgba16", 32},   {"adam7_3x2", 24},      {"one_rgb", 24},        {"one_rgba", 32},
        {"wide5000", 24},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string referencia = Lee_Fichero(Ruta(std::string(c.nombre) + ".rgba"));
        Raster r;
        ASSERT_TRUE(r.Abre(Ruta(std::string(c.nombre) + ".png"))) << r.error.c_str();
        // The record gives the height as a negative number, the DIB sign for rows stored top to
        // bottom. The check below stops a wrong sign before it becomes a huge size_t.
        const int w = r.r.ancho, h = -r.r.alto;
        ASSERT_GT(h, 0);
        // Fatal, because Rgba would otherwise index past the end of a short or missing reference.
        ASSERT_EQ(referencia.size(), size_t(w) * size_t(h) * 4);
        EXPECT_EQ(r.r.bits, c.bits);
        // Both sides must be under the limit: 1099 x 1099 counts as small, 1100 x 1 does not.
        EXPECT_EQ(r.r.pequena, w < 1100 && h < 1100 ? 1 : 0);
        ASSERT_EQ(r.Zona(0, w - 1, 0, h - 1, w, h), 1) << r.error.c_str();
        EXPECT_EQ(r.ancho, w);
        EXPECT_EQ(r.alto, h);
        EXPECT_EQ(r.z.ancho, w);
        EXPECT_EQ(r.z.alto, -h);
        EXPECT_EQ(r.z.bits, c.bits);
        EXPECT_EQ(r.dib.Height(), -h);
        int distintos = 0;
        // All differing pixels are counted but only the first three are printed, so a wrong
        // decoder does not flood the log.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (r.Pixel(x, y) != Rgba(referencia, w, x, y) && distintos++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
        EXPECT_EQ(distintos, 0);
    }
}

// Zones: nearest pixels at a reduced size, clipping that keeps the scale, a right edge equal to
// the width as the last pixel, and zones outside the image (result 2).
TEST_F(PlugInPNG, ZonesSampleNearestPixelsInsideTheClippedRectangle)
{
    const std::string referencia = Lee_Fichero(Ruta("rgb8.rgba"));
    struct Caso {
        const char* nombre;
        // Source edges are inclusive: 0 to 11 is 12 columns. The image is 13 x 7, so its last
        // pixel is (12, 6).
        int l, r, t, b, w, h;
        int resultado, w_salida, h_salida;
        int x0, y0, paso_x, paso_y;  // source pixel of output (i, j): (x0 + i * paso_x, y0 + j * paso_y)
    };
    // In the halved case 12 columns go into 6, so output i covers sources 2i and 2i + 1 and takes
    // the second: x0 = 1, step 2. In the clipped case columns -6 to 5 at 12 wide are one to one,
    // and columns 0 to 5 and rows 0 to 4 remain, hence 6 x 5.
    const Caso casos[] = {
        {"halved: every second pixel, centres", 0, 11, 0, 5, 6, 3, 1, 6, 3, 1, 1, 2, 2},
        {"one to one inside", 3, 7, 2, 4, 5, 3, 1, 5, 3, 3, 2, 1, 1},
        {"right and bottom equal to the size: the last pixel", 12, 13, 6, 7, 2, 2, 1, 1, 1, 12, 6, 1, 1},
        {"half outside to the left and top: clipped, same scale", -6, 5, -2, 4, 12, 7, 1, 6, 5, 0, 0, 1, 1},
        {"a single pixel blown up keeps its size asked", 4, 4, 3, 3, 3, 2, 1, 3, 2, 4, 3, 0, 0},
        {"left of the image", -10, -1, 0, 6, 10, 7, 2, 0, 0, 0, 0, 0, 0},
        {"below the image", 0, 12, 7, 20, 13, 14, 2, 0, 0, 0, 0, 0, 0},
        {"an inverted rectangle", 5, 4, 0, 6, 1, 7, 2, 0, 0, 0, 0, 0, 0},
    };
    // One raster serves all cases, and they go back from row 6 to row 0, so a zone must not depend
    // on where the previous one stopped reading.
    Raster r;
    ASSERT_TRUE(r.Abre(Ruta("rgb8.png"))) << r.error.c_str();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(r.Zona(c.l, c.r, c.t, c.b, c.w, c.h), c.resultado) << r.error.c_str();
        // Result 2 brings no image, so there are no pixels to compare.
        if (c.resultado != 1) continue;
        ASSERT_EQ(r.ancho, c.w_salida);
        ASSERT_EQ(r.alto, c.h_salida);
        for (int j = 0; j < c.h_salida; ++j)
            for (int i = 0; i < c.w_salida; ++i)
                EXPECT_EQ(r.Pixel(i, j), Rgba(referencia, 13, c.x0 + i * c.paso_x, c.y0 + j * c.paso_y)) << i << "," << j;
    }
}

// A file cut at any byte fails with a "PNG: " text, unless all its rows came before the cut, in
// which case the pixels are right; bad checksums fail with libpng's text.
TEST_F(PlugInPNG, FilesCutAnywhereOrWithBadChecksumsFailWithAText)
{
    for (const char* nombre : {"rgb8", "adam7_palette4", "palette2_trns"}) {
        SCOPED_TRACE(nombre);
        const std::string entero = Lee_Fichero(Ruta(std::string(nombre) + ".png"));
        const std::string referencia = Lee_Fichero(Ruta(std::string(nombre) + ".rgba"));
        const std::string cortado = Ruta("cut.png");
        // Runs from the empty file to one byte short of the whole, with a new raster for each cut
        // so that no state is carried over.
        for (size_t n = 0; n < entero.size(); ++n) {
            Escribe_Fichero(cortado, entero.substr(0, n));
            Raster r;
            if (!r.Abre(cortado)) {
                EXPECT_EQ(std::string(r.error.c_str()).rfind("PNG: ", 0), 0u) << n;
                continue;
            }
            const int w = r.r.ancho, h = -r.r.alto;
            const int res = r.Zona(0, w - 1, 0, h - 1, w, h);
            if (res != 1) {
                // The zone is the whole image, so the answer "outside" (2) would be wrong here; a
                // cut has to count as a failure.
                EXPECT_EQ(res, 0) << n;
                EXPECT_EQ(std::string(r.error.c_str()).rfind("PNG: ", 0), 0u) << n;
                continue;
            }
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) ASSERT_EQ(r.Pixel(x, y), Rgba(referencia, w, x, y)) << "cut at " << n;
        }
    }
    // The CRC of IHDR (bytes 29-32) and of the first IDAT.
    const std::string entero = Lee_Fichero(Ruta("rgb8.png"));
    std::string ihdr = entero;
    // The signature takes 8 bytes, then come 4 of length, 4 of type and 13 of data, so the
    // checksum starts at 29. Changing one bit of it leaves the header's values intact, and only
    // the check can fail.
    ihdr[30] = char(ihdr[30] ^ 1);
    Escribe_Fichero(Ruta("crc.png"), ihdr);
    Raster a;
    EXPECT_FALSE(a.Abre(Ruta("crc.png")));
    EXPECT_NE(std::string(a.error.c_str()).find("CRC"), std::string::npos) << a.error.c_str();
    const size_t idat = entero.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk length is the 4 big-endian bytes just before its type. Each goes through uint8_t
    // first, since a signed char of 0x80 or more would spread its sign over the higher bits.
    const size_t longitud = (size_t(uint8_t(entero[idat - 4])) << 24) | (size_t(uint8_t(entero[idat - 3])) << 16) |
                            (size_t(uint8_t(entero[idat - 2])) << 8) | size_t(uint8_t(entero[idat - 1]));
    std::string datos = entero;
    // Skipping the 4 type bytes and the data lands on the first byte of the checksum.
    datos[idat + 4 + longitud] = char(datos[idat + 4 + longitud] ^ 1);
    Escribe_Fichero(Ruta("crc.png"), datos);
    Raster b;
    // The open reads the header and not the image data, so this damage shows only when the zone
    // decodes the rows.
    ASSERT_TRUE(b.Abre(Ruta("crc.png"))) << b.error.c_str();
    EXPECT_EQ(b.Zona(0, 12, 0, 6, 13, 7), 0);
    EXPECT_NE(std::string(b.error.c_str()).find("CRC"), std::string::npos) << b.error.c_str();
}

// What the open refuses, each with its text.
TEST_F(PlugInPNG, OpeningRefusesBadFilesWithATexts)
{
    Escribe_Fichero(Ruta("text.png"), "<html>not an image</html>");
    Escribe_Fichero(Ruta("empty.png"), "");
    fs::create_directory(Ruta("folder.png"));
    struct Caso {
        std::string fichero;
        std::string texto;  // the error begins with it
    };
    // Where the text is just "PNG: ", the test fixes the prefix and leaves the rest of the message
    // open.
    const Caso casos[] = {
        {Ruta("missing.png"), "PNG: cannot open " + Ruta("missing.png")},
        {Ruta("folder.png"), "PNG: "},
        {Ruta("text.png"), "PNG: Not a PNG file"},
        {Ruta("empty.png"), "PNG: file cut short"},
        {Ruta("bad_zero.png"), "PNG: "},
        {Ruta("bad_wide.png"), "PNG: "},
        {Ruta("adam7_1100.png"), "PNG: an interlaced image is read only below 1100 pixels a side: 1100 x 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        Raster r;
        EXPECT_FALSE(r.Abre(c.fichero));
        // rfind with position 0 can match only at the start, so this is a "begins with" test.
        EXPECT_EQ(std::string(r.error.c_str()).rfind(c.texto, 0), 0u) << r.error.c_str();
        EXPECT_EQ(r.r.datos, nullptr);
    }
}

// Records the host got wrong, zone sizes out of range, a callback that makes no image and a
// stop: false or 0 with a text.
TEST_F(PlugInPNG, ZoneCallsRefuseBadRecordsSizesAndStop)
{
    // A receiver of its own, because the first call passes no raster record at all.
    DString error;
    TPlugInTexto receptor{Copia, &error};
    EXPECT_FALSE(M().abre_raster(Ruta("rgb8.png").c_str(), nullptr, &receptor));
    EXPECT_STREQ(error.c_str(), "PNG: no raster record");
    Raster handheld;
    handheld.r.tamanyo = 52;  // the handheld's 32-bit record
    EXPECT_FALSE(handheld.Abre(Ruta("rgb8.png")));
    EXPECT_EQ(std::string(handheld.error.c_str()), "PNG: the raster record's size 52 is not this plug-in's " +
                                                       std::to_string(sizeof(TPlugInRaster)));

    Raster r;
    ASSERT_TRUE(r.Abre(Ruta("rgb8.png")));
    // The entry point is called directly from here, since Raster::Zona always supplies a valid
    // record and receiver.
    int w = 13, h = 7;
    EXPECT_EQ(M().abre_zona(&r.r, 0, 12, 0, 6, &w, &h, nullptr, &r.receptor, nullptr), 0);
    EXPECT_STREQ(r.error.c_str(), "PNG: a zone call without its records");
    // With no receiver there is nowhere to put a text, so only the result can be checked.
    EXPECT_EQ(M().abre_zona(nullptr, 0, 12, 0, 6, &w, &h, &r.z, nullptr, nullptr), 0);
    TPlugInZona z560;
    // The raster is open and the rectangle valid, so the refusal has to come from the record's
    // size.
    std::memset(&z560, 0, sizeof z560);
    z560.tamanyo = 560;
    EXPECT_EQ(M().abre_zona(&r.r, 0, 12, 0, 6, &w, &h, &z560, &r.receptor, nullptr), 0);
    EXPECT_EQ(std::string(r.error.c_str()), "PNG: the zone record's size 560 is not this plug-in's " +
                                                std::to_string(sizeof(TPlugInZona)));
    // Just outside both limits, one side at a time: 0 and -1 below, 16385 above, with the other
    // side kept valid.
    for (const auto& [zw, zh] : std::vector<std::pair<int, int>>{{0, 7}, {13, 0}, {-1, 7}, {16385, 7}, {13, 16385}}) {
        EXPECT_EQ(r.Zona(0, 12, 0, 6, zw, zh), 0) << zw << "x" << zh;
        EXPECT_EQ(std::string(r.error.c_str()).rfind("PNG: a zone is 1 to 16384 pixels a side", 0), 0u);
    }
    EXPECT_EQ(r.Zona(0, 12, 0, 6, 13, 7, nullptr, Sin_Imagen), 0);
    EXPECT_STREQ(r.error.c_str(), "PNG: the zone image could not be made");
    // The stop is asked before every row.
    Parada parada(4);
    // The zone has 7 rows and the fourth question stops it. The count staying at 4 shows that the
    // plug-in does not ask again after a yes.
    EXPECT_EQ(r.Zona(0, 12, 0, 6, 13, 7, &parada), 0);
    EXPECT_STREQ(r.error.c_str(), "PNG: stopped");
    EXPECT_EQ(parada.preguntas, 4);
    Parada nunca(1000);
    EXPECT_EQ(r.Zona(0, 12, 0, 6, 13, 7, &nunca), 1);
    // One question for each of the 7 rows; the full result also shows that a stopped zone leaves
    // the raster usable.
    EXPECT_EQ(nunca.preguntas, 7);
    // A closed raster answers no zone.
    M().cierra_raster(&r.r);
    EXPECT_EQ(r.r.datos, nullptr);
    EXPECT_EQ(r.Zona(0, 12, 0, 6, 13, 7), 0);
    EXPECT_STREQ(r.error.c_str(), "PNG: the raster is not open");
}

// 30,000 x 30,000 pixels in about 100 KB: the open reads only the header, and a zone of the top
// rows decodes only those rows, one at a time.
TEST_F(PlugInPNG, AHugeImageStreamsItsRows)
{
    Raster r;
    ASSERT_TRUE(r.Abre(Ruta("huge30000.png"))) << r.error.c_str();
    EXPECT_EQ(r.r.ancho, 30000);
    EXPECT_EQ(r.r.alto, -30000);
    EXPECT_EQ(r.r.pequena, 0);
    EXPECT_EQ(r.r.bits, 24);
    // 30000 x 100 source pixels become 300 x 1, so each output pixel stands for a block of 100 x
    // 100. Decoded whole at 24 bits, the image would need 2.7 GB.
    ASSERT_EQ(r.Zona(0, 29999, 0, 99, 300, 1), 1) << r.error.c_str();
    EXPECT_EQ(r.Pixel(0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    // The corner pixel itself is white while the reduced zone gave black, so the reduced pixel was
    // not taken from the corner of its block.
    ASSERT_EQ(r.Zona(0, 0, 0, 0, 1, 1), 1);
    EXPECT_EQ(r.Pixel(0, 0), (std::vector<uint8_t>{255, 255, 255, 255}));
}

// The module exports its entry points and nothing else of its own.
TEST_F(PlugInPNG, ExportsJustItsEntryPoints)
{
    EXPECT_EQ(M().version(), 4);
    EXPECT_STREQ(M().tipos(), "1|PNG image|png|");
    // Lists the dynamic symbols that the built file defines, which is what another program could
    // bind to.
    FILE* p = popen("nm -D --defined-only " ORVEX_PNG_PLUGIN, "r");
    ASSERT_NE(p, nullptr);
    std::set<std::string> nombres;
    char linea[512];
    while (std::fgets(linea, sizeof linea, p) != nullptr) {
        char tipo[8], nombre[400];
        // The address is skipped, and the widths 7 and 399 leave room for the final null in the
        // buffers. T and W are global and weak code symbols; data symbols are not compared.
        if (std::sscanf(linea, "%*s %7s %399s", tipo, nombre) == 2 && (tipo[0] == 'T' || tipo[0] == 'W'))
            nombres.insert(nombre);
    }
    pclose(p);
    std::set<std::string> propios;
    // _init and _fini come from the toolchain, not from the plug-in's source.
    for (const std::string& n : nombres)
        if (n.rfind("_init", 0) != 0 && n.rfind("_fini", 0) != 0) propios.insert(n);
    // The sets must be equal, so a new entry point has to be added here as well.
    EXPECT_EQ(propios, (std::set<std::string>{"OrvexPlugIn_Version", "OrvexPlugIn_VersionStr", "OrvexPlugIn_Init",
                                               "OrvexPlugIn_Close", "OrvexPlugIn_GetTipoArchivos",
                                               "OrvexPlugIn_Abre_Raster", "OrvexPlugIn_Abre_Zona",
                                               "OrvexPlugIn_Cierra_Raster"}));
}

// The plug-in host loads the real module from the library folder: no error, a PNG reader.
TEST_F(PlugInPNG, LoadsThroughThePlugInHost)
{
    // The library folder holds this one module, which is why exactly one plug-in is expected
    // below.
    const std::string lib = Ruta("lib"), temporal = Ruta("temp");
    fs::create_directory(lib);
    fs::create_directory(temporal);
    fs::copy_file(ORVEX_PNG_PLUGIN, lib + "/OrvexPlugIn_PNG.so");
    plat::SetLibraryFolder(lib);
    // Both the library folder and this setting are shared by the whole process, so the old path is
    // copied before it is overwritten and put back at the end.
    const std::string temporal_antes = Config->Directorios.Temporal.c_str();
    Config->Directorios.Temporal = temporal.c_str();
    {
        // The list lives in an inner block, so it is gone before the folders are restored.
        TListaMapasPlugIn lista;
        // Starts with a text so that the empty string below proves Init_PlugIns clears it.
        DString error("stale");
        EXPECT_TRUE(lista.Init_PlugIns(error));
        EXPECT_STREQ(error.c_str(), "");
        ASSERT_EQ(lista.Num_PlugIns(), 1);
        EXPECT_TRUE(lista.Lee_Tipo("\\Maps\\a.PNG"));
        EXPECT_TRUE(lista.Puede_Leer(PLUGIN_RASTER, "b.png"));
        // The same file name is refused as a map: the answer depends on the kind asked for as well
        // as on the extension.
        EXPECT_FALSE(lista.Puede_Leer(PLUGIN_MAPA, "b.png"));
        const TFormatMapaPlugIn* p = lista.Busca_PlugIn(PLUGIN_RASTER, "x.png");
        ASSERT_NE(p, nullptr);
        // Only the start is compared, as the rest depends on the libpng in use.
        EXPECT_EQ(std::string(p->Version_Str().c_str()).rfind("Orvex PNG reader, libpng ", 0), 0u);
        lista.Cierra_Todos();
    }
    Config->Directorios.Temporal = temporal_antes.c_str();
    plat::SetLibraryFolder("");
}

}  // namespace
