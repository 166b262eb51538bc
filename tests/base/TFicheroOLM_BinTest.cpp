/*
 * Checks binary reading and writing through TFicheroOLM and its in-memory counterpart
 * TFicheroOLMdatos: token layouts, size bounds, the read cache, monitored transfers and in-place
 * moves. Most read tests put known bytes in the root mount with plain host I/O, then run the same
 * assertions over several opening modes, so that a difference between stream, handle, cache and
 * memory shows up. Write tests close the object before reading the file back from the host,
 * because closing also reports earlier write errors. Expected bytes are spelled out in
 * little-endian order, so the tests pin the stored format as well as round trips.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/TMonitorProc.h"
#include "base/TFicheroOLM.h"
#include "base/TFicheroOLMdatos.h"
#include "platform/MountFixture.h"
#include "platform/files/FaultSwitchFake.h"
#include "support/RunCommand.h"

namespace {

// Read paths: stream, handle, cache (on the handle), cache with the handle flag, and memory.
constexpr int kMemoria = -1;
// The first four entries are flag sets for Abre. kMemoria is a marker that Lector must catch
// before opening, because it is not a flag set.
const int kCaminosLectura[] = {kFichLee | kFichBinario,
        kFichLee | kFichBinario | kFichHandle,
        kFichLee | kFichBinario | kFichCache,
        kFichLee | kFichBinario | kFichHandle | kFichCache,
        kMemoria};

// Exposes the read cache's window.
class CacheEspia : public TFicheroOLM {
public:
    using TFicheroOLM::cache_capacidad;
    using TFicheroOLM::cache_fin;
    using TFicheroOLM::cache_inicio;
    using TFicheroOLM::cache_limite;
};

// Records the steps a transfer reports and cancels once a step reaches the threshold.
class MonitorEspia : public TMonitorProc {
public:
    // The default of -1 turns cancelling off, since ActualizaBarras tests cancel_at >= 0 before it
    // compares the step.
    explicit MonitorEspia(int32_t cancel_at = -1) : cancel_at(cancel_at) {}
    void ActualizaBarras() override
    {
        // The step is recorded before the cancel test, so the step that triggers a cancel is also
        // the last one expected in pasos.
        pasos.push_back(Get_Paso());
        if (cancel_at >= 0 && Get_Paso() >= cancel_at) Cancelar();
    }
    std::vector<int32_t> pasos;

private:
    int32_t cancel_at;
};

// The context must be the vector given to Set_Observador, and it has to outlive the transfers,
// since each call appends the size of one piece to it.
void Observa(void* context, const void*, int32_t n) { static_cast<std::vector<int32_t>*>(context)->push_back(n); }

// The bytes depend only on the seed and the length, so a test can call this again to rebuild its
// expected data instead of keeping it. They include NULs and high values, which text-style
// handling would damage.
std::string Patron(size_t n, unsigned seed = 1)
{
    std::mt19937 rng(seed);
    std::string s(n, 0);
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Test files live in the root mount, reached as "\name".
class FicheroBinTest : public MountFixture {
protected:
    // Faults are cleared before the base teardown so that one still armed by a test cannot reach
    // the mount's cleanup or the next test.
    void TearDown() override
    {
        plat::ClearFaults();
        MountFixture::TearDown();
    }

    // Reads through the host path with a standard stream, so the check doesn't depend on the class
    // being tested. A file that cannot be opened gives an empty string.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Host("root/" + name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void Put(const std::string& name, const std::string& bytes) const { Write("root/" + name, bytes); }

    // The file opened for reading on a path of kCaminosLectura; the memory file reads a copy of
    // the bytes kept by the fixture.
    std::unique_ptr<TFicheroOLM> Lector(int camino, const std::string& name)
    {
        if (camino == kMemoria) {
            // The bytes live in a member because the returned object is given a pointer to them.
            // Another call for the memory path replaces memoria, so a reader from an earlier call
            // must not be used after it.
            memoria = Read(name);
            return std::make_unique<TFicheroOLMdatos>(17, memoria.data(), int32_t(memoria.size()));
        }
        auto f = std::make_unique<TFicheroOLM>();
        // This has to be EXPECT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. After a failed open the caller still receives
        // the object.
        EXPECT_TRUE(f->Abre(("\\" + name).c_str(), camino)) << name << " " << camino;
        return f;
    }

    // The bytes fill writes in binary mode, to a file (flags 18) or to memory.
    template <class F>
    std::string Escrito(bool en_memoria, F fill)
    {
        if (en_memoria) {
            TFicheroOLMdatos m(kFichEscribe | kFichBinario, 0);
            fill(m);
            int32_t n = 0;
            char* datos = m.Cierra_Retornando_Ptr(n);
            // The length is passed explicitly because binary output contains NULs. The buffer
            // belongs to the caller once the file is closed, hence the delete[] after the copy.
            std::string s(datos, size_t(n));
            delete[] datos;
            return s;
        }
        TFicheroOLM f;
        EXPECT_TRUE(f.Abre("\\out.bin", kFichEscribe | kFichBinario));
        fill(f);
        // Closing comes before Read so that buffered bytes have reached the host file.
        EXPECT_TRUE(f.Cierra());
        return Read("out.bin");
    }

    std::string memoria;
};

TEST_F(FicheroBinTest, StringTokensAndTheirLengthWidths)
{
    for (bool en_memoria : {false, true}) {
        // A string is stored as a two-byte length, its characters and a NUL that the length leaves
        // out: 03 00, "abc", 00 makes 6 bytes. The empty string still takes 3, two for the length
        // and one for the NUL.
        EXPECT_EQ(Escrito(en_memoria, [](TFicheroOLM& f) { f << "abc"; }), std::string("\x03\0abc\0", 6));
        EXPECT_EQ(Escrito(en_memoria, [](TFicheroOLM& f) { f << ""; }), std::string(3, '\0'));
    }
    struct Caso { int width; std::string bytes; };
    // Each case holds "abc" and then an empty string. With width 2 that is (2+3+1) + (2+0+1) = 9
    // bytes; widths 1 and 4 give 7 and 13. The width 1 literal is split after \x03 because a, b
    // and c are hex digits and would otherwise join the escape.
    const Caso casos[] = {
        {2, std::string("\x03\0abc\0\0\0\0", 9)},
        {1, std::string("\x03" "abc\0\0\0", 7)},
        {4, std::string("\x03\0\0\0abc\0\0\0\0\0\0", 13)},
    };
    for (const Caso& c : casos) {
        Put("s.bin", c.bytes);
        for (int camino : kCaminosLectura) {
            auto f = Lector(camino, "s.bin");
            f->Set_Long_Str_Bin(c.width);
            // Both strings start with old text, so reading an empty string must overwrite its
            // target rather than leave it alone.
            DString abc("stale"), vacio("stale");
            *f >> abc >> vacio;
            EXPECT_STREQ(abc.c_str(), "abc") << c.width << " " << camino;
            EXPECT_STREQ(vacio.c_str(), "") << c.width << " " << camino;
            // Ending exactly at the file size shows that the final NUL is consumed along with the
            // characters.
            EXPECT_EQ(f->PosActual64(), int64_t(c.bytes.size())) << c.width << " " << camino;
        }
    }
}

TEST_F(FicheroBinTest, AStringTooLongForItsLengthWritesNothing)
{
    // 32767 is the longest string accepted with a two-byte length: 2 + 32767 + 1 = 32770 bytes,
    // starting with FF 7F. One character more is refused below.
    const std::string largo(32767, 'a');
    const std::string escrito = Escrito(false, [&](TFicheroOLM& f) { f << largo.c_str(); });
    ASSERT_EQ(escrito.size(), 32770u);
    EXPECT_EQ(escrito.substr(0, 2), "\xFF\x7F");

    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\out.bin", kFichEscribe | kFichBinario));
    // The refused string leaves no partial length or text between its neighbours, and writing goes
    // on: 7 and 8 end up side by side in 8 bytes. The error is remembered all the same, so Cierra
    // returns false.
    f << int32_t(7) << (largo + "a").c_str() << int32_t(8);
    EXPECT_TRUE(f.Error_Escritura());
    EXPECT_FALSE(f.Cierra());
    EXPECT_EQ(Read("out.bin"), std::string("\x07\0\0\0\x08\0\0\0", 8));
}

TEST_F(FicheroBinTest, TimesKeepTheirKindAndTheSixFields)
{
    const TTempsLocal t(TTemps(2024, 2, 29, 23, 59, 58.5f), TDifTemps(0));
    const std::string bytes = Escrito(false, [&](TFicheroOLM& f) { f << t << TDifTemps(-1.5); });
    // A time takes 28 bytes: four zero bytes, then day, month, year, hour and minute as 32-bit
    // integers, then the seconds as a float. The time difference follows as an 8-byte double.
    std::string esperado(4, '\0');
    for (int32_t v : {29, 2, 2024, 23, 59}) esperado.append(reinterpret_cast<const char*>(&v), 4);
    const float s = 58.5f;
    esperado.append(reinterpret_cast<const char*>(&s), 4);
    const double d = -1.5;
    esperado.append(reinterpret_cast<const char*>(&d), 8);
    EXPECT_EQ(bytes, esperado);

    // The four leading bytes mean nothing when read.
    std::string leido = bytes;
    leido.replace(0, 4, "\xDE\xAD\xBE\xEF");
    Put("t.bin", leido);
    for (int camino : kCaminosLectura) {
        auto f = Lector(camino, "t.bin");
        TTempsUTC utc;
        TDifTemps dif;
        *f >> utc >> dif;
        // typeid reports the dynamic type when it is given a reference to a polymorphic base. This
        // shows that reading a time written from a TTempsLocal fills in the fields of the
        // TTempsUTC without changing its kind.
        const TTemps& leida = utc;
        EXPECT_EQ(typeid(leida), typeid(TTempsUTC));
        EXPECT_TRUE(utc == t) << camino;
        EXPECT_EQ(utc.seconds, 58.5f);
        EXPECT_EQ(dif.seconds, -1.5);
    }
}

// The fixture of tests/base/binary_tokens_fixture.py, read in order and written back.
struct Tokens {
    // Several defaults are chosen to differ from the expected values, such as b2 starting as true,
    // so a token that is skipped is noticed. Lee and Escribe must keep the same field order as
    // each other and as the Python script, because the stream carries no type marks.
    char c1 = 0, c2 = 0;
    unsigned char uc = 0;
    bool b1 = false, b2 = true;
    short s1 = 0, s2 = 0;
    unsigned short us = 0;
    int32_t i = 0;
    uint32_t u = 0;
    int64_t l = 0;
    float f = 0;
    double d1 = 0, d2 = 0;
    TDifTemps dif;
    TTemps t;
    DString abc, vacio, largo, altos;

    void Lee(TFicheroOLM& f_)
    {
        f_ >> c1 >> c2 >> uc >> b1 >> b2 >> s1 >> s2 >> us >> i >> u >> l >> f >> d1 >> d2 >> dif >> t >> abc >> vacio >>
                largo >> altos;
    }
    void Escribe(TFicheroOLM& f_) const
    {
        // us is written as a short with the same two bytes: 65535 becomes -1, stored as FF FF, and
        // reads back as 65535 into an unsigned short.
        f_ << c1 << c2 << uc << b1 << b2 << s1 << s2 << short(us) << i << u << l << f << d1 << d2 << dif << t
           << abc.c_str() << vacio.c_str() << largo.c_str() << altos.c_str();
    }
};

TEST_F(FicheroBinTest, FixtureOfThePythonWriterReadsAndRewritesByteForByte)
{
    RunCommand("/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/base/binary_tokens_fixture.py " + Host("root/fix.bin"));
    const std::string fixture = Read("fix.bin");
    // The size follows from the token layouts: 47 bytes of plain numbers, characters and bools, 8
    // for the difference, 28 for the time, and 6 + 3 + 303 + 131 for the strings, 526 in all.
    // Stopping here keeps a failed script run from causing a long list of misleading mismatches.
    ASSERT_EQ(fixture.size(), 526u);
    std::string altos;
    // Holds the 128 byte values from 0x80 to 0xFF, which must pass through without sign or
    // character set changes.
    for (int b = 0x80; b < 0x100; ++b) altos += char(b);
    for (int camino : kCaminosLectura) {
        Tokens k;
        auto f = Lector(camino, "fix.bin");
        k.Lee(*f);
        EXPECT_EQ(f->PosActual64(), int64_t(fixture.size())) << camino;
        EXPECT_EQ(k.c1, 'A');
        EXPECT_EQ(k.c2, char(-1));
        EXPECT_EQ(k.uc, 0xE9);
        EXPECT_TRUE(k.b1);
        EXPECT_FALSE(k.b2);
        EXPECT_EQ(k.s1, -2);
        EXPECT_EQ(k.s2, 32767);
        EXPECT_EQ(k.us, 65535);
        EXPECT_EQ(k.i, -123456789);
        EXPECT_EQ(k.u, 4000000000u);
        EXPECT_EQ(k.l, -1234567890123456789LL);
        EXPECT_EQ(k.f, 3.14159f);
        EXPECT_EQ(k.d1, 2.718281828459045);
        // Negative zero compares equal to zero, so the sign bit has to be tested separately.
        EXPECT_TRUE(k.d2 == 0 && std::signbit(k.d2));
        EXPECT_EQ(k.dif.seconds, 3600.25);
        EXPECT_TRUE(k.t == TTemps(2024, 2, 29, 23, 59, 58.5f));
        EXPECT_STREQ(k.abc.c_str(), "abc");
        EXPECT_STREQ(k.vacio.c_str(), "");
        EXPECT_EQ(std::string(k.largo.c_str()), std::string(300, 'x'));
        EXPECT_EQ(std::string(k.altos.c_str()), altos);
        for (bool en_memoria : {false, true})
            EXPECT_EQ(Escrito(en_memoria, [&](TFicheroOLM& w) { k.Escribe(w); }), fixture) << camino << en_memoria;
    }
}

TEST_F(FicheroBinTest, AStringLongerThanTheBytesLeftReadsNothingAndEndsTheFile)
{
    struct Caso { int width; std::string bytes; };
    const Caso casos[] = {
        {1, std::string("\xC8" "ab", 3)},                      // 200 characters, 2 bytes left
        {2, std::string("\x03\0abc", 5)},                       // its NUL is missing
        {2, std::string("\x2C\x01", 2) + std::string(100, 'y')},  // 300 characters, 100 left
        {2, std::string("\xFF\xFF", 2) + std::string(70000, 'y')},  // 65,535 characters, more left
        {4, std::string("\xFF\xFF\xFF\xFF" "a", 5)},             // 4 GiB
        {4, std::string("\0\0\0\x80" "abc\0", 8)},               // 2 GiB
    };
    for (const Caso& c : casos) {
        Put("bad.bin", c.bytes);
        // True only for the case of 70,002 bytes. A length of FF FF needs 2 + 65535 + 1 = 65538
        // bytes, which that file has. The length must therefore be read as unsigned, even though
        // strings over 32767 are refused when writing.
        const bool completo = c.bytes.size() > 65537;
        for (int camino : kCaminosLectura) {
            auto f = Lector(camino, "bad.bin");
            f->Set_Long_Str_Bin(c.width);
            DString s("stale");
            *f >> s;
            // The byte after the 65,535 characters is a 'y' and not a NUL, and the string is still
            // accepted.
            if (completo) {
                // Long enough after all: the whole string arrives.
                EXPECT_EQ(s.strlen(), 65535) << camino;
                continue;
            }
            EXPECT_STREQ(s.c_str(), "") << c.width << " " << camino;
            // The failed read moves to the end of the file, so the next token gives 0 instead of
            // taking the leftover characters for a number.
            EXPECT_TRUE(f->eof()) << c.width << " " << camino;
            int32_t despues = 99;
            *f >> despues;
            EXPECT_EQ(despues, 0) << camino;
        }
    }
}

TEST_F(FicheroBinTest, TruncatedTokensGiveZerosNeverStaleBytes)
{
    Put("cut.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
    for (int camino : kCaminosLectura) {
        auto f = Lector(camino, "cut.bin");
        int32_t a = 0;
        // Four of the six bytes fill a as 0x04030201. Only two remain for b, so it must become 0
        // rather than mix them with its old value.
        int32_t b = 0x7777;
        *f >> a >> b;
        EXPECT_EQ(a, 0x04030201) << camino;
        EXPECT_EQ(b, 0) << camino;
        double d = 1.0;
        TTemps t(2020, 1, 1, 1, 1, 1);
        *f >> d >> t;
        EXPECT_EQ(d, 0.0);
        EXPECT_TRUE(t.is_NULL());
        uint8_t buffer[8];
        std::memset(buffer, 0xAA, sizeof buffer);
        // Two of the eight bytes exist, yet the whole buffer is zeroed, including the places where
        // those two would go. The next call asks for just those two and succeeds, so an earlier
        // failure does not block a later positioned read.
        EXPECT_FALSE(f->LeeBytesPos(4, buffer, 8)) << camino;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), std::string(8, '\0')) << camino;
        EXPECT_TRUE(f->LeeBytesPos(4, buffer, 2)) << camino;
        EXPECT_EQ(buffer[0], 5);
        EXPECT_EQ(buffer[1], 6);
        std::memset(buffer, 0xAA, sizeof buffer);
        // A negative position fails in the same way as a read past the end, clearing the buffer.
        EXPECT_FALSE(f->LeeBytesPos(-1, buffer, 2)) << camino;
        EXPECT_EQ(buffer[0], 0);
    }
}

TEST_F(FicheroBinTest, CacheWindowsOnAFileOf100000Bytes)
{
    const std::string bytes = Patron(100000);
    Put("c.bin", bytes);
    CacheEspia f;
    ASSERT_TRUE(f.Abre("\\c.bin", kFichLee | kFichBinario | kFichCache));
    // The window is the half-open range from cache_inicio to cache_fin. Opening already fills it
    // from 0 up to the capacity, while cache_limite holds the file size.
    EXPECT_EQ(f.cache_capacidad, 65536);
    EXPECT_EQ(f.cache_limite, 100000);
    EXPECT_EQ(f.cache_inicio, 0);
    EXPECT_EQ(f.cache_fin, 65536);
    char b[16];
    // 70000 lies outside the window, so it is reloaded starting at that position. It would reach
    // 135536 but is cut at the limit of 100000.
    f.Posicionate(70000);
    ASSERT_TRUE(f.LeeBytes(b, 10));
    EXPECT_EQ(std::string(b, 10), bytes.substr(70000, 10));
    EXPECT_EQ(f.cache_inicio, 70000);
    EXPECT_EQ(f.cache_fin, 100000);
    // 65000 lies before the current window, so the window is loaded again from there, and is again
    // cut at 100000.
    f.Posicionate(65000);
    ASSERT_TRUE(f.LeeBytes(b, 10));
    EXPECT_EQ(std::string(b, 10), bytes.substr(65000, 10));
    EXPECT_EQ(f.cache_inicio, 65000);
    EXPECT_EQ(f.cache_fin, 100000);
    // A block of the capacity or more goes around the cache.
    std::string grande(70000, 0);
    f.Posicionate(0);
    ASSERT_TRUE(f.LeeBytes(grande.data(), 70000));
    EXPECT_EQ(grande, bytes.substr(0, 70000));
    EXPECT_EQ(f.PosActual(), 70000);
    EXPECT_EQ(f.cache_inicio, 0);  // loaded by the move to 0, not by the read
    EXPECT_EQ(f.cache_fin, 65536);
    // The position is now 70000 while the window still covers 0 to 65536. This read must notice
    // that and not serve bytes from the old window.
    ASSERT_TRUE(f.LeeBytes(b, 10));
    EXPECT_EQ(std::string(b, 10), bytes.substr(70000, 10));

    // A read past the size bound fails, zero-fills and ends at the bound.
    f.Posicionate(99995);
    // The buffer is filled with 0x55 so that the zeros can only come from the failed read. Five
    // bytes remain at 99995, and none of them is handed over.
    std::memset(b, 0x55, sizeof b);
    EXPECT_FALSE(f.LeeBytes(b, 10));
    EXPECT_EQ(std::string(b, 10), std::string(10, '\0'));
    EXPECT_EQ(f.PosActual(), 100000);
    EXPECT_TRUE(f.eof());
}

TEST_F(FicheroBinTest, SmallCachedFileHoldsItAll)
{
    Put("k.bin", Patron(1000));
    for (int flags : {kFichLee | kFichBinario | kFichCache,
            kFichLee | kFichBinario | kFichHandle | kFichCache}) {
        CacheEspia f;
        ASSERT_TRUE(f.Abre("\\k.bin", flags));
        // The capacity shrinks to the file size when the file is smaller than the usual 65536
        // bytes.
        EXPECT_EQ(f.cache_capacidad, 1000);
        // Moving to the very end keeps the loaded window and sets eof without a read. Moving back
        // to 999 clears it.
        f.Posicionate(1000);
        EXPECT_EQ(f.cache_inicio, 0);
        EXPECT_EQ(f.cache_fin, 1000);
        EXPECT_TRUE(f.eof());
        EXPECT_EQ(f.fgetc(), -1);
        f.Posicionate(999);
        EXPECT_FALSE(f.eof());
    }
    // Switching the cache off and on again on a stream.
    Put("e.bin", "");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\k.bin", kFichLee | kFichBinario));
    // The position must survive each switch: byte 10 is read without the cache, and byte 11 must
    // follow with the cache on again, whatever the stream itself had buffered.
    f.SetCache(true);
    f.Posicionate(500);
    f.SetCache(false);
    f.Posicionate(10);
    unsigned char c1 = 0, c2 = 0;
    f >> c1;
    f.SetCache(true);
    f >> c2;
    EXPECT_EQ(char(c1), Patron(1000)[10]);
    EXPECT_EQ(char(c2), Patron(1000)[11]);
    // An empty file must open with the cache on, be at its end at once, and clear the buffer on a
    // failed read.
    CacheEspia vacio;
    ASSERT_TRUE(vacio.Abre("\\e.bin", kFichLee | kFichBinario | kFichCache));
    EXPECT_TRUE(vacio.eof());
    char b = 'z';
    EXPECT_FALSE(vacio.LeeBytes(&b, 1));
    EXPECT_EQ(b, 0);
}

TEST_F(FicheroBinTest, ScatteredReadsGiveTheSameBytesOnEveryPath)
{
    const std::string bytes = Patron(300000, 7);
    Put("r.bin", bytes);
    for (int camino : kCaminosLectura) {
        auto f = Lector(camino, "r.bin");
        // Seeding inside the loop gives each path the same sequence of positions and lengths.
        std::mt19937 rng(3);
        std::string buffer;
        for (int k = 0; k < 3000; ++k) {
            // Positions go beyond the 300000 bytes so that some reads start past the end. Each
            // tenth read may be as long as 90000, more than the cache capacity, so reads through
            // the cache and around it are mixed.
            const int64_t pos = std::uniform_int_distribution<int64_t>(0, 310000)(rng);
            const int32_t n = k % 10 == 0 ? std::uniform_int_distribution<int32_t>(1, 90000)(rng)
                                          : std::uniform_int_distribution<int32_t>(1, 64)(rng);
            buffer.assign(size_t(n), '\x5A');
            // A read that ends exactly at the file size still fits. The position is checked only
            // after reads that fit.
            const bool cabe = pos + n <= int64_t(bytes.size());
            ASSERT_EQ(f->LeeBytesPos(pos, buffer.data(), n), cabe) << camino << " " << pos << " " << n;
            if (cabe) {
                ASSERT_EQ(buffer, bytes.substr(size_t(pos), size_t(n))) << camino << " " << pos;
                ASSERT_EQ(f->PosActual64(), pos + n);
            } else {
                ASSERT_EQ(buffer, std::string(size_t(n), '\0')) << camino << " " << pos;
            }
        }
    }
}

TEST_F(FicheroBinTest, TheSizeBoundIsSixtyFourBits)
{
    // The size is 4294971392, which would become 4096 if cut to 32 bits, so a narrow bound would
    // reject the mark near the end.
    const int64_t grande = (int64_t(1) << 32) + 4096;
    const int fd = open(Host("root/big.bin").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Extending with ftruncate avoids writing 4 GiB; on file systems with sparse files the gap
    // takes no data blocks.
    ASSERT_EQ(ftruncate(fd, grande), 0);
    ASSERT_EQ(pwrite(fd, "MARK", 4, grande - 100), 4);
    close(fd);
    for (int flags : {kFichLee | kFichBinario | kFichHandle,
            kFichLee | kFichBinario | kFichHandle | kFichCache}) {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\big.bin", flags));
        EXPECT_EQ(f.FileSize64(), grande);
        char b[4];
        ASSERT_TRUE(f.LeeBytesPos(grande - 100, b, 4)) << flags;
        EXPECT_EQ(std::string(b, 4), "MARK");
        EXPECT_FALSE(f.eof());
        // Two bytes remain at this position, so a read of four must fail even beyond the 32-bit
        // range.
        EXPECT_FALSE(f.LeeBytesPos(grande - 2, b, 4));
    }
}

TEST_F(FicheroBinTest, ReadsStopAtTheEndOfAWindow)
{
    const std::string bytes = Patron(2000);
    Put("w.bin", bytes);
    // The stream, the handle and the cached path give the same bytes.
    for (int flags : {kFichLee | kFichBinario,
            kFichLee | kFichBinario | kFichHandle,
            kFichLee | kFichBinario | kFichCache}) {
        SCOPED_TRACE(flags);
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\w.bin", flags));
        // From here on positions and size are relative to a window of 50 bytes starting at byte
        // 1000: position 49 is byte 1049 of the file, and eof is true after it although the file
        // goes on.
        f.SetOffsets(1000, 50);
        EXPECT_EQ(f.FileSize64(), 50);
        f.Posicionate(0);
        EXPECT_EQ(f.fgetc(), uint8_t(bytes[1000]));
        f.Posicionate(49);
        EXPECT_EQ(f.fgetc(), uint8_t(bytes[1049]));
        EXPECT_TRUE(f.eof());
        char big[60];
        EXPECT_FALSE(f.LeeBytesPos(0, big, 60));
        f.Posicionate(0);
        char b[40];
        ASSERT_TRUE(f.LeeBytes(b, 40));
        EXPECT_EQ(std::string(b, 40), bytes.substr(1000, 40));
        // The member's last 10 bytes, and then the container's next ones, are not 20 bytes.
        EXPECT_FALSE(f.LeeBytes(b, 20)) << flags;
        // The 40 bytes read before leave 10 in the window. The request for 20 yields zeros only,
        // and the position stops at 50, the window's end.
        EXPECT_EQ(std::string(b, 20), std::string(20, '\0'));
        EXPECT_EQ(f.PosActual(), 50);
        EXPECT_TRUE(f.eof());
    }
}

TEST_F(FicheroBinTest, MonitoredWritesMoveInPiecesOf32000)
{
    const std::string bytes = Patron(100000);
    std::vector<int32_t> piezas;
    MonitorEspia m;
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\m.bin", kFichEscribe | kFichBinario));
    f.Set_Observador(Observa, &piezas);
    // A piece size of 0 selects the default of 32000, so 100000 bytes go out as three full pieces
    // and one of 4000. The monitor gets a step of 0 before the first piece and then the running
    // total after each.
    EXPECT_TRUE(f.GuardaBytes(bytes.data(), 100000, &m, 0));
    EXPECT_TRUE(f.Cierra());
    EXPECT_EQ(piezas, (std::vector<int32_t>{32000, 32000, 32000, 4000}));
    EXPECT_EQ(m.pasos, (std::vector<int32_t>{0, 32000, 64000, 96000, 100000}));
    EXPECT_EQ(m.Get_NumPasos(), 100000);
    EXPECT_EQ(Read("m.bin"), bytes);

    // Monitored reads likewise, and pieces of the caller's size.
    std::string leido(100000, 0);
    MonitorEspia r;
    ASSERT_TRUE(f.Abre("\\m.bin", kFichLee | kFichBinario));
    // With pieces of 40000 the last one is cut to 20000, which gives the steps 40000, 80000 and
    // 100000.
    EXPECT_TRUE(f.LeeBytes(leido.data(), 100000, &r, 40000));
    EXPECT_EQ(r.pasos, (std::vector<int32_t>{0, 40000, 80000, 100000}));
    EXPECT_EQ(leido, bytes);
}

TEST_F(FicheroBinTest, CancelStopsAMonitoredTransferAfterThePiece)
{
    const std::string bytes = Patron(100000);
    MonitorEspia m(64000);
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\m.bin", kFichEscribe | kFichBinario));
    // The cancel comes from the report made after the second piece, so those 64000 bytes stay in
    // the file. The call returns false, but a cancel is not a write error and Cierra still
    // succeeds.
    EXPECT_FALSE(f.GuardaBytes(bytes.data(), 100000, &m, -1));
    EXPECT_FALSE(f.Error_Escritura());
    EXPECT_TRUE(f.Cierra());
    EXPECT_EQ(Read("m.bin"), bytes.substr(0, 64000));

    Put("r.bin", bytes);
    MonitorEspia r(32000);
    std::string leido(100000, 'q');
    ASSERT_TRUE(f.Abre("\\r.bin", kFichLee | kFichBinario | kFichHandle));
    EXPECT_FALSE(f.LeeBytes(leido.data(), 100000, &r, -1));
    EXPECT_EQ(leido.substr(0, 32000), bytes.substr(0, 32000));
    // The part that was not read is zeroed, replacing the 'q' filler, while the position stays
    // after the last piece that was read.
    EXPECT_EQ(leido.substr(32000), std::string(68000, '\0'));
    EXPECT_EQ(f.PosActual(), 32000);
    EXPECT_TRUE(f.Cierra());

    // A failed piece stops the transfer too, and counts as a write error.
    ASSERT_TRUE(f.Abre("\\w.bin", kFichEscribe | kFichBinario | kFichHandle));
    MonitorEspia w;
    // The fault is armed after Abre so that it strikes the transfer. The failed piece is not
    // reported, which leaves only the starting step of 0.
    plat::ArmFault(plat::Fault::Write, ENOSPC);
    EXPECT_FALSE(f.GuardaBytes(bytes.data(), 100000, &w, 0));
    EXPECT_EQ(w.pasos, (std::vector<int32_t>{0}));
    EXPECT_TRUE(f.Error_Escritura());
    EXPECT_FALSE(f.Cierra());
}

TEST_F(FicheroBinTest, MoveBytesEndBothWays)
{
    std::string veinte;
    for (int i = 0; i < 20; ++i) veinte += char('a' + i);
    // Moving the last 10 bytes forward by 4 grows the file to 24 bytes, and positions 10 to 13
    // keep their old "klmn". Source and target overlap at 14 to 19, so copying piecewise from the
    // front would overwrite bytes not yet read.
    std::string adelante = veinte.substr(0, 14) + veinte.substr(10, 10);
    // Moving back by 4 puts the tail at 6 to 15. The file keeps its 20 bytes, and the four vacated
    // at the end become zeros.
    std::string atras = veinte.substr(0, 6) + veinte.substr(10, 10) + std::string(4, '\0');
    struct Caso { int32_t delta; std::string esperado; };
    for (const Caso& c : {Caso{4, adelante}, Caso{-4, atras}}) {
        for (int flags : {145, 1169, 5265}) {
            // The file is rewritten for each flag set because the previous pass moved its bytes.
            Put("t.bin", veinte);
            TFicheroOLM f;
            ASSERT_TRUE(f.Abre("\\t.bin", flags));
            EXPECT_TRUE(f.MoveBytesEnd(10, c.delta, 3, -1)) << flags;
            EXPECT_TRUE(f.Cierra());
            EXPECT_EQ(Read("t.bin"), c.esperado) << flags << " " << c.delta;
        }
        TFicheroOLMdatos m(kFichEscribe | kFichBinario, 0);
        m.GuardaBytes(veinte.data(), 20);
        EXPECT_TRUE(m.MoveBytesEnd(10, c.delta, 3, -1));
        m.Rebobina();
        EXPECT_EQ(std::string(m.cPtr(), size_t(m.Len())), c.esperado) << c.delta;
    }
    // Nothing to move, or a move that would start before the file.
    Put("t.bin", veinte);
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\t.bin", kFichLee | kFichUpdate | kFichBinario));
    EXPECT_TRUE(f.MoveBytesEnd(10, 0, 3, -1));
    // 2 - 4 would start at -2, so the move is refused. The final comparison shows that neither
    // call changed the file.
    EXPECT_FALSE(f.MoveBytesEnd(2, -4, 3, -1));
    EXPECT_TRUE(f.Cierra());
    EXPECT_EQ(Read("t.bin"), veinte);
}

TEST_F(FicheroBinTest, WritesWithTheCacheOnLandAtTheCachePosition)
{
    Put("u.bin", "0123456789abcdefghij");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\u.bin", kFichLee | kFichUpdate | kFichBinario | kFichHandle | kFichCache));
    char b[8] = {};
    // This read fills the cache, so the handle's own position may differ from the logical one. The
    // write below must land at 12, not where the handle stopped.
    ASSERT_TRUE(f.LeeBytesPos(10, b, 4));
    f.Posicionate(12);
    f.GuardaBytes("XY", 2);
    EXPECT_EQ(f.PosActual(), 14);
    // Reading the same range again must show XY in place of the cached "cd".
    ASSERT_TRUE(f.LeeBytesPos(10, b, 6));
    EXPECT_EQ(std::string(b, 6), "abXYef");
    // Position 20 is the end of the file, so this write extends it. The size bound must grow to
    // 21, or the following read of the last three bytes would fail.
    f.Posicionate(20);
    f.GuardaBytes("!", 1);
    EXPECT_EQ(f.FileSize64(), 21);
    ASSERT_TRUE(f.LeeBytesPos(18, b, 3));
    EXPECT_EQ(std::string(b, 3), "ij!");
    EXPECT_TRUE(f.Cierra());
    EXPECT_EQ(Read("u.bin"), "0123456789abXYefghij!");
}

}  // namespace
