#include "base/TLectorBits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// Packs fields as the map formats do: from the least significant bit of little-endian words up.
class EscritorBits {
public:
    void Pon(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i, ++bits) {
            if (bits % 8 == 0) bytes.push_back(0);
            if ((v >> i) & 1) bytes.back() |= static_cast<uint8_t>(1u << (bits % 8));
        }
    }
    // Pads to whole words.
    std::vector<uint8_t> Palabras() const
    {
        std::vector<uint8_t> b = bytes;
        b.resize((b.size() + 3) / 4 * 4, 0);
        return b;
    }
    std::vector<uint8_t> bytes;
    size_t bits = 0;
};

std::vector<uint8_t> Palabras(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> b;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return b;
}

// Bits read so far, from the reader's word and position.
size_t Leidos(const TLectorBits& l, const uint8_t* base) { return size_t(l.palabra - base) * 8 + l.posicion; }

TEST(TLectorBitsTest, FieldsAcrossWordsAndSignExtension)
{
    {
        const auto b = Palabras({0x00000005, 0xFFFFFFFF});
        TLectorBits l(b.data(), b.size());
        EXPECT_EQ(LeeBits(l, 3, false), 5u);
        EXPECT_EQ(LeeBits(l, 29, false), 0u);
        EXPECT_EQ(LeeBits(l, 32, false), 0xFFFFFFFFu);
        EXPECT_EQ(l.palabra, b.data() + 8);
        EXPECT_EQ(l.posicion, 0u);
        EXPECT_FALSE(l.Fuera_De_Buffer());
    }
    {
        const auto b = Palabras({0x80000000, 0x00000001});
        TLectorBits l(b.data(), b.size());
        EXPECT_EQ(LeeBits(l, 31, false), 0u);
        EXPECT_EQ(LeeBits(l, 2, false), 3u);
    }
    {
        const auto b = Palabras({0xFFu});
        TLectorBits l(b.data(), b.size());
        EXPECT_EQ(static_cast<int32_t>(LeeBits(l, 4, true)), -1);
        EXPECT_EQ(LeeBits(l, 4, false), 15u);
        EXPECT_EQ(LeeBits(l, 0, true), 0u);
        EXPECT_EQ(Leidos(l, b.data()), 8u);
    }
}

TEST(TLectorBitsTest, ShortNumbersAndDeltas)
{
    EscritorBits w;
    w.Pon(5, 4);
    w.Pon(9, 4);
    w.Pon(300, 9);
    w.Pon(0, 2);
    w.Pon(1, 2);
    w.Pon(2, 2);
    w.Pon(static_cast<uint32_t>(-7), 12);
    w.Pon(3, 2);
    w.Pon(0xABCDEF, 24);
    const auto b = w.Palabras();
    TLectorBits l(b.data(), b.size());
    EXPECT_EQ(LeeNumeroCorto(l), 5);
    EXPECT_EQ(Leidos(l, b.data()), 4u);
    EXPECT_EQ(LeeNumeroCorto(l), 300);
    EXPECT_EQ(Leidos(l, b.data()), 17u);
    EXPECT_EQ(LeeDelta(l, 100), 101);
    EXPECT_EQ(LeeDelta(l, 100), 99);
    EXPECT_EQ(LeeDelta(l, 100), 93);
    EXPECT_EQ(LeeDelta(l, 100), 0xABCDEF);
    EXPECT_EQ(Leidos(l, b.data()), w.bits);
    EXPECT_FALSE(l.Fuera_De_Buffer());
}

