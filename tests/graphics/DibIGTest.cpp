/*
 * Exercises the device-independent bitmap class through its public methods and a few open fields.
 * Tests build small images with Crea, write pixels by colour or raw index, run one operation and
 * read back both decoded colours and stored bytes, so that layout mistakes show as well as wrong
 * colours. Pixel coordinates count stored rows, and the sign of the height tells which way up the
 * picture is. De, Tabla and Bytes turn images into comparable values. The textures queued on
 * destruction are shared state between tests, and two small subclasses stand in for a cancelling
 * monitor and a filter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/TMonitorProc.h"
#include "graphics/DibIG.h"
#include "graphics/TFiltroDib.h"
#include "graphics/TParamsSubTDib.h"
#include "graphics/TexturasPendientes.h"
#include "platform/MountFixture.h"
#include "platform/gdi/Gdi.h"
#include "support/EscribeBMP.h"

namespace {

// Red, green and blue of a colour, for comparisons.
struct RGB {
    // Plain ints let a brace list such as (RGB{248, 252, 248}) be compared with a decoded colour,
    // and let a failure print numbers instead of characters.
    int r, g, b;
    bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
};
RGB De(TColorIG c) { return {c.Red(), c.Green(), c.Blue()}; }
std::ostream& operator<<(std::ostream& os, const RGB& c) { return os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The stored bytes of pixel (x, y) at depths of 8 and more.
const uint8_t* Bytes(const TDibIG& d, int x, int y)
{
    // The row step is LineSizeBytes, so padding and caller-given row sizes are honoured. The
    // multiplication comes before the division: at 24 bits x = 2 gives 48 / 8 = 6. Below 8 bits
    // several pixels would share the address, hence the limit on depth.
    return static_cast<const uint8_t*>(d.GetBits()) + size_t(d.LineSizeBytes()) * y + size_t(x) * d.Bits_Per_Pixel() / 8;
}

// The entries of the colour table.
std::vector<RGB> Tabla(const TDibIG& d)
{
    std::vector<RGB> v;
    const TRgbQuadIG* p = d.GetPallete();
    // The p test makes an image without a table give an empty list. The bound is long_paleta and
    // not 2^depth, so a 256-entry table on a 1-bit image is read whole.
    for (int i = 0; p && i < d.long_paleta; ++i) v.push_back({p[i].rgbRed, p[i].rgbGreen, p[i].rgbBlue});
    return v;
}

TEST(TDibIG, EmptyImageAnswersZeroEverywhere)
{
    TDibIG d;
    EXPECT_EQ(d.Width() + d.Height() + d.Bits_Per_Pixel() + d.MemoriaUsada() + d.LineSizeBytes(), 0);
    EXPECT_EQ(d.GetInfo(), nullptr);
    EXPECT_EQ(d.GetBits(), nullptr);
    EXPECT_EQ(d.bytes_fila, -1);
    EXPECT_TRUE(d.Es_Vacio(0));
    EXPECT_EQ(De(d.GetPixel(0, 0)), (RGB{0, 0, 0}));
    // Writes to an image without bits must return quietly, since there is no memory to receive
    // them.
    d.SetPixel(0, 0, TColorIG(255, 0, 0), 0);
    d.SetAllPixels(TColorIG(1, 2, 3));
    // Starting from 5 shows that GetPalete itself writes the 0, so a caller may loop on the count
    // without testing the pointer.
    int n = 5;
    EXPECT_EQ(d.GetPalete(n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(d.GetBitsMem16(), nullptr);
    EXPECT_EQ(d.GetPixelFormat(), 888);
}

TEST(TDibIG, CreaBuildsHeaderTableAndMasks)
{
    // Rows of 5 pixels are rounded up to 4 bytes: at 4 bits 20 bits need 3 bytes and take 4, at 16
    // bits 10 become 12, at 24 bits 15 become 16. Compression 3 is BI_BITFIELDS, used here at 16
    // bits to announce the three masks.
    struct Caso {
        int depth, colours, long_paleta, compresion, fila;
    } casos[] = {
        {1, 0, 2, 0, 4}, {4, 0, 16, 0, 4}, {8, 0, 256, 0, 8}, {8, 3, 3, 0, 8},
        {16, 0, 0, 3, 12}, {24, 0, 0, 0, 16}, {32, 0, 0, 0, 20},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.depth);
        TDibIG d;
        ASSERT_TRUE(d.Crea(5, -3, c.depth, c.colours, nullptr));
        EXPECT_EQ(d.Width(), 5);
        // The height keeps its sign, which marks top-down storage, while AHeight gives the row
        // count that the size calculations need.
        EXPECT_EQ(d.Height(), -3);
        EXPECT_EQ(d.AHeight(), 3);
        EXPECT_EQ(d.GetInfo()->biSize, 40u);
        EXPECT_EQ(d.GetInfo()->biPlanes, 1);
        EXPECT_EQ(d.GetInfo()->biCompression, uint32_t(c.compresion));
        EXPECT_EQ(d.GetInfo()->biSizeImage, uint32_t(c.fila * 3));
        EXPECT_EQ(d.long_paleta, c.long_paleta);
        EXPECT_EQ(d.LineSizeBytes(), c.fila);
        EXPECT_EQ(d.BitsSize(), unsigned(c.fila * 3));
        EXPECT_EQ(d.Usage(), 0);
        EXPECT_NE(d.Get_HBITMAP(), nullptr);
        if (c.depth == 16) {
            // An ASSERT rather than an EXPECT, because the next lines read through the pointer.
            ASSERT_NE(d.mascaras, nullptr);
            EXPECT_EQ(d.mascaras[0], 0xF800u);
            EXPECT_EQ(d.mascaras[1], 0x07E0u);
            EXPECT_EQ(d.mascaras[2], 0x001Fu);
            EXPECT_EQ(d.GetPixelFormat(), 565);
        } else {
            EXPECT_EQ(d.mascaras, nullptr);
        }
    }
}

// The grey ramp of the defaults: 256 entries at 8 bits, (0,0,0) and (1,1,1) at 1 bit, also when a
// palette is given with a count of 0; a palette with a count is read as blue | green | red.
TEST(TDibIG, DefaultTablesAreGreyRamps)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 2, 8, 0, nullptr));
    // The int overload stores a raw index and the TColorIG overload stores a colour. Index 37
    // decodes to (37, 37, 37) through the ramp.
    d.SetPixel(1, 1, 37);
    EXPECT_EQ(De(d.GetPixel(1, 1)), (RGB{37, 37, 37}));
    EXPECT_TRUE(d.EsSoloGrises());
    TDibIG b;
    ASSERT_TRUE(b.Crea(9, 2, 1, 0, nullptr));
    EXPECT_EQ(Tabla(b), (std::vector<RGB>{{0, 0, 0}, {1, 1, 1}}));
    const int pal[3] = {0x0000FF, 0x00FF00, 0x123456};
    TDibIG c;
    // The palette has 3 values but the depth has 16 entries. With a count of 0 the ramp is built
    // instead, so entry 15 is (15, 15, 15).
    ASSERT_TRUE(c.Crea(2, 2, 4, 0, pal));
    EXPECT_EQ(c.long_paleta, 16);
    EXPECT_EQ(Tabla(c)[15], (RGB{15, 15, 15}));
    TDibIG e;
    ASSERT_TRUE(e.Crea(2, 2, 8, 3, pal));
    EXPECT_EQ(Tabla(e), (std::vector<RGB>{{0, 0, 255}, {0, 255, 0}, {0x12, 0x34, 0x56}}));
    EXPECT_FALSE(e.EsSoloGrises());
    int n = 0;
    // GetPalete returns a new array that the caller must free with delete[], and sets n to its
    // length. The values come back in the packed form Crea accepts, so 0x123456 survives the round
    // trip.
    std::unique_ptr<int[]> p(e.GetPalete(n));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(p[2], 0x123456);
}

// A table longer than the depth reaches (as a GIF reader asks): all entries are kept, the pixels
// reach the first 2^depth.
TEST(TDibIG, TablesLongerThanTheDepthAreKept)
{
    std::vector<int> pal(256);
    // Each entry has its own red, so a wrong index is visible: entry 200 must read 55, and entry
    // 255 must read 0.
    for (int i = 0; i < 256; ++i) pal[size_t(i)] = 0x010000 * (255 - i);  // red 255 - i
    TDibIG d;
    ASSERT_TRUE(d.Crea(9, 2, 1, 256, pal.data()));
    EXPECT_EQ(d.long_paleta, 256);
    EXPECT_EQ(d.GetInfo()->biClrUsed, 256u);
    EXPECT_EQ(Tabla(d)[200], (RGB{55, 0, 0}));
    d.SetAllBytes(0);
    // Pixel 8 is the first bit of the row's second byte. Setting it gives index 1, red 254, while
    // pixel 7 in the byte before keeps index 0, red 255.
    d.SetPixel(8, 1, 1);
    EXPECT_EQ(De(d.GetPixel(8, 1)), (RGB{254, 0, 0}));
    EXPECT_EQ(De(d.GetPixel(7, 1)), (RGB{255, 0, 0}));
    int n = 0;
    std::unique_ptr<int[]> copia(d.GetPalete(n));
    EXPECT_EQ(n, 256);
    EXPECT_EQ(copia[255], 0);
}

TEST(TDibIG, CreaWithTheSameSizeAndDepthKeepsEverything)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(4, 4, 8, 0, nullptr));
    d.SetPixel(2, 3, 99);
    d.SetColorIndex(99, TColorIG(1, 2, 3));
    d.CreaAlphaBuffer();
    // The address is kept to prove that the second Crea leaves the plane itself in place rather
    // than making an equal one.
    uint8_t* alpha = d.alpha;
    // Width, signed height and depth match, so the image is kept and the requested 16 colours have
    // no effect: index 99 still finds its edited entry. Code that needs a new table on a
    // same-sized image cannot rely on Crea to install it.
    ASSERT_TRUE(d.Crea(4, 4, 8, 16, nullptr));
    EXPECT_EQ(d.GetPixelIndex(2, 3), 99u);
    EXPECT_EQ(De(d.GetPixel(2, 3)), (RGB{1, 2, 3}));
    EXPECT_EQ(d.alpha, alpha);
    ASSERT_TRUE(d.Crea(4, -4, 8, 16, nullptr));  // another row order is another image
    EXPECT_EQ(d.alpha, nullptr);
    EXPECT_EQ(d.long_paleta, 16);
}

TEST(TDibIG, CreaRefusesBadRequestsAndLeavesTheImageEmpty)
{
    // The size cases probe large products: 16384 x 16385 bytes is just above 2^28, and 65536 x
    // 65536 is 2^32, which does not fit in 32 bits. The others break one rule each, such as a
    // depth of 2 or 12, or 257 entries where 8 bits can address 256.
    struct Caso {
        int w, h, depth, colours;
    } casos[] = {{0, 4, 8, 0}, {-3, 4, 8, 0}, {4, 0, 8, 0}, {4, 4, 2, 0}, {4, 4, 12, 0},
                 {4, 4, 8, 257}, {16384, 16385, 8, 0}, {65536, 65536, 24, 0}, {INT32_MAX, 2, 32, 0}};
    for (const Caso& c : casos) {
        TDibIG d;
        // A valid image is built first, so the checks below also prove that a refused request
        // drops the old contents instead of leaving them in place.
        ASSERT_TRUE(d.Crea(3, 3, 24, 0, nullptr));
        EXPECT_FALSE(d.Crea(c.w, c.h, c.depth, c.colours, nullptr)) << c.w << "x" << c.h << "@" << c.depth;
        EXPECT_TRUE(d.Es_Vacio(0));
        EXPECT_EQ(d.Get_HBITMAP(), nullptr);
    }
    TDibIG d;
    EXPECT_TRUE(d.Crea(4, 4, 24, 300, nullptr));  // no table at 24 bits: the count is not used
}

TEST(TDibIG, SixteenAndTwentyFourBitPixels)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, 3, 16, 0, nullptr));
    d.SetPixel(0, 0, TColorIG(255, 255, 255), -1);
    EXPECT_EQ(d.GetPixelIndex(0, 0), 0xFFFFu);
    // Decoding shifts the fields up without refilling the low bits: 31 << 3 is 248 and 63 << 2 is
    // 252, so white does not come back as 255.
    EXPECT_EQ(De(d.GetPixel(0, 0)), (RGB{248, 252, 248}));
    d.SetPixel(1, 2, TColorIG(255, 0, 0), -1);
    EXPECT_EQ(d.GetPixelIndex(1, 2), 0xF800u);
    EXPECT_EQ(De(d.GetPixel(1, 2)), (RGB{248, 0, 0}));
    TDibIG e;
    ASSERT_TRUE(e.Crea(3, 3, 24, 0, nullptr));
    e.SetPixel(2, 1, TColorIG(255, 0, 0), -1);
    // Bytes are stored blue, green, red, so pure red is found in the third one.
    EXPECT_EQ(Bytes(e, 2, 1)[0], 0);
    EXPECT_EQ(Bytes(e, 2, 1)[1], 0);
    EXPECT_EQ(Bytes(e, 2, 1)[2], 255);
    // Outside the image nothing is written and black is read.
    e.SetAllPixels(TColorIG(9, 9, 9));
    // The three writes step just past the right edge, past the last row and before the first
    // pixel. Coordinates equal to the width or height are already outside.
    e.SetPixel(3, 0, TColorIG(255, 0, 0), -1);
    e.SetPixel(0, 3, TColorIG(255, 0, 0), -1);
    e.SetPixel(-1, 0, TColorIG(255, 0, 0), -1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(De(e.GetPixel(x, y)), (RGB{9, 9, 9}));
    EXPECT_EQ(De(e.GetPixel(-1, 0)), (RGB{0, 0, 0}));
    EXPECT_EQ(De(e.GetPixel(3, 0)), (RGB{0, 0, 0}));
    EXPECT_EQ(e.GetPixelIndex(1, 1), 0u);  // 24 bits have no raw index
}

TEST(TDibIG, RawValuesAtOneAndFourBits)
{
    TDibIG b;
    ASSERT_TRUE(b.Crea(10, 1, 1, 0, nullptr));
    b.SetAllBytes(0);
    b.SetPixel(0, 0, 5);  // any value other than 0 sets the bit
    b.SetPixel(9, 0, 1);
    // The leftmost pixel is the highest bit of its byte. Pixel 9 is the second of byte 1, bit 7 -
    // 9 % 8 = 6, which gives 0x40.
    EXPECT_EQ(static_cast<const uint8_t*>(b.GetBits())[0], 0x80);
    EXPECT_EQ(static_cast<const uint8_t*>(b.GetBits())[1], 0x40);
    EXPECT_EQ(b.GetPixelIndex(9, 0), 1u);
    b.SetPixel(0, 0, 0);
    EXPECT_EQ(b.GetPixelIndex(0, 0), 0u);
    TDibIG n;
    ASSERT_TRUE(n.Crea(3, 1, 4, 0, nullptr));
    n.SetAllBytes(0);
    n.SetPixel(0, 0, 0x1A);  // the low four bits
    n.SetPixel(1, 0, 7);
    // The even pixel takes the high half of the byte: 0x1A is cut to 0xA, and pixel 1 puts 7 in
    // the low half, making 0xA7.
    EXPECT_EQ(static_cast<const uint8_t*>(n.GetBits())[0], 0xA7);
    EXPECT_EQ(n.GetPixelIndex(0, 0), 10u);
    EXPECT_EQ(De(n.GetPixel(1, 0)), (RGB{7, 7, 7}));
}

TEST(TDibIG, IndexColorPalExactNearestAndWithoutTable)
{
    int pal[8];
    // The grey filler lies far from the dark reds asked for, so entries 3, 5 and 7 alone compete.
    for (int i = 0; i < 8; ++i) pal[i] = 0x808080;
    pal[3] = 0x100000;  // red 16
    pal[7] = 0x300000;  // red 48
    pal[5] = 0x200000;
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 2, 8, 8, pal));
    EXPECT_EQ(d.IndexColorPal(TColorIG(32, 0, 0), true), 5);  // exact
    d.SetColorIndex(5, TColorIG(1, 1, 1));
    // Entry 5 no longer matches, and entries 3 (red 16) and 7 (red 48) are equally near to 32. The
    // lower index wins the tie.
    EXPECT_EQ(d.IndexColorPal(TColorIG(32, 0, 0), true), 3);  // 16 away from both 3 and 7
    // With false no nearest entry is looked for and the answer is 0, the same value as a match on
    // entry 0, so a caller cannot tell the two apart from the result.
    EXPECT_EQ(d.IndexColorPal(TColorIG(32, 0, 0), false), 0);
    // Writing a colour to a table image goes through the nearest entry: red 47 is 1 away from
    // entry 7 and 31 away from entry 3.
    d.SetPixel(0, 0, TColorIG(47, 0, 0), -1);
    EXPECT_EQ(d.GetPixelIndex(0, 0), 7u);
    TDibIG sin;
    EXPECT_EQ(sin.IndexColorPal(TColorIG(0, 0, 1), true), 1);
    EXPECT_EQ(sin.IndexColorPal(TColorIG(0, 0, 0), true), 0);
}

TEST(TDibIG, PowersOfTwoEmptinessAndMemory)
{
    TDibIG uno, dos, tres;
    ASSERT_TRUE(uno.Crea(1, 1, 24, 0, nullptr));
    ASSERT_TRUE(dos.Crea(2, -4, 24, 0, nullptr));
    ASSERT_TRUE(tres.Crea(3, 3, 24, 0, nullptr));
    // A 1 x 1 image is not counted as a power of two, and the sign of the height is ignored for 2
    // x -4.
    EXPECT_FALSE(uno.IsPow2());
    EXPECT_TRUE(dos.IsPow2());
    // The argument is a set of bits that changes the question. With 2 the 3 x 3 image counts as
    // empty because its sides are not powers of two, yet with 0 or 15 it does not.
    EXPECT_TRUE(tres.Es_Vacio(2));
    EXPECT_FALSE(tres.Es_Vacio(0));
    EXPECT_FALSE(tres.Es_Vacio(15));
    EXPECT_FALSE(dos.Es_Vacio(2));
    TDibIG m;
    ASSERT_TRUE(m.Crea(10, 10, 16, 0, nullptr));
    // 10 rows of 20 bytes make 200, and the alpha plane adds one byte per pixel, 100 more.
    EXPECT_EQ(m.MemoriaUsada(), 200);
    m.CreaAlphaBuffer();
    EXPECT_EQ(m.MemoriaUsada(), 300);
    // A texture whose pixels were dropped: the saved size, not empty for bit 2, 131,072 bytes.
    TDibIG t;
    // Setting the fields by hand imitates an image that has a texture name but no bits. Width and
    // Height then answer from the saved pair.
    t.textura_gl = 5;
    t.ancho_guardado = 64;
    t.alto_guardado = 32;
    EXPECT_EQ(t.Width(), 64);
    EXPECT_EQ(t.Height(), 32);
    EXPECT_FALSE(t.Es_Vacio(2));
    EXPECT_TRUE(t.Es_Vacio(0));
    EXPECT_TRUE(t.IsPow2());
    EXPECT_EQ(t.MemoriaUsada(), 131072);
    EXPECT_EQ(De(t.GetPixel(1, 1)), (RGB{0, 0, 0}));
}

TEST(TDibIG, DeleteaQueuesTheTextureWithItsSerial)
{
    ASSERT_NE(Texturas_Pendientes, nullptr);
    // The queue outlives single tests, and images with a texture name add to it when destroyed, so
    // the test measures growth from here instead of expecting an empty queue.
    const int antes = Texturas_Pendientes->Num();
    {
        // The inner block ends the image's life, so its destructor must hand over the texture
        // name. The serial travels with it to tell which context the name belongs to.
        TDibIG d;
        ASSERT_TRUE(d.Crea(4, 4, 16, 0, nullptr));
        d.textura_gl = 77;
        d.serial_contexto = 3;
        d.ancho_guardado = 4;
    }
    ASSERT_EQ(Texturas_Pendientes->Num(), antes + 1);
    const TTexturaPendiente e = Texturas_Pendientes->Entrada(antes);
    EXPECT_EQ(e.nombre, 77u);
    EXPECT_EQ(e.serial, 3u);
    TDibIG sin;
    // With a texture name of 0 there is nothing to release, so the queue must not grow.
    sin.Deletea();
    EXPECT_EQ(Texturas_Pendientes->Num(), antes + 1);
}

TEST(TDibIG, SetYDirectionFlipsTheStorageAndKeepsThePicture)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, -4, 8, 0, nullptr));
    // The value 10 * y + x is different for each pixel, so a row or column in the wrong place
    // cannot pass unnoticed.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) d.SetPixel(x, y, 10 * y + x);
    d.CreaAlphaBuffer();
    uint8_t* alpha = d.alpha;
    d.SetYDirection(true);
    EXPECT_EQ(d.Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(d.GetPixelIndex(x, 3 - y), unsigned(10 * y + x));
    EXPECT_EQ(d.alpha, alpha);
    const void* bits = d.GetBits();
    // Asking for the direction the image already has must do nothing. A second flip would turn the
    // picture upside down.
    d.SetYDirection(true);
    EXPECT_EQ(d.GetBits(), bits);
    EXPECT_EQ(d.Height(), 4);
}

TEST(TDibIG, SwapLeavesAlphaAndTextureInPlace)
{
    TDibIG a, b;
    ASSERT_TRUE(a.Crea(2, 2, 16, 0, nullptr));
    ASSERT_TRUE(b.Crea(5, 3, 24, 0, nullptr));
    a.CreaAlphaBuffer();
    a.textura_gl = 9;
    a.serial_contexto = 1;
    uint8_t* alpha = a.alpha;
    // Swap exchanges the bitmaps but not what hangs on each object, so afterwards a's alpha plane,
    // made for 2 x 2 pixels, sits beside a 5 x 3 image. Callers must deal with alpha and texture
    // themselves.
    a.Swap(b);
    EXPECT_EQ(a.Bits_Per_Pixel(), 24);
    EXPECT_EQ(b.Bits_Per_Pixel(), 16);
    EXPECT_EQ(a.alpha, alpha);
    EXPECT_EQ(b.alpha, nullptr);
    EXPECT_EQ(a.textura_gl, 9u);
    EXPECT_EQ(b.textura_gl, 0u);
    // The name 9 is invented. Clearing it keeps the destructor from queueing a texture that was
    // not created.
    a.textura_gl = 0;
}

TEST(TDibIG, DesplazaMovesBytesAndIgnoresOffsetsBeyondTheImage)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(4, 3, 8, 0, nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) d.SetPixel(x, y, 1 + 4 * y + x);
    // The shift is dy rows of 4 bytes plus dx, here 5, over the whole buffer and not row by row.
    // Byte 0 lands on byte 5, pixel (1, 1), and byte 6, value 7, lands on the last byte.
    d.Desplaza(1, 1);  // five bytes on
    EXPECT_EQ(d.GetPixelIndex(1, 1), 1u);
    EXPECT_EQ(d.GetPixelIndex(0, 0), 1u);  // nothing moved into it: kept
    EXPECT_EQ(d.GetPixelIndex(3, 2), 7u);
    d.Desplaza(-1, 0);
    EXPECT_EQ(d.GetPixelIndex(0, 1), 1u);
    std::vector<uint8_t> antes(static_cast<const uint8_t*>(d.GetBits()), static_cast<const uint8_t*>(d.GetBits()) + 12);
    // Four rows are 16 bytes and the next call moves 13, both beyond the 12 bytes of the image, so
    // nothing may be moved.
    d.Desplaza(0, 4);
    d.Desplaza(-13, 0);
    EXPECT_EQ(std::memcmp(antes.data(), d.GetBits(), 12), 0);
}

// Rows of caller memory with padding: every access uses the given row size.
TEST(TDibIG, Crea3RowsFollowTheGivenRowSize)
{
    // The vector owns the memory and is declared before the image, so it outlives it. The image
    // must not free it. Each row holds 12 bytes of pixels and 8 of padding.
    std::vector<uint8_t> memoria(3 * 20, 0);
    for (int y = 0; y < 3; ++y) memoria[size_t(20 * y + 3 * 2)] = uint8_t(100 + y);  // blue of (2, y)
    TDibIG d;
    ASSERT_TRUE(d.Crea3(4, 3, 24, 0, nullptr, memoria.data(), 20));
    EXPECT_EQ(d.GetBits(), memoria.data());
    EXPECT_EQ(d.LineSizeBytes(), 20);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(d.GetPixel(2, y).Blue(), 100 + y);
    d.SetPixel(1, 2, TColorIG(0, 0, 55), -1);
    EXPECT_EQ(memoria[40 + 3], 55);
    d.SetAllPixels(TColorIG(1, 2, 3));
    EXPECT_EQ(memoria[12], 0);  // padding untouched
    EXPECT_EQ(memoria[40 + 9], 3);
    TDibIG copia;
    // The copy gets memory of its own with the normal row size of 12, so the rows have to be
    // copied one at a time. A single block copy would carry the padding along.
    ASSERT_TRUE(copia.Asigna(d));
    EXPECT_EQ(copia.LineSizeBytes(), 12);
    EXPECT_EQ(De(copia.GetPixel(3, 2)), (RGB{1, 2, 3}));
    // A row size below one row's pixels is refused; a later plain image drops the override.
    EXPECT_FALSE(d.Crea3(8, 3, 24, 0, nullptr, memoria.data(), 20));
    // Eight pixels at 24 bits need 24 bytes, more than the 20 given. The refusal also lets go of
    // the image held before.
    EXPECT_TRUE(d.Es_Vacio(0));
    ASSERT_TRUE(d.Crea3(4, 3, 24, 0, nullptr, memoria.data(), 20));
    ASSERT_TRUE(d.Crea(6, 3, 24, 0, nullptr));
    EXPECT_EQ(d.LineSizeBytes(), 20);  // ScanBytes(6, 24) happens to be 20 too
    ASSERT_TRUE(d.Crea(2, 3, 24, 0, nullptr));
    EXPECT_EQ(d.LineSizeBytes(), 8);
    EXPECT_FALSE(d.Crea3(4, 3, 24, 0, nullptr, nullptr, 0));
}

// At 32 bits a fill writes blue, green and red and keeps each pixel's fourth byte.
TEST(TDibIG, SetAllPixelsByDepth)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, 2, 32, 0, nullptr));
    // The fourth bytes get different values beforehand, so the fill is seen to keep each one
    // rather than write a constant.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) const_cast<uint8_t*>(Bytes(d, x, y))[3] = uint8_t(x + 10 * y);
    d.SetAllPixels(TColorIG(0x11, 0x22, 0x33));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(Bytes(d, x, y)[0], 0x33);
            EXPECT_EQ(Bytes(d, x, y)[1], 0x22);
            EXPECT_EQ(Bytes(d, x, y)[2], 0x11);
            EXPECT_EQ(Bytes(d, x, y)[3], x + 10 * y);
        }
    TDibIG p;
    ASSERT_TRUE(p.Crea(5, 2, 8, 0, nullptr));
    // The colour is not in the grey ramp. Entry 40 differs from it by 1 in blue, entry 41 by 1 in
    // both red and green, so 40 is nearest.
    p.SetAllPixels(TColorIG(40, 40, 41));
    EXPECT_EQ(p.GetPixelIndex(4, 1), 40u);
    TDibIG s;
    ASSERT_TRUE(s.Crea(5, 2, 16, 0, nullptr));
    s.SetAllPixels(TColorIG(0, 255, 0));
    EXPECT_EQ(s.GetPixelIndex(4, 1), 0x07E0u);
}

// A 16-bit image without bit fields is 555 both ways; 565 images are unchanged.
TEST(TDibIG, FiveFiveFivePicturesDecodeAsFiveFiveFive)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 2, 16, 0, nullptr));
    // The masks built by Crea are still there. The header's compression alone turns the format to
    // 555.
    d.GetInfo_noconst()->biCompression = 0;
    EXPECT_EQ(d.GetPixelFormat(), 555);
    // In 555 this is red 31 and nothing else, so it reads 248. Taken as 565 the same bits would be
    // red 15 and green 32.
    d.SetPixelIndex(0, 0, 0x7C00);
    EXPECT_EQ(De(d.GetPixel(0, 0)), (RGB{248, 0, 0}));
    d.SetPixelIndex(1, 0, 0x03E0);
    EXPECT_EQ(De(d.GetPixel(1, 0)), (RGB{0, 248, 0}));
    d.SetPixel(0, 1, TColorIG(0, 0, 255), -1);
    EXPECT_EQ(d.GetPixelIndex(0, 1), 0x001Fu);
    d.SetPixel(1, 1, TColorIG(255, 255, 255), -1);
    EXPECT_EQ(d.GetPixelIndex(1, 1), 0x7FFFu);
}

// Indices beyond the table, or with no table, read as black.
TEST(TDibIG, ColourTableReadsStayInsideTheTable)
{
    // The table is entirely white, so a black answer can come only from the handling of indices
    // outside it.
    const int pal[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    TDibIG d;
    ASSERT_TRUE(d.Crea(2, 1, 8, 4, pal));
    d.SetPixel(0, 0, 3);
    d.SetPixel(1, 0, 200);
    EXPECT_EQ(De(d.GetPixel(0, 0)), (RGB{255, 255, 255}));
    EXPECT_EQ(De(d.GetPixel(1, 0)), (RGB{0, 0, 0}));
    TRgbQuadIG* tabla = d.paleta;
    // The table is taken away to reach the case without one, and put back afterwards so that the
    // image is destroyed in the state it was built.
    d.paleta = nullptr;
    EXPECT_EQ(De(d.GetPixel(0, 0)), (RGB{0, 0, 0}));
    d.paleta = tabla;
}

// Asigna copies the source's table also onto an image of the same size and depth, and drops
// its own alpha plane when the source has none.
TEST(TDibIG, AsignaCopiesTableAndAlphaState)
{
    const int pal[2] = {0x0000FF, 0x00FF00};
    TDibIG fuente;
    ASSERT_TRUE(fuente.Crea(3, 2, 1, 2, pal));
    fuente.SetAllBytes(0);
    fuente.SetPixel(2, 1, 1);
    TDibIG d;
    // The same size and depth on purpose: Crea would keep this image's own ramp, so Asigna has to
    // copy the table as a separate step.
    ASSERT_TRUE(d.Crea(3, 2, 1, 0, nullptr));
    d.CreaAlphaBuffer();
    ASSERT_NE(d.alpha, nullptr);
    ASSERT_TRUE(d.Asigna(fuente));
    EXPECT_EQ(Tabla(d), Tabla(fuente));
    EXPECT_EQ(De(d.GetPixel(2, 1)), (RGB{0, 255, 0}));
    EXPECT_EQ(d.alpha, nullptr);
    // A 16-bit source with alpha, then an empty source.
    TDibIG s16;
    ASSERT_TRUE(s16.Crea(4, 4, 16, 0, nullptr));
    s16.SetAllPixels(TColorIG(255, 0, 0));
    s16.CreaAlphaBuffer();
    // At 2 bytes per pixel and no row padding, half of BitsSize is the pixel count: 32 / 2 = 16
    // alpha bytes.
    std::memset(s16.alpha, 7, s16.BitsSize() / 2);
    ASSERT_TRUE(d.Asigna(s16));
    ASSERT_NE(d.alpha, nullptr);
    EXPECT_EQ(d.alpha[15], 7);
    EXPECT_EQ(d.GetPixelIndex(3, 3), 0xF800u);
    TDibIG vacia;
    // Copying an empty image is a success that empties the destination, not an error.
    EXPECT_TRUE(d.Asigna(vacia));
    EXPECT_TRUE(d.Es_Vacio(0));
}

TEST(TDibIG, CopiaTrozoCopiesAndReadsOutsideAsBlack)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(4, -4, 16, 0, nullptr));
    d.SetAllPixels(TColorIG(255, 255, 255));
    d.SetPixel(1, 1, TColorIG(255, 0, 0), -1);
    TDibIG t;
    // Right and bottom are exclusive, so the piece is 5 x 2, and its height takes the source's
    // sign, -2. Pixel (4, 0) stands for source column 5, beyond the width of 4, and reads black.
    ASSERT_TRUE(d.Copia_Trozo(t, TRectIG(1, 1, 6, 3)));
    EXPECT_EQ(t.Bits_Per_Pixel(), 24);  // 16 bits become 24
    EXPECT_EQ(t.Width(), 5);
    EXPECT_EQ(t.Height(), -2);
    EXPECT_EQ(De(t.GetPixel(0, 0)), (RGB{248, 0, 0}));
    EXPECT_EQ(De(t.GetPixel(2, 1)), (RGB{248, 252, 248}));
    EXPECT_EQ(De(t.GetPixel(4, 0)), (RGB{0, 0, 0}));  // outside the source
    EXPECT_FALSE(d.Copia_Trozo(t, TRectIG(2, 2, 2, 3)));
    EXPECT_FALSE(d.Copia_Trozo(t, TRectIG(3, 3, 1, 1)));
    // The destination is rebuilt during the copy, so the source itself is refused as destination.
    EXPECT_FALSE(d.Copia_Trozo(d, TRectIG(0, 0, 2, 2)));
    TDibIG vacia;
    EXPECT_FALSE(vacia.Copia_Trozo(t, TRectIG(0, 0, 2, 2)));
    // Palette images copy indices, and the destination gets the table.
    const int pal[2] = {0x0000FF, 0xFF0000};
    TDibIG b;
    ASSERT_TRUE(b.Crea(8, 1, 1, 2, pal));
    // The byte 0x01 sets the last pixel of the eight. The piece starts at 6, so its pixel 1 is
    // source pixel 7 with index 1, red once the table has been copied.
    b.SetAllBytes(1);
    TDibIG bt;
    ASSERT_TRUE(bt.Crea(2, 1, 1, 0, nullptr));  // reused: same size and depth
    ASSERT_TRUE(b.Copia_Trozo(bt, TRectIG(6, 0, 8, 1)));
    EXPECT_EQ(De(bt.GetPixel(1, 0)), (RGB{255, 0, 0}));
}

TEST(TDibIG, CopiaBitsCopiesInsideAndRefusesZonesThatLeave)
{
    TDibIG fuente, d;
    ASSERT_TRUE(fuente.Crea(4, 4, 24, 0, nullptr));
    ASSERT_TRUE(d.Crea(5, 5, 24, 0, nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) fuente.SetPixel(x, y, TColorIG(x, y, 0), -1);
    d.SetAllPixels(TColorIG(9, 9, 9));
    // Zone and source area both end exactly on their image's edge, 5 and 2 + 2 = 4, so the largest
    // allowed case is accepted. Pixel (4, 4) comes from (3, 2).
    TRectIG zona(3, 3, 5, 5);
    TPointIG desde(2, 1);
    ASSERT_TRUE(d.CopiaBits(zona, desde, fuente));
    EXPECT_EQ(De(d.GetPixel(3, 3)), (RGB{2, 1, 0}));
    EXPECT_EQ(De(d.GetPixel(4, 4)), (RGB{3, 2, 0}));
    EXPECT_EQ(De(d.GetPixel(2, 3)), (RGB{9, 9, 9}));
    struct Caso {
        TRectIG zona;
        TPointIG desde;
    } malos[] = {
        {TRectIG(4, 0, 6, 2), TPointIG(0, 0)},   // zone past the right edge
        {TRectIG(-1, 0, 1, 2), TPointIG(0, 0)},  // zone left of the image
        {TRectIG(0, 4, 2, 6), TPointIG(0, 0)},   // zone below
        {TRectIG(0, 0, 2, 2), TPointIG(3, 0)},   // source area past the right edge
        {TRectIG(0, 0, 2, 2), TPointIG(0, -1)},  // source area above
        {TRectIG(0, 0, 2, 5), TPointIG(0, 0)},   // source area below
        {TRectIG(2, 2, 2, 3), TPointIG(0, 0)},   // empty
        {TRectIG(3, 3, 1, 1), TPointIG(0, 0)},   // inverted
    };
    for (Caso& c : malos) EXPECT_FALSE(d.CopiaBits(c.zona, c.desde, fuente)) << c.zona.left << "," << c.zona.top;
    TDibIG otra;
    ASSERT_TRUE(otra.Crea(4, 4, 16, 0, nullptr));
    TRectIG z(0, 0, 1, 1);
    TPointIG p(0, 0);
    EXPECT_FALSE(d.CopiaBits(z, p, otra));  // depths differ
}

// A cancelling monitor: stops at the given step.
class MonitorCorta : public TMonitorProc {
public:
    int corta = 2;
    void SetNpasos(int step) override
    {
        // The base class records the step before the cancellation is raised, so progress is still
        // counted for the step that stops the work.
        TMonitorProc::SetNpasos(step);
        if (step == corta) Cancelar();
    }
};

TEST(TDibIG, GeneraSubTdibDirResamplesNeverEnlargesAndStopsOnCancel)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(8, 8, 24, 0, nullptr));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) d.SetPixel(x, y, TColorIG(x, y, 1), -1);
    TRectIG zona(2, 2, 6, 6), grande(0, 0, 100, 50), mitad(0, 0, 2, 2);
    TDibIG out;
    // The target is 100 x 50 but the zone has 4 x 4 pixels, so the result is 4 x 4. Pixel (3, 0)
    // is then source (2 + 3, 2).
    ASSERT_TRUE(d.Genera_SubTdib_dir(grande, zona, out, false, nullptr));
    EXPECT_EQ(out.Width(), 4);  // never enlarged: the zone's size
    EXPECT_EQ(out.Height(), 4);
    EXPECT_EQ(De(out.GetPixel(3, 0)), (RGB{5, 2, 1}));
    ASSERT_TRUE(d.Genera_SubTdib_dir(mitad, zona, out, false, nullptr));
    EXPECT_EQ(out.Width(), 2);
    // Halving takes single pixels without averaging: 2 + 1 * 4 / 2 = 4 in both directions, which
    // gives source (4, 4).
    EXPECT_EQ(De(out.GetPixel(1, 1)), (RGB{4, 4, 1}));
    // Rows and columns of the zone outside the image are skipped.
    TRectIG fuera(6, -2, 10, 2);
    // The zone begins two rows above the image. Its row 2 is image row 0 and its column 1 is image
    // column 7, the last one.
    ASSERT_TRUE(d.Genera_SubTdib_dir(grande, fuera, out, false, nullptr));
    EXPECT_EQ(De(out.GetPixel(1, 2)), (RGB{7, 0, 1}));
    TRectIG vacia(2, 2, 2, 6), cero(0, 0, 0, 4);
    EXPECT_FALSE(d.Genera_SubTdib_dir(grande, vacia, out, false, nullptr));
    EXPECT_FALSE(d.Genera_SubTdib_dir(cero, zona, out, false, nullptr));
    EXPECT_FALSE(d.Genera_SubTdib_dir(grande, zona, d, false, nullptr));
    MonitorCorta monitor;
    monitor.corta = 1;
    EXPECT_FALSE(d.Genera_SubTdib_dir(mitad, zona, out, false, &monitor));
    EXPECT_EQ(monitor.Get_NumPasos(), 2);
    EXPECT_EQ(out.Width(), 2);  // the destination stays a valid image
    out.SetPixel(1, 1, TColorIG(1, 2, 3), -1);
    EXPECT_EQ(De(out.GetPixel(1, 1)), (RGB{1, 2, 3}));
}

TEST(TDibIG, StretchDIBitsScalesAndRefusesSourcesOutsideTheImage)
{
    TDibIG fuente, d;
    ASSERT_TRUE(fuente.Crea(2, 2, 16, 0, nullptr));
    fuente.SetPixel(0, 0, TColorIG(255, 0, 0), -1);
    fuente.SetPixel(1, 0, TColorIG(0, 255, 0), -1);
    fuente.SetPixel(0, 1, TColorIG(0, 0, 255), -1);
    fuente.SetPixel(1, 1, TColorIG(255, 255, 255), -1);
    fuente.CreaAlphaBuffer();
    for (int i = 0; i < 4; ++i) fuente.alpha[i] = uint8_t(10 + i);
    ASSERT_TRUE(d.Crea(4, 4, 16, 0, nullptr));
    d.SetAllPixels(TColorIG(0, 0, 0));
    ASSERT_TRUE(d.StretchDIBits(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 2, 2), fuente));
    EXPECT_EQ(d.GetPixelIndex(1, 1), 0xF800u);
    EXPECT_EQ(d.GetPixelIndex(2, 1), 0x07E0u);
    EXPECT_EQ(d.GetPixelIndex(3, 3), 0xFFFFu);
    ASSERT_NE(d.alpha, nullptr);
    // The destination had no alpha plane and gets one, scaled like the pixels: (2, 2) comes from
    // source (1, 1), whose alpha is 10 + 3.
    EXPECT_EQ(d.alpha[2 + 2 * 4], 13);
    // Another depth goes through colours.
    TDibIG d24;
    ASSERT_TRUE(d24.Crea(2, 2, 24, 0, nullptr));
    ASSERT_TRUE(d24.StretchDIBits(TRectIG(0, 0, 2, 2), TRectIG(0, 0, 2, 2), fuente));
    EXPECT_EQ(De(d24.GetPixel(1, 0)), (RGB{0, 252, 0}));
    // A destination partly outside: only the inside part is written.
    d.SetAllPixels(TColorIG(0, 0, 0));
    // Clipping must not change the scale. Two source pixels still spread over four, so destination
    // (0, 0) is (0 + 2) / 2 = 1 in the source, the white pixel.
    ASSERT_TRUE(d.StretchDIBits(TRectIG(-2, -2, 2, 2), TRectIG(0, 0, 2, 2), fuente));
    EXPECT_EQ(d.GetPixelIndex(0, 0), 0xFFFFu);
    EXPECT_EQ(d.GetPixelIndex(2, 2), 0u);
    // Bad source rectangles change nothing.
    std::vector<uint8_t> antes(static_cast<uint8_t*>(d.GetBits()), static_cast<uint8_t*>(d.GetBits()) + d.BitsSize());
    // The source rectangle is not clipped as the destination is. One that leaves the image, is
    // empty or is inverted is refused before anything is written, which the comparison with the
    // saved bytes confirms.
    const TRectIG malos[] = {TRectIG(0, 0, 3, 2), TRectIG(-1, 0, 1, 2), TRectIG(0, -1, 2, 1), TRectIG(0, 2, 2, 0),
                             TRectIG(0, 0, 0, 2), TRectIG(0, 3, 2, 3), TRectIG(1, 0, 0, 2)};
    for (const TRectIG& m : malos) EXPECT_FALSE(d.StretchDIBits(TRectIG(0, 0, 4, 4), m, fuente)) << m.left << "," << m.top;
    EXPECT_FALSE(d.StretchDIBits(TRectIG(1, 1, 1, 4), TRectIG(0, 0, 2, 2), fuente));
    EXPECT_FALSE(d.StretchDIBits(TRectIG(0, 0, 4, 4), TRectIG(0, 0, 2, 2), d));
    EXPECT_EQ(std::memcmp(antes.data(), d.GetBits(), antes.size()), 0);
}

// A filter that makes an 8-bit image of the source's size.
class FiltroPrueba : public TFiltroDib {
public:
    int bits = 8;
    bool resultado = true;
    bool Aplica(const TDibIG& fuente, TDibIG& destino, int, double factor, int) override
    {
        factor_visto = factor;
        // The destination is filled before resultado is returned, so a caller that wants to keep
        // its image on failure must pass a separate one.
        destino.Crea(fuente.Width(), fuente.Height(), 8, 0, nullptr);
        destino.SetAllBytes(42);
        return resultado;
    }
    int Bits_Salida(const TDibIG&) override { return bits; }
    double factor_visto = 0;
};

TEST(TDibIG, AplicaFiltroReplacesTheImageOnSuccess)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(3, 3, 16, 0, nullptr));
    FiltroPrueba f;
    f.resultado = false;
    d.Aplica_Filtro(&f);
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    // An output depth of 0 means that the filter cannot serve this image. It stays at 16 bits
    // although Aplica would now report success.
    f.bits = 0;
    f.resultado = true;
    d.Aplica_Filtro(&f);
    EXPECT_EQ(d.Bits_Per_Pixel(), 16);
    f.bits = 8;
    d.Aplica_Filtro(&f);
    EXPECT_EQ(d.Bits_Per_Pixel(), 8);
    EXPECT_EQ(d.GetPixelIndex(2, 2), 42u);
    EXPECT_EQ(f.factor_visto, 1.0);
}

TEST(TDibIG, ImagesFromBitmapRecordsAndEmptyVirtualSlots)
{
    TDibIG fuente;
    ASSERT_TRUE(fuente.Crea(3, -2, 16, 0, nullptr));
    fuente.SetAllPixels(TColorIG(0, 0, 255));
    // The record carries the pixel address and a signed size but no depth. The bits are read as
    // 16-bit 565, and the negative height gives a top-down image.
    TBitmapIG registro = {nullptr, nullptr, fuente.GetBits(), 3, -2};
    TDibIG d(registro, false, false);
    EXPECT_EQ(d.Height(), -2);
    EXPECT_EQ(d.GetPixelIndex(2, 1), 0x001Fu);
    registro.bits = nullptr;
    // A record without bits, and a null bitmap handle below, succeed and leave the image empty.
    // The image is rebuilt in between so that the second call has something to clear.
    EXPECT_TRUE(d.Crea_de_Bitmap(registro, false, false));
    EXPECT_TRUE(d.Es_Vacio(0));
    ASSERT_TRUE(d.Crea(2, 2, 8, 0, nullptr));
    EXPECT_TRUE(d.Crea_de_hBitmap(nullptr, false, false));
    EXPECT_TRUE(d.Es_Vacio(0));
    TParamsSubTDib params;
    TRectIG r(0, 0, 1, 1);
    EXPECT_FALSE(d.Genera_SubTdib2(r, r, params));
    EXPECT_FALSE(d.EsDinamico());
    ASSERT_TRUE(d.Crea(2, 2, 24, 0, nullptr));
    d.SetPixel(1, 1, TColorIG(5, 6, 7), -1);
    EXPECT_EQ(De(d.GetPixel_Ex(1, 1, params)), (RGB{5, 6, 7}));
}

TEST(TDibIG, MemoryDeviceContextHoldsTheBitmap)
{
    TDibIG d;
    ASSERT_TRUE(d.Crea(4, 4, 16, 0, nullptr));
    plat::HDC dc = d.Get_memDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // The context is made once and kept, so repeated calls give the same handle. Deletea must
    // release it along with the bitmap selected into it.
    EXPECT_EQ(d.Get_memDC(nullptr), dc);
    EXPECT_EQ(plat::GetDeviceCaps(dc, plat::BITSPIXEL), 16);  // the image's bitmap is selected
    d.Deletea();
    EXPECT_EQ(d.mem_dc, nullptr);
}

class TDibIGFichero : public MountFixture {};

// Files of 8 bits or less come as 24-bit images without a table; 16-bit ones as 565.
TEST_F(TDibIGFichero, LoadsThroughThePlatformLoader)
{
    // Column 2 uses entry 1 and the others entry 0, so a pixel that reads (255, 128, 64) proves
    // the table was applied during loading.
    Write("data/pal.bmp", EscribeBMP(3, 2, 8, {0x000000, 0xFF8040}, [](int x, int) { return uint32_t(x == 2); }));
    Write("data/w16.bmp", EscribeBMP(2, 2, 16, {}, [](int, int) { return 0x03E0u; }));
    TDibIG d;
    DString error;
    ASSERT_TRUE(d.Crea_Usando_SHLoadImageFile("\\OrvexSkyrel\\pal.bmp", error));
    EXPECT_EQ(d.Bits_Per_Pixel(), 24);
    EXPECT_EQ(d.Height(), 2);  // bottom-up
    EXPECT_EQ(d.long_paleta, 0);
    EXPECT_EQ(d.GetPallete(), nullptr);
    EXPECT_EQ(De(d.GetPixel(2, 1)), (RGB{255, 128, 64}));  // stored row 1 is the top row
    EXPECT_EQ(De(d.GetPixel(1, 0)), (RGB{0, 0, 0}));
    ASSERT_TRUE(d.Crea_Usando_SHLoadImageFile("\\OrvexSkyrel\\w16.bmp", error));
    EXPECT_EQ(d.GetPixelFormat(), 565);
    EXPECT_EQ(De(d.GetPixel(0, 0)), (RGB{0, 252, 0}));  // 555 green 31 widened to 565 green 63
    EXPECT_FALSE(d.Crea_Usando_SHLoadImageFile("\\OrvexSkyrel\\none.png", error));
    // The message ends with the extension of the requested path.
    EXPECT_STREQ(error.c_str(), "error in loadImageFile png");
    EXPECT_FALSE(d.Es_Vacio(0));  // a failed load leaves the image as it was
}

}  // namespace
