/*
 * Builds BMP files in memory, loads them and checks the resulting bitmap section or the logged
 * reason for a refusal. Carga loads one picture and leaves its handle in the fixture, Pixel reads
 * from the description it returns, and TearDownBitmap must free the handle before the next load
 * overwrites it. Falla covers the opposite path, where the load gives null and logs one line. The
 * last test goes through a file name and so needs the mounted temporary folders of the base
 * fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/MountFixture.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/LoadDIBitmap.h"
#include "platform/log/PlatformLog.h"
#include "support/EscribeBMP.h"

namespace {

// The lines the loader logs while a test runs.
std::vector<std::string> lineas;
void Guarda(const char* linea) { lineas.push_back(linea); }

// Adds log capture to the mounted folders. The base is set up first and torn down last, so the
// sink is in place only while the mounts exist.
class LoadDIBitmap : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        lineas.clear();
        anterior = plat::InstallLogSink(Guarda);
    }
    void TearDown() override
    {
        plat::InstallLogSink(anterior);
        MountFixture::TearDown();
    }

    // Loads bytes, checks the section's size and depth and gives its description.
    plat::DIBSECTION Carga(const std::string& bytes, int w, int h, int bpp)
    {
        // Kept in the fixture and not returned, so the test can release it after it has finished
        // reading pixels from the section's memory.
        hb = plat::LoadDIBitmapFromMemory(bytes.data(), bytes.size());
        plat::DIBSECTION ds = {};
        EXPECT_NE(hb, nullptr);
        if (hb == nullptr) return ds;
        // The full DIBSECTION size as the result shows that the handle is a section and not a
        // plain bitmap, for which less would be filled in.
        EXPECT_EQ(plat::GetObjectW(hb, sizeof ds, &ds), int(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmWidth, w);
        EXPECT_EQ(ds.dsBmih.biHeight, h);  // bottom-up
        EXPECT_EQ(ds.dsBm.bmBitsPixel, bpp);
        return ds;
    }
    // The bytes of the picture's pixel (x, y), y = 0 the top, of a bottom-up section.
    static const uint8_t* Pixel(const plat::DIBSECTION& ds, int x, int y)
    {
        // Rows lie bottom first, so y is counted back from the last row. With a stride of 24
        // bytes, 3 rows and 24 bits per pixel, pixel (1, 0) is at 24 * 2 + 1 * 24 / 8 = 51. Whole
        // bytes per pixel are needed, so this does not work below 8 bits.
        return static_cast<const uint8_t*>(ds.dsBm.bmBits) + size_t(ds.dsBm.bmWidthBytes) * (ds.dsBm.bmHeight - 1 - y) +
               size_t(x) * ds.dsBm.bmBitsPixel / 8;
    }
    // Loading bytes fails, logging a line that holds why.
    void Falla(const std::string& bytes, const char* why)
    {
        // Emptied first, so the count below covers this load alone.
        lineas.clear();
        EXPECT_EQ(plat::LoadDIBitmapFromMemory(bytes.data(), bytes.size()), nullptr) << why;
        ASSERT_EQ(lineas.size(), 1u) << why;
        EXPECT_NE(lineas[0].find(why), std::string::npos) << lineas[0];
    }
    // Call it after every successful Carga. The handle goes back to null, so a second call, or one
    // after a failed load, does nothing.
    void TearDownBitmap()
    {
        if (hb) plat::DeleteObject(hb);
        hb = nullptr;
    }

    plat::LogSink anterior = nullptr;
    plat::HBITMAP hb = nullptr;
};

TEST_F(LoadDIBitmap, FilesOfEightBitsOrLessBecomeTwentyFourBits)
{
    const std::vector<uint32_t> tabla = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    for (int bpp : {1, 4, 8}) {
        SCOPED_TRACE(bpp);
        // One bit can index just two colours; the deeper files use five, which is also a palette
        // shorter than the 16 or 256 entries the depth allows.
        const int n = bpp == 1 ? 2 : 5;
        const std::vector<uint32_t> t(tabla.begin(), tabla.begin() + n);
        const plat::DIBSECTION ds =
            Carga(EscribeBMP(7, 3, bpp, t, [n](int x, int y) { return uint32_t((x + y) % n); }), 7, 3, 24);
        // Without a section the description is all zeros and its bits pointer is null, so the
        // pixels must not be read.
        if (!hb) continue;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 7; ++x) {
                const uint32_t c = t[(x + y) % n];
                const uint8_t* p = Pixel(ds, x, y);
                // Bytes are stored blue, green, red. At x = 4, y = 0 with five colours the index
                // is 4, so 0x123456 must lie in memory as 56 34 12.
                EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16, int(c)) << x << "," << y;
            }
        TearDownBitmap();
    }
}

TEST_F(LoadDIBitmap, SixteenBitFilesBecome565AndDeeperOnesKeepTheirDepth)
{
    // 555 red without masks, and 565 green with them.
    plat::DIBSECTION ds = Carga(EscribeBMP(3, 2, 16, {}, [](int, int) { return 0x7C00u; }), 3, 2, 16);
    EXPECT_EQ(ds.dsBmih.biCompression, plat::BI_BITFIELDS);
    // The red mask of 565. Full red in 555 is 0x7C00 (bits 10 to 14) and must move up one bit to
    // 0xF800.
    EXPECT_EQ(ds.dsBitfields[0], 0xF800u);
    EXPECT_EQ(Pixel(ds, 2, 1)[0] | Pixel(ds, 2, 1)[1] << 8, 0xF800);
    TearDownBitmap();
    ds = Carga(EscribeBMP(3, 2, 16, {}, [](int, int) { return 0x07E0u; }, true), 3, 2, 16);
    // With masks in the file the value stays as it is. Read as 555 it would have meant red 1 and
    // green 31, and the result would differ.
    EXPECT_EQ(Pixel(ds, 0, 0)[0] | Pixel(ds, 0, 0)[1] << 8, 0x07E0);
    TearDownBitmap();
    // 24 bits stored top-down come out bottom-up with the picture kept.
    ds = Carga(EscribeBMP(5, 4, 24, {}, [](int x, int y) { return uint32_t(x * 16 + y); }, false, true), 5, 4, 24);
    // The low byte is blue, 3 * 16 + 2 = 50. If the rows had not been turned over, this position
    // would hold picture row 1 and read 49.
    EXPECT_EQ(Pixel(ds, 3, 2)[0], 3 * 16 + 2);
    TearDownBitmap();
    ds = Carga(EscribeBMP(2, 2, 32, {}, [](int x, int y) { return 0xFF000000u | uint32_t(x << 16 | y << 8 | 7); }), 2, 2, 32);
    // Pixel (1, 1) was written as 0xFF010107, so its first three bytes are 07 01 01.
    EXPECT_EQ(Pixel(ds, 1, 1)[0], 7);
    EXPECT_EQ(Pixel(ds, 1, 1)[1], 1);
    EXPECT_EQ(Pixel(ds, 1, 1)[2], 1);
    TearDownBitmap();
}

TEST_F(LoadDIBitmap, BadFilesAreRefusedBeforeTheirPixelsAreRead)
{
    // A valid file of 54 header bytes, two palette entries and 16 pixel bytes. Each case below
    // damages a fresh copy in one place, so the logged reason can have one cause.
    const std::string bien = EscribeBMP(4, 4, 8, {0, 0xFFFFFF}, [](int, int) { return 1u; });
    Falla("", "not a BMP file");
    // The padding makes it longer than the BMP headers, so the signature and not the length is
    // what refuses it.
    Falla("\x89PNG\r\n\x1a\n" + std::string(60, '\0'), "not a BMP file");
    std::string f = bien;
    // One byte short is already too short.
    f.resize(f.size() - 1);
    Falla(f, "pixel data missing");
    // Sides and sizes are judged from the header alone: these files hold no pixels at all.
    std::string grande = bien.substr(0, 54 + 8);
    // BMP header numbers are little-endian. 16385 is 0x4001 and is written as 01 40 00 00; the
    // width is at offset 18 and the height at 22.
    auto pon32 = [](std::string& s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (8 * i));
    };
    pon32(grande, 18, 16385);
    Falla(grande, "image side above 16384");
    pon32(grande, 18, 16000);
    pon32(grande, 22, 16000);
    // Both sides are within the limit, so the total size decides. At the file's 8 bits the picture
    // would take 256,000,000 bytes, still below 268,435,456; at the 24 bits it is expanded to, it
    // takes 768,000,000. The limit is therefore on the section to be allocated, not on the file.
    Falla(grande, "above 256 MiB");
    pon32(grande, 22, 0);
    Falla(grande, "empty or negative");
    f = bien;
    // Offset 28 is the low byte of the bit count.
    f[28] = 7;
    Falla(f, "unsupported bits per pixel");
    f = bien;
    f[30] = 4;  // JPEG inside
    Falla(f, "unsupported BMP compression");
    f = bien;
    // Offset 14 holds the size of the info header, which tells the header kinds apart; an ordinary
    // one says 40.
    f[14] = 20;
    Falla(f, "unsupported BMP header");
}

TEST_F(LoadDIBitmap, NamesGoThroughTheMountTable)
{
    // Stored with other capitals than the name asked for below, so the lookup has to ignore case
    // on a host that does not.
    Write("data/Logo.bmp", EscribeBMP(2, 2, 24, {}, [](int, int) { return 0x0000FFu; }));
    hb = plat::SHLoadDIBitmap(u"\\OrvexSkyrel\\logo.BMP");
    EXPECT_NE(hb, nullptr);
    TearDownBitmap();
    EXPECT_EQ(plat::SHLoadDIBitmap(u"\\OrvexSkyrel\\missing.bmp"), nullptr);
    // A mounted folder exists but is no file, and it gives null like a missing one.
    EXPECT_EQ(plat::SHLoadDIBitmap(u"\\OrvexSkyrel"), nullptr);
    EXPECT_EQ(plat::SHLoadDIBitmap(nullptr), nullptr);
}

}  // namespace
