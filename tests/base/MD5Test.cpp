/*
 * Checks the MD5 functions against the digests printed in RFC 1321 and, for random data, against
 * md5sum and Python's hashlib. Each input goes through Espera_Digest, which feeds the same bytes
 * whole, singly and in random pieces, because the digest must not depend on how the data was cut.
 * The one-call MD5Digest is then compared with the same expected value. A last test looks at the
 * raw memory of the context after MD5Final.
 */
#include "base/MD5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace {

// Writes the high nibble of a byte before the low one, so 0xd4 becomes "d4". This gives the 32
// lowercase characters that md5sum prints, and digests can be compared as strings.
std::string Hex(const uint8_t d[16])
{
    static const char kDigitos[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        s += kDigitos[d[i] >> 4];
        s += kDigitos[d[i] & 15];
    }
    return s;
}

// The digest of the bytes fed in pieces of the given lengths (the last piece takes the rest).
std::string Digest_En_Trozos(const std::string& data, const std::vector<size_t>& trozos)
{
    MD5_CTX c;
    MD5Init(&c);
    size_t pos = 0;
    for (size_t n : trozos) {
        // With 10 bytes and the lengths {8, 150}, the second piece is cut to 2. Later lengths then
        // become 0.
        if (pos + n > data.size()) n = data.size() - pos;
        MD5Update(&c, data.data() + pos, static_cast<uint32_t>(n));
        pos += n;
    }
    // An empty list makes this the only update. When the pieces already cover the data it adds 0
    // bytes, which must leave the digest unchanged.
    MD5Update(&c, data.data() + pos, static_cast<uint32_t>(data.size() - pos));
    uint8_t d[16];
    MD5Final(d, &c);
    return Hex(d);
}

// The three ways of feeding: whole, byte by byte, and in random pieces (some empty).
void Espera_Digest(const std::string& data, const std::string& esperado, std::mt19937& rng)
{
    EXPECT_EQ(Digest_En_Trozos(data, {}), esperado) << "whole, " << data.size() << " bytes";
    EXPECT_EQ(Digest_En_Trozos(data, std::vector<size_t>(data.size(), 1)), esperado)
        << "byte by byte, " << data.size() << " bytes";
    std::vector<size_t> trozos;
    std::uniform_int_distribution<size_t> largo(0, 150);
    // A draw of 0 adds an empty piece without advancing the total. The last draw may pass the end,
    // and Digest_En_Trozos cuts it.
    for (size_t total = 0; total < data.size();) {
        trozos.push_back(largo(rng));
        total += trozos.back();
    }
    EXPECT_EQ(Digest_En_Trozos(data, trozos), esperado) << "random pieces, " << data.size() << " bytes";
}

TEST(MD5Test, Rfc1321SuiteFedWholeByteByByteAndInPieces)
{
    // The test suite printed in RFC 1321, appendix A.5.
    const struct {
        std::string texto;
        const char* digest;
    } casos[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    std::mt19937 rng(1321);
    for (const auto& c : casos) {
        Espera_Digest(c.texto, c.digest, rng);
        uint8_t d[16];
        // With the length -1 the text is taken up to its terminating null.
        MD5Digest(c.texto.c_str(), -1, d);
        EXPECT_EQ(Hex(d), c.digest) << "as a text: \"" << c.texto << "\"";
    }
}

TEST(MD5Test, RandomBuffersMatchMd5sumAndHashlib)
{
    char carpeta[] = "/tmp/orvex-md5-XXXXXX";
    ASSERT_NE(mkdtemp(carpeta), nullptr);
    std::mt19937 rng(20240521);
    // The lengths around the padding boundary, block multiples and a few larger buffers.
    const size_t largos[] = {1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000, 4096, 100003, 1 << 20};
    // MD5 padding takes at least 1 byte plus an 8-byte length, so 55 bytes still fit one 64-byte
    // block and 56 need a second. 119 and 120 are the same edge one block later.
    for (const size_t n : largos) {
        std::string data(n, '\0');
        for (char& b : data) b = static_cast<char>(rng());
        const std::string fichero = std::string(carpeta) + "/d" + std::to_string(n);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before md5sum reads it.
        std::ofstream(fichero, std::ios::binary) << data;

        const std::string md5sum = RunCommand("md5sum " + fichero).substr(0, 32);
        const std::string hashlib =
            RunCommand("/usr/bin/python3 -c \"import hashlib,sys; "
                       "print(hashlib.md5(open(sys.argv[1],'rb').read()).hexdigest())\" " + fichero)
                .substr(0, 32);
        ASSERT_EQ(md5sum, hashlib);
        Espera_Digest(data, md5sum, rng);
        uint8_t d[16];
        MD5Digest(data.data(), static_cast<int32_t>(n), d);
        EXPECT_EQ(Hex(d), md5sum);
        std::remove(fichero.c_str());
    }
    rmdir(carpeta);
}

TEST(MD5Test, FinalClearsTheWholeContext)
{
    MD5_CTX c;
    MD5Init(&c);
    const char texto[] = "some bytes that stay in the block buffer";
    // These 40 bytes are less than a block, so they are still in the context when MD5Final starts.
    MD5Update(&c, texto, sizeof texto - 1);
    uint8_t d[16];
    MD5Final(d, &c);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&c);
    for (size_t i = 0; i < sizeof c; ++i) ASSERT_EQ(p[i], 0) << "byte " << i;
}

}  // namespace
