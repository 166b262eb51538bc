/*
 * Puts a memory file through writes, reads, moves and hand-overs and checks its bytes, position
 * and capacity. A file works either over a buffer the caller lends or gives it, or over one of its
 * own that grows as bytes are written. Contenido reads the whole buffer back between steps.
 * Ownership sets the order of calls: a lent buffer stays the caller's to free, as does one
 * returned by Cierra_Retornando_Ptr.
 */
#include "base/TFicheroOLMdatos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Exposes the buffer's capacity.
class DatosEspia : public TFicheroOLMdatos {
public:
    using TFicheroOLMdatos::TFicheroOLMdatos;
    using TFicheroOLMdatos::capacidad;
};

std::string Contenido(TFicheroOLMdatos& m)
{
    // cPtr points at the current position, so copying from byte 0 needs a rewind. Restoring the
    // position lets later writes go on where they were.
    const int32_t pos = m.PosActual();
    m.Rebobina();
    std::string s(m.cPtr(), size_t(m.Len()));
    m.Posicionate(pos);
    return s;
}

TEST(FicheroDatosTest, GrowthRule)
{
    DatosEspia m(18, 0);
    EXPECT_EQ(m.capacidad, 1000);
    const std::string bytes(1001, 'g');
    EXPECT_TRUE(m.GuardaBytes(bytes.data(), 1000));
    EXPECT_EQ(m.capacidad, 1000);
    EXPECT_TRUE(m.GuardaBytes(bytes.data(), 1));
    EXPECT_EQ(m.capacidad, 2000);  // 1,001 + 1,000 rounded down to a multiple of 4
    EXPECT_EQ(m.Len(), 1001);
    EXPECT_EQ(Contenido(m), bytes);

    DatosEspia r(18, 7);
    r.GuardaBytes(bytes.data(), 1001);
    EXPECT_EQ(r.capacidad, 2008);  // 7 + 1,001 + 1,000 = 2,008
    // A negative reserve never gives less room than asked.
    DatosEspia n(18, -5000);
    n.GuardaBytes(bytes.data(), 1001);
    EXPECT_EQ(n.capacidad, 2000);
    EXPECT_EQ(Contenido(n), bytes);
}

TEST(FicheroDatosTest, ReadsOverFiveBytes)
{
    const char datos[5] = {'a', 'b', '\xFF', '\0', 'e'};
    TFicheroOLMdatos m(kFichLee | kFichBinario, datos, 5);
    char b[8];
    std::memset(b, 0x33, sizeof b);
    // Asking for more than is left reads nothing: the 0x33 filling becomes zeros and the position
    // stays at 0.
    EXPECT_FALSE(m.LeeBytes(b, 8));
    EXPECT_EQ(std::string(b, 8), std::string(8, '\0'));
    EXPECT_EQ(m.PosActual(), 0);
    // Posicionate ignores a target outside 0 to 5, whereas Skip, further down, stops at the nearer
    // end.
    m.Posicionate(6);
    EXPECT_EQ(m.PosActual(), 0);
    m.Posicionate(-1);
    EXPECT_EQ(m.PosActual(), 0);
    m.Posicionate(5);
    EXPECT_EQ(m.PosActual(), 5);
    m.Rebobina();
    for (unsigned char c : {'a', 'b', '\xFF', '\0', 'e'}) {
        EXPECT_FALSE(m.eof());
        EXPECT_EQ(m.fgetc(), c);
    }
    // eof turns true after a read past the end, not on reaching it. That read returns 0 and moves
    // the position to 6, where the next one leaves it.
    EXPECT_FALSE(m.eof());
    EXPECT_EQ(m.fgetc(), 0);
    EXPECT_TRUE(m.eof());
    EXPECT_EQ(m.fgetc(), 0);
    EXPECT_EQ(m.PosActual(), 6);
    EXPECT_EQ(m.LenQueda(), 0);
    EXPECT_EQ(m.FileSize(), 5u);
    EXPECT_EQ(m.FileSize64(), 5);

    m.Rebobina();
    m.Skip(3);
    EXPECT_EQ(m.LenQueda(), 2);
    EXPECT_EQ(*m.cPtr(), '\0');
    m.Skip(10);
    EXPECT_EQ(m.PosActual(), 5);
    m.Skip(-10);
    EXPECT_EQ(m.PosActual(), 0);
    EXPECT_TRUE(m.LeeBytesPos(4, b, 1));
    EXPECT_EQ(b[0], 'e');
    EXPECT_TRUE(m.LeeBytes(b, 0));
}

