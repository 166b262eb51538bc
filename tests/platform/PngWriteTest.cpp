// The 16-bit surfaces as PNG files: pypng (Debian's python3-png) reads each pixel back as the
// surface's 565 word widened by bit replication; failures leave no file.
#include "platform/png/PngWrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The rows of the PNG file as pypng's asRGB8 gives them, "W H" then one line of numbers a row.
std::string Lee_Con_Pypng(const std::string& ruta)
{
    const std::string orden = "/usr/bin/python3 -c 'import png,sys\n"
                              "w,h,rows,info=png.Reader(filename=sys.argv[1]).asRGB8()\n"
                              "print(w,h,info[\"bitdepth\"],info[\"planes\"])\n"
                              "[print(*r) for r in rows]' " + ruta + " 2>&1";
    std::string out;
    FILE* p = popen(orden.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

struct Carpeta {
    Carpeta()
    {
        char plantilla[] = "/tmp/orvex-png-XXXXXX";
        ruta = mkdtemp(plantilla);
    }
    ~Carpeta()
    {
        std::error_code ec;
        fs::remove_all(ruta, ec);
    }
    std::string ruta;
};

}  // namespace

TEST(PngWriteTest, EveryPixelReadsBackAsItsWordWidenedByBitReplication)
{
    if (!fs::exists("/usr/lib/python3/dist-packages/png.py")) GTEST_SKIP() << "pypng (python3-png) is not installed";
    Carpeta carpeta;
    // Three pixels a row and a padded stride: black, white, the pure channels, and odd values.
    const int ancho = 3, alto = 3, paso = 8;
    std::vector<uint16_t> palabras = {0x0000, 0xFFFF, 0xF800, 0xDEAD, 0x07E0, 0x001F, 0xBEEF, 0x0841, 0x8410,
                                      0x1234, 0x7BEF, 0xFFE0};
    const plat::WindowSurface s{palabras.data(), ancho, alto, paso};
    std::ostringstream esperado;
    esperado << ancho << " " << alto << " 8 3\n";
    for (int y = 0; y < alto; ++y) {
        for (int x = 0; x < ancho; ++x) {
            const unsigned v = palabras[size_t(y) * (paso / 2) + size_t(x)];
            const unsigned r = v >> 11, g = v >> 5 & 63, b = v & 31;
            esperado << (x ? " " : "") << (r << 3 | r >> 2) << " " << (g << 2 | g >> 4) << " " << (b << 3 | b >> 2);
        }
        esperado << "\n";
    }
    const std::string ruta = carpeta.ruta + "/s.png";
    std::string error;
    ASSERT_TRUE(plat::WriteSurfacePng(s, ruta, &error)) << error;
    EXPECT_EQ(Lee_Con_Pypng(ruta), esperado.str());
    EXPECT_FALSE(fs::exists(ruta + ".part"));
}

TEST(PngWriteTest, AWindowsClientSurfaceIsWrittenAndFailuresLeaveNoFile)
{
    Carpeta carpeta;
    plat::HWND w = plat::CreateHeadlessWindow(800, 480);
    ASSERT_NE(w, nullptr);
    std::string error;
    const std::string ruta = carpeta.ruta + "/w.png";
    ASSERT_TRUE(plat::WriteWindowPng(w, ruta, &error)) << error;
    if (fs::exists("/usr/lib/python3/dist-packages/png.py")) {
        EXPECT_EQ(Lee_Con_Pypng(ruta).substr(0, 12), "800 480 8 3\n");
    }
    // A folder that does not exist, an empty surface, a dead window.
    const std::string sin_carpeta = carpeta.ruta + "/missing/w.png";
    EXPECT_FALSE(plat::WriteWindowPng(w, sin_carpeta, &error));
    EXPECT_NE(error.find(sin_carpeta), std::string::npos) << error;
    const plat::WindowSurface vacia{nullptr, 0, 0, 0};
    EXPECT_FALSE(plat::WriteSurfacePng(vacia, carpeta.ruta + "/v.png", &error));
    EXPECT_FALSE(fs::exists(carpeta.ruta + "/v.png"));
    plat::DestroyWindow(w);
    EXPECT_FALSE(plat::WriteWindowPng(w, carpeta.ruta + "/d.png", &error));
    EXPECT_FALSE(fs::exists(carpeta.ruta + "/d.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta.ruta), fs::directory_iterator()), 1) << "only w.png";
}