// Every kind of field, random widths and values, over buffers of random length and alignment:
// the reader gives back what the writer packed, and exactly at the end of the data the next bit
// reads 0 with the flag raised.
TEST(TLectorBitsTest, RandomFieldsReadBackAsWritten)
{
    std::mt19937 rng(12345);
    for (int ronda = 0; ronda < 300; ++ronda) {
        struct Campo {
            int tipo;  // 0 LeeBits, 1 LeeNumeroCorto, 2 LeeDelta
            int ancho;
            bool signo;
            int64_t valor;
        };
        std::vector<Campo> campos;
        EscritorBits w;
        int previo = static_cast<int>(rng() % 1000);
        const int previo_inicial = previo;
        const int n = static_cast<int>(rng() % 200);
        for (int i = 0; i < n; ++i) {
            Campo c{static_cast<int>(rng() % 3), 0, false, 0};
            if (c.tipo == 0) {
                c.ancho = static_cast<int>(rng() % 33);
                c.signo = rng() & 1;
                const uint32_t v = static_cast<uint32_t>(rng()) & kMascaraBits[c.ancho];
                w.Pon(v, c.ancho);
                const bool negativo = c.signo && c.ancho > 0 && ((v >> (c.ancho - 1)) & 1);
                c.valor = negativo ? v | kMascaraSigno[c.ancho] : v;
            } else if (c.tipo == 1) {
                const uint32_t p = rng() % 16;
                w.Pon(p, 4);
                c.valor = p;
                if (p >= 8) {
                    c.valor = rng() & kMascaraBits[p];
                    w.Pon(static_cast<uint32_t>(c.valor), static_cast<int>(p));
                }
            } else {
                const uint32_t code = rng() % 4;
                w.Pon(code, 2);
                if (code == 0) c.valor = previo + 1;
                if (code == 1) c.valor = previo - 1;
                if (code == 2) {
                    const int d = static_cast<int>(rng() % 4096) - 2048;
                    w.Pon(static_cast<uint32_t>(d), 12);
                    c.valor = previo + d;
                }
                if (code == 3) {
                    c.valor = rng() & 0xFFFFFF;
                    w.Pon(static_cast<uint32_t>(c.valor), 24);
                }
                previo = static_cast<int>(c.valor);
            }
            campos.push_back(c);
        }
        // The data exactly as long as the bytes written, at an odd address, in a block of its
        // own so that the address sanitizer sees any byte loaded past it.
        const size_t desplazamiento = rng() % 4;
        std::unique_ptr<uint8_t[]> bloque(new uint8_t[desplazamiento + w.bytes.size()]);
        uint8_t* datos = bloque.get() + desplazamiento;
        if (!w.bytes.empty()) std::memcpy(datos, w.bytes.data(), w.bytes.size());
        TLectorBits l(datos, w.bytes.size());
        previo = previo_inicial;
        for (size_t i = 0; i < campos.size(); ++i) {
            const Campo& c = campos[i];
            int64_t leido;
            if (c.tipo == 0) leido = LeeBits(l, c.ancho, c.signo);
            else if (c.tipo == 1) leido = LeeNumeroCorto(l);
            else leido = previo = LeeDelta(l, previo);
            ASSERT_EQ(leido, c.valor) << "round " << ronda << ", field " << i;
        }
        ASSERT_FALSE(l.Fuera_De_Buffer()) << "round " << ronda;
        ASSERT_EQ(Leidos(l, datos), w.bits);
        // The padding bits of the last byte are data; past them the buffer ends.
        LeeBits(l, static_cast<int>((8 - w.bits % 8) % 8), false);
        ASSERT_FALSE(l.Fuera_De_Buffer());
        EXPECT_EQ(LeeBits(l, 1, false), 0u);
        EXPECT_TRUE(l.Fuera_De_Buffer());
    }
}

TEST(TLectorBitsTest, BitsPastTheEndReadZeroAndRaiseTheFlag)
{
    // Five bytes: a word and one byte more.
    const uint8_t cinco[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xA5};
    {
        TLectorBits l(cinco, sizeof cinco);
        EXPECT_EQ(LeeBits(l, 32, false), 0xFFFFFFFFu);
        EXPECT_EQ(LeeBits(l, 8, false), 0xA5u);
        EXPECT_FALSE(l.Fuera_De_Buffer());
        EXPECT_EQ(LeeBits(l, 1, false), 0u);
        EXPECT_TRUE(l.Fuera_De_Buffer());
        EXPECT_EQ(LeeBits(l, 32, true), 0u);
    }
    {
        // A field that crosses the end keeps the bits before it.
        TLectorBits l(cinco, sizeof cinco);
        LeeBits(l, 28, false);
        EXPECT_EQ(LeeBits(l, 16, false), 0xA5Fu);
        EXPECT_TRUE(l.Fuera_De_Buffer());
    }
    {
        // Widths outside 0 to 32 read nothing.
        TLectorBits l(cinco, sizeof cinco);
        EXPECT_EQ(LeeBits(l, 33, false), 0u);
        EXPECT_TRUE(l.Fuera_De_Buffer());
        EXPECT_EQ(LeeBits(l, -1, true), 0u);
        EXPECT_EQ(l.palabra, cinco);
        EXPECT_EQ(l.posicion, 0u);
    }
    {
        // The variable codes past the end: a prefix 0 and an absolute value of 0.
        TLectorBits l(cinco, 0);
        EXPECT_EQ(LeeNumeroCorto(l), 0);
        EXPECT_EQ(LeeDelta(l, 50), 51);
        EXPECT_TRUE(l.Fuera_De_Buffer());
        TLectorBits vacio;
        EXPECT_EQ(LeeBits(vacio, 7, false), 0u);
        EXPECT_TRUE(vacio.Fuera_De_Buffer());
    }
}

}  // namespace