TEST(FicheroDatosTest, ABufferItDoesNotOwnCannotGrow)
{
    char datos[4] = {'1', '2', '3', '4'};
    TFicheroOLMdatos m(kFichEscribe | kFichBinario, datos, 4);
    try {
        m.GuardaBytes("x", 1);
        FAIL() << "no throw";
    } catch (const char* e) {
        EXPECT_STREQ(e, "Error, en TFicheroOLMdatos::ActuLenMax");
    }
    EXPECT_EQ(std::string(datos, 4), "1234");

    // Given to the file, a buffer grows and is freed by it.
    char* propio = new char[3]{'x', 'y', 'z'};
    m.Set_Datos_Lectura(propio, 3, true);
    m.Posicionate(3);
    // Appended at position 3: two length bytes, low one first, then the letter and a zero, so 3 +
    // 4 = 7 bytes.
    m << "w";
    EXPECT_EQ(Contenido(m), std::string("xyz\x01\0w\0", 7));
}

TEST(FicheroDatosTest, AFailedGrowthThrowsItsSizes)
{
    // The first 3 bytes fit the starting 1,000. The next write needs 2,147,483,000 + 1,003 +
    // 1,000, rounded down to 2,147,485,000, which is above the int32_t maximum of 2,147,483,647.
    DatosEspia m(18, 2147483000);
    m.GuardaBytes("abc", 3);
    try {
        m.GuardaBytes(std::string(1000, 'a').data(), 1000);
        FAIL() << "no throw";
    } catch (const DString& e) {
        EXPECT_STREQ(e.c_str(), "Error in TFicheroOLMdatos::ActuLenMax tr=1 siz= 2147485000 nuevo= 0 tamany= 3");
    }
    EXPECT_EQ(m.Len(), 3);
    EXPECT_EQ(m.capacidad, 1000);
}

TEST(FicheroDatosTest, TheBufferIsHandedOn)
{
    TFicheroOLMdatos m(kFichEscribe | kFichBinario, 0);
    m << int32_t(0x01020304) << "ab";
    int32_t n = 0;
    char* datos = m.Cierra_Retornando_Ptr(n);
    // Four bytes of number, two of length, two letters and a closing zero.
    ASSERT_EQ(n, 9);
    EXPECT_EQ(std::string(datos, 9), std::string("\x04\x03\x02\x01\x02\0ab\0", 9));
    EXPECT_EQ(m.Len(), 0);
    EXPECT_FALSE(m.LeeBytes(&n, 1));

    // Read back by another memory file, which leaves it to the caller.
    {
        TFicheroOLMdatos r(kFichLee | kFichBinario, datos, 9);
        int32_t v = 0;
        DString s;
        r >> v >> s;
        EXPECT_EQ(v, 0x01020304);
        EXPECT_STREQ(s.c_str(), "ab");
        EXPECT_FALSE(r.eof());
        r >> v;
        EXPECT_EQ(v, 0);
    }
    delete[] datos;
}

TEST(FicheroDatosTest, WritingPastTheEndLeavesNoUnwrittenByte)
{
    TFicheroOLMdatos m(kFichEscribe | kFichBinario, 0);
    m.GuardaBytes("ab", 2);
    m.Rebobina();
    while (!m.eof()) m.fgetc();
    EXPECT_EQ(m.PosActual(), 3);
    m.GuardaBytes("c", 1);
    EXPECT_EQ(Contenido(m), std::string("ab\0c", 4));
}

TEST(FicheroDatosTest, TextTokensOverMemory)
{
    const std::string texto = "; comment\r\n12 34\r\nabc ; tail\r\nVOID\r\nlast";
    TFicheroOLMdatos m(kFichLee | kFichTexto, texto.data(), int32_t(texto.size()));
    int32_t a = 0, b = 0;
    m >> a >> b;
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    DString linea;
    m.get_linea(linea);
    EXPECT_STREQ(linea.c_str(), "abc");
    m.get_linea(linea);
    // VOID stands for an empty text. The end of the data also gives an empty line, so eof is what
    // tells the two apart.
    EXPECT_STREQ(linea.c_str(), "");
    m.get_linea(linea);
    EXPECT_STREQ(linea.c_str(), "last");
    m.get_linea(linea);
    EXPECT_STREQ(linea.c_str(), "");
    EXPECT_TRUE(m.eof());

    TFicheroOLMdatos w(kFichEscribe | kFichTexto, 0);
    w << int32_t(5) << 2.5 << "abc";
    EXPECT_EQ(Contenido(w), "5 2.5 abc ");
}

}  // namespace
