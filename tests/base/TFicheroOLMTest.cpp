/*
 * Checks how TFicheroOLM writes, reads, positions and closes files, and how a hook lets it open
 * members inside a container. Reading tests put raw bytes on disk, open them by a backslash path
 * and compare what comes out; writing tests go the other way and look at the disk after Cierra.
 * Many reading tests are repeated over the flag sets in kLecturasTexto, so the three paths must
 * agree on bytes, lines and counters. Armed faults and the container hook are state outside the
 * file objects, so the fixture resets both after each test.
 */
#include "base/TFicheroOLM.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/RecordingLog.h"
#include "base/TFicheroOLMdatos.h"
#include "platform/MountFixture.h"
#include "platform/files/FaultSwitchFake.h"

namespace {

using namespace std::string_literals;

// Test files live in the root mount, reached as "\name".
class FicheroTest : public MountFixture {
protected:
    void TearDown() override
    {
        // An ASSERT can leave a test early, so cleanup is done here and not left to the test
        // bodies. The hook pointer goes back to null because HookFake is a local of its test and
        // is gone by now; a fault still armed could hit the base class's own cleanup.
        plat::ClearFaults();
        TFicheroOLM::SetArchivoMultiple(nullptr);
        MountFixture::TearDown();
    }

    // The text written to "\out.txt" with the flags by fill.
    template <class F>
    std::string Written(int flags, F fill)
    {
        TFicheroOLM f;
        EXPECT_TRUE(f.Abre("\\out.txt", flags));
        fill(f);
        EXPECT_TRUE(f.Cierra());
        return Read("root/out.txt");
    }
};

// The text read paths: stream, handle, and handle with the read cache.
const int kLecturasTexto[] = {kFichLee | kFichTexto,
        kFichLee | kFichTexto | kFichHandle,
        kFichLee | kFichTexto | kFichCache};

TEST_F(FicheroTest, TextTokensAreWrittenWithTheSeparator)
{
    // The separator follows each value, the last one too, which is why the text ends in a space;
    // Set_Separador(0) below writes nothing between or after them.
    EXPECT_EQ(Written(10, [](TFicheroOLM& f) { f << int32_t(5) << 2.5 << "abc"; }), "5 2.5 abc ");
    EXPECT_EQ(Written(10,
                      [](TFicheroOLM& f) {
                          f.Set_Separador(0);
                          f << int32_t(5) << 2.5 << "abc";
                      }),
              "52.5abc");
    EXPECT_EQ(Written(10,
                      [](TFicheroOLM& f) {
                          f.Set_Separador(0);
                          // With no separator, the spaces are written as strings of their own. A
                          // uint32_t goes out in signed 32-bit form: 4000000000 - 4294967296 =
                          // -294967296. A bool becomes 1 or 0, and a char goes out as its raw
                          // byte.
                          f << int64_t(-1234567890123) << " " << uint32_t(4000000000u) << " " << short(-7)
                            << " " << true << false << 'x' << static_cast<unsigned char>(0xE9) << 1.5f;
                      }),
              "-1234567890123 -294967296 -7 10x\xE9" "1.5");
    // No quoting or escaping.
    EXPECT_EQ(Written(10, [](TFicheroOLM& f) { f << "a \"b\";c"; }), "a \"b\";c ");
}

TEST_F(FicheroTest, NumbersReadBackInTextMode)
{
    Write("root/in.txt", "-1234567890123 4000000000 -1 70000 2.5 1 0 -3.25 12 99999999999\r\n");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\in.txt", kFichLee | kFichTexto));
    int64_t big = 0;
    uint32_t u1 = 0, u2 = 0;
    short s = 0;
    double d = 0;
    bool t = false, z = true;
    float fl = 0;
    int32_t i = 0, sat = 0;
    f >> big >> u1 >> u2 >> s >> d >> t >> z >> fl >> i >> sat;
    EXPECT_EQ(big, -1234567890123);
    EXPECT_EQ(u1, 4000000000u);
    EXPECT_EQ(u2, 0xFFFFFFFFu);
    // 70000 does not fit: the low 16 bits are kept, 70000 - 65536 = 4464. The uint32_t reads above
    // accept both 4000000000 and -1, which sets all bits.
    EXPECT_EQ(s, short(70000 & 0xFFFF));
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(t);
    EXPECT_FALSE(z);
    EXPECT_EQ(fl, -3.25f);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(sat, 2147483647);  // a 32-bit token saturates
    EXPECT_EQ(f.Num_Linea(), 1);
}

TEST_F(FicheroTest, TimesRoundTripInTextMode)
{
    TFicheroOLM w;
    ASSERT_TRUE(w.Abre("\\t.txt", kFichEscribe | kFichTexto));
    w << TTemps(2023, 5, 12, 10, 20, 30) << TDifTemps(90.5);
    ASSERT_TRUE(w.Cierra());
    // The date is written day first and holds a space, the same character as the separator, so
    // reading a time back has to take two words before the 90.5.
    EXPECT_EQ(Read("root/t.txt"), "12-05-2023 10:20:30 90.5 ");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\t.txt", kFichLee | kFichTexto));
    TTempsUTC t;
    TDifTemps d;
    f >> t >> d;
    EXPECT_TRUE(t == TTemps(2023, 5, 12, 10, 20, 30));
    EXPECT_EQ(d.seconds, 90.5);
}

TEST_F(FicheroTest, TwoIntsOfACrLfLineAndTheLineCounter)
{
    Write("root/in.txt", "12 34\r\n");
    for (int flags : kLecturasTexto) {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\in.txt", flags));
        int32_t a = 0, b = 0;
        f >> a >> b;
        EXPECT_EQ(a, 12) << flags;
        EXPECT_EQ(b, 34) << flags;
        EXPECT_EQ(f.Num_Linea(), 1) << flags;
    }
}

TEST_F(FicheroTest, LfAndCrFilesReadWordByWordLikeCrLfFiles)
{
    const char* const ends[] = {"\r\n", "\n", "\r"};
    for (const char* end : ends) {
        std::string text;
        for (const char* line : {"1 2 3", "", "4  5", "6"}) text += std::string(line) + end;
        Write("root/in.txt", text);
        for (int flags : kLecturasTexto) {
            TFicheroOLM f;
            ASSERT_TRUE(f.Abre("\\in.txt", flags));
            std::vector<int32_t> got;
            std::vector<int32_t> lines;
            for (int k = 0; k < 6; ++k) {
                int32_t v = -1;
                f >> v;
                got.push_back(v);
                lines.push_back(f.Num_Linea());
            }
            EXPECT_EQ(got, (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << flags;
            // The counter rises with the word that takes a line end: 1 and 2 leave it at 0, 3
            // makes it 1, 4 first passes the empty line and makes it 2, and 5 and 6 end the last
            // two lines. The double space in front of 5 gives no empty word.
            EXPECT_EQ(lines, (std::vector<int32_t>{0, 0, 1, 2, 3, 4})) << flags;
            DString rest;
            EXPECT_EQ(f.get_linea(rest), 4) << flags;
            EXPECT_TRUE(rest.IsEmpty());
            EXPECT_EQ(f.Num_Linea(), 4);
        }
    }
}

TEST_F(FicheroTest, LastWordOfAFileWithoutLineEnd)
{
    // The look-ahead for a CR's LF does not end the stream before the rest is read.
    for (const char* text : {"7 8", "7 8\r"}) {
        Write("root/in.txt", text);
        for (int flags : kLecturasTexto) {
            TFicheroOLM f;
            ASSERT_TRUE(f.Abre("\\in.txt", flags));
            int32_t a = 0, b = 0;
            f >> a >> b;
            EXPECT_EQ(a, 7);
            EXPECT_EQ(b, 8) << text << flags;
            // For the text without a CR, text[3] is the terminating NUL, so the index is valid in
            // both cases. A lone CR at the end counts as a full line end.
            EXPECT_EQ(f.Num_Linea(), text[3] == '\r' ? 1 : 0) << flags;
        }
    }
}

TEST_F(FicheroTest, WordsKeepQuotesAndTheirSeparators)
{
    Write("root/in.txt", "\"a b\" c\td\r\n");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\in.txt", kFichLee | kFichTexto));
    DString w1, w2, w3;
    f >> w1 >> w2 >> w3;
    // The quotes stay and protect the space between them; the one separator after the word is kept
    // too. A line end is not, so the last word is a bare d.
    EXPECT_STREQ(w1.c_str(), "\"a b\" ");
    EXPECT_STREQ(w2.c_str(), "c\t");
    EXPECT_STREQ(w3.c_str(), "d");
}

TEST_F(FicheroTest, MeaningfulLines)
{
    const std::string longLine(30000, 'q');
    Write("root/in.txt", "  ; only a comment\r\n\r\n\t abc ;note\r\nVOID\r\n" + longLine + "\r\nnext  \t\r\nx\xFFy\r\nlast");
    for (int flags : kLecturasTexto) {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\in.txt", flags));
        DString line;
        EXPECT_EQ(f.get_linea(line), 2);
        EXPECT_STREQ(line.c_str(), "abc");
        EXPECT_EQ(f.get_linea(line), 3);
        EXPECT_STREQ(line.c_str(), "");
        EXPECT_EQ(f.get_linea(line, 100), 4);
        EXPECT_EQ(line.strlen(), 99);
        EXPECT_EQ(f.get_linea(line), 5);
        EXPECT_STREQ(line.c_str(), "next");
        EXPECT_EQ(f.get_linea(line), 6);
        EXPECT_STREQ(line.c_str(), "x\xFFy");  // 0xFF is a character like any other
        EXPECT_EQ(f.get_linea(line), 7);
        EXPECT_STREQ(line.c_str(), "last");
        // At the end the text is empty, as it is for VOID, so eof is what tells the two apart.
        EXPECT_EQ(f.get_linea(line), 7);
        EXPECT_STREQ(line.c_str(), "");
        EXPECT_TRUE(f.eof());
    }
}

TEST_F(FicheroTest, LinesOfEveryLineEndStyleCountTheSame)
{
    const std::vector<std::string> lines = {"a", "", "b c", "", "", "d"};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        std::string text;
        for (const std::string& l : lines) text += l + end;
        Write("root/in.txt", text);
        for (int flags : kLecturasTexto) {
            TFicheroOLM f;
            ASSERT_TRUE(f.Abre("\\in.txt", flags));
            DString line;
            EXPECT_EQ(f.get_linea(line), 0);
            EXPECT_EQ(f.get_linea(line), 2);
            EXPECT_EQ(f.get_linea(line), 5);
            EXPECT_STREQ(line.c_str(), "d");
            EXPECT_EQ(f.Num_Linea(), 6);

            TFicheroOLM g;
            ASSERT_TRUE(g.Abre("\\in.txt", flags));
            std::vector<std::string> physical;
            for (size_t k = 0; k < lines.size(); ++k) {
                g.get_linea_CR(line);
                physical.push_back(line.c_str());
            }
            EXPECT_EQ(physical, lines) << flags;
            g.get_linea_CR(line);
            EXPECT_TRUE(line.IsEmpty());
            EXPECT_TRUE(g.eof());
        }
    }
}

TEST_F(FicheroTest, LastLineWithoutLineEndOnEveryPath)
{
    const std::string text = "A\r\nB";
    Write("root/in.txt", text);
    for (int flags : kLecturasTexto) {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\in.txt", flags));
        DString line;
        f.get_linea(line);
        EXPECT_STREQ(line.c_str(), "A");
        f.get_linea(line);
        EXPECT_STREQ(line.c_str(), "B") << flags;
    }
    TFicheroOLMdatos m(kFichLee | kFichTexto, text.data(), int32_t(text.size()));
    DString line;
    m.get_linea(line);
    EXPECT_STREQ(line.c_str(), "A");
    m.get_linea(line);
    EXPECT_STREQ(line.c_str(), "B");
    EXPECT_TRUE(m.eof());
}

TEST_F(FicheroTest, MemoryFileReadsWordByWordLikeAFile)
{
    for (const char* text : {"1 2\r\n3\r\n", "1 2\n3\n", "1 2\r3\r", "1 2\r\n3"}) {
        TFicheroOLMdatos m(kFichLee | kFichTexto, text, int32_t(std::strlen(text)));
        int32_t a = 0, b = 0, c = 0;
        m >> a;
        EXPECT_EQ(m.Num_Linea(), 0);
        m >> b >> c;
        EXPECT_EQ(a + 10 * b + 100 * c, 321) << text;
        // A text that ends in the digit 3 has no last line end and counts 1; the others count 2.
        EXPECT_EQ(m.Num_Linea(), text[std::strlen(text) - 1] == '3' ? 1 : 2) << text;
        DString rest;
        m.get_linea(rest);
        EXPECT_TRUE(rest.IsEmpty());
        EXPECT_TRUE(m.eof());
    }
}

TEST_F(FicheroTest, OddBytesMixedEndsAndAStrayMark)
{
    // The s suffix keeps the NUL inside the string. For get_linea that NUL ends a line, which
    // splits a and b; the extra line ends give empty lines, which are passed over; and mark bytes
    // inside the text are ordinary characters.
    const std::string text = "a\0b\r\n\xFF\xFE\r\r\nc\xEF\xBB\xBF" "d\n\rlast"s;
    Write("root/in.txt", text);
    for (int flags : kLecturasTexto) {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\in.txt", flags));
        DString line;
        std::vector<std::string> got;
        while (!f.eof() && got.size() < 20) {
            f.get_linea(line);
            got.push_back(line.c_str());
        }
        EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "\xFF\xFE", "c\xEF\xBB\xBF" "d", "last"})) << flags;

        // fgetc gives every byte as 0-255 and -1 only at the end.
        TFicheroOLM g;
        ASSERT_TRUE(g.Abre("\\in.txt", flags));
        std::string bytes;
        // c must be an int: stored in a signed char, the byte FF of this text would equal -1 and
        // end the loop early.
        int c;
        while ((c = g.fgetc()) != -1) {
            ASSERT_GE(c, 0);
            ASSERT_LE(c, 255);
            bytes += static_cast<char>(c);
        }
        EXPECT_EQ(bytes, text) << flags;
        EXPECT_TRUE(g.eof());
    }
}

TEST_F(FicheroTest, PhysicalLines)
{
    // The run LF CR LF CR is two line ends, which close de and then an empty line before f.
    // get_linea_CR passes over the NUL and joins d and e, unlike get_linea, which ends a line
    // there.
    Write("root/in.txt", "a\r\nb\n\nc\rd\0e\n\r\n\rf"s);
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\in.txt", kFichLee | kFichTexto));
    std::vector<std::string> got;
    DString line;
    while (!f.eof() && got.size() < 10) {
        f.get_linea_CR(line);
        got.push_back(line.c_str());
    }
    // LF CR is one line end like CR LF; the NUL is not stored.
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "c", "de", "", "f"}));
}

TEST_F(FicheroTest, ScannersAndUnget)
{
    Write("root/in.txt", "key=value;  \t rest|x");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\in.txt", kFichLee | kFichTexto));
    DString out;
    EXPECT_TRUE(f.Lee_Str_Hasta(out, '='));
    EXPECT_STREQ(out.c_str(), "key");
    out = "";
    char found = 0;
    EXPECT_TRUE(f.Lee_Str_Hasta_alguno(out, ";|", found));
    EXPECT_STREQ(out.c_str(), "value");
    EXPECT_EQ(found, ';');
    f.Skip(" \t");
    EXPECT_EQ(f.fgetc(), 'r');
    f.Unget("XY");
    f.Unget('W');
    // What is pushed last comes back first, though a string keeps its own order: W, then XY, then
    // the unread est. The pushed NUL leaves no trace.
    f.Unget('\0');
    out = "";
    EXPECT_TRUE(f.Lee_Str_Hasta(out, '|'));
    EXPECT_STREQ(out.c_str(), "WXYest");
    out = "";
    // Without a match the result is false, but the rest of the file is still delivered and used
    // up.
    EXPECT_FALSE(f.Lee_Str_Hasta(out, '='));
    EXPECT_STREQ(out.c_str(), "x");
    EXPECT_FALSE(f.Lee_Str_Hasta_alguno(out, "=", found));
    EXPECT_EQ(found, 0);
    char c = 'z';
    f >> c;
    EXPECT_EQ(c, 0);  // the end reads as NUL
}

TEST_F(FicheroTest, ByteOrderMarks)
{
    struct Case {
        std::string bytes;
        int32_t codepage;
        int first;  // the first fgetc after sniffing
    };
    // Code page -1 means that the first byte starts no mark or the file is empty; 0 means that the
    // bytes begin like a mark and do not complete one. 65001, 1200 and 1201 are the Windows
    // numbers for UTF-8, UTF-16 little-endian and UTF-16 big-endian. A complete mark is consumed,
    // so z comes first.
    const Case cases[] = {
        {"\xEF\xBB\xBFz", 65001, 'z'},
        {"abc", -1, 'a'},
        {"\xFF\xFEz", 1200, 'z'},
        {"\xFE\xFFz", 1201, 'z'},
        {"\xEF" "ab", 0, 0xEF},
        {"\xFF", 0, 0xFF},
        {std::string("\xFE\0z", 3), 0, 0xFE},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        Write("root/in.txt", c.bytes);
        for (int flags : kLecturasTexto) {
            TFicheroOLM f;
            ASSERT_TRUE(f.Abre("\\in.txt", flags));
            f.Lee3BytesCodepageTexto();
            EXPECT_EQ(f.Get_CodePage_Texto(), c.codepage) << c.bytes << flags;
            EXPECT_EQ(f.fgetc(), c.first) << c.bytes << flags;
            if (c.codepage == 0) {
                // Bytes that make no mark are all read again in their order.
                std::string rest(1, static_cast<char>(c.first));
                int b;
                while ((b = f.fgetc()) != -1) rest += static_cast<char>(b);
                EXPECT_EQ(rest, c.bytes) << flags;
            }
            f.Lee3BytesCodepageTexto();  // once only
        }
    }
}

TEST_F(FicheroTest, OpeningErrors)
{
    TFicheroOLM f;
    // Reading, writing and appending exclude each other: 3, 5, 6 and 0x403 set two of the bits 1,
    // 2 and 4, and 8 sets none. That is a caller's mistake and throws, while a missing file below
    // just makes Abre return false.
    for (int flags : {3, 5, 6, 8, 0x401 | 0x2}) {
        try {
            f.Abre("\\x.txt", flags);
            ADD_FAILURE() << flags;
        } catch (const char* text) {
            EXPECT_STREQ(text, "Error en TFicheroOLM::Abre");
        }
    }
    EXPECT_FALSE(f.Abierto());
    EXPECT_FALSE(f.Abre("\\missing.txt", kFichLee | kFichTexto));
    EXPECT_FALSE(f.Abre("\\missing.txt", kFichLee | kFichTexto | kFichHandle));
    try {
        TFicheroOLM g("\\missing.txt", kFichLee | kFichTexto);
        ADD_FAILURE();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Error al abrir archivo");
    }
    Write("root/in.txt", "1");
    ASSERT_TRUE(f.Abre("\\IN.TXT", kFichLee | kFichTexto));
    EXPECT_FALSE(f.Abre("\\in.txt", kFichLee | kFichTexto));  // already open
    EXPECT_TRUE(f.Cierra());
    EXPECT_TRUE(f.Cierra());  // harmless when closed

    // Text words need a text read open.
    TFicheroOLM b;
    ASSERT_TRUE(b.Abre("\\in.txt", kFichLee | kFichBinario));
    int32_t v;
    DString s;
    // The one-byte file is shorter than an int32_t, so the value is left unchecked; the point is
    // that a binary read does not meet the text check that throws below.
    EXPECT_NO_THROW(b >> v);
    TFicheroOLM w;
    ASSERT_TRUE(w.Abre("\\w.txt", kFichEscribe | kFichTexto));
    try {
        w >> s;
        ADD_FAILURE();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Error en get_dato_texto");
    }
}

TEST_F(FicheroTest, BackupCopiesBeforeWriting)
{
    Write("root/route.trk", "old");
    EXPECT_EQ(Written(0x20 | 10, [](TFicheroOLM& f) { f << "new"; }), "new ");
    EXPECT_FALSE(Exists("root/out.BAK"));  // nothing to copy

    TFicheroOLM f;
    // kFichBakExt replaces the extension, giving route.BAK; kFichBak below appends to the full
    // name, giving route.trk.BAK.
    ASSERT_TRUE(f.Abre("\\route.trk", kFichEscribe | kFichTexto | kFichBakExt));
    f << "one";
    ASSERT_TRUE(f.Cierra());
    EXPECT_EQ(Read("root/route.BAK"), "old");
    ASSERT_TRUE(f.Abre("\\route.trk", kFichEscribe | kFichTexto | kFichBak));
    f << "two";
    ASSERT_TRUE(f.Cierra());
    EXPECT_EQ(Read("root/route.trk.BAK"), "one ");
    EXPECT_EQ(Read("root/route.trk"), "two ");

    // A failed backup is logged and the write goes on.
    RecordingLog log;
    // The fault hits the making of the backup. The previous backup keeps its "one ", though the
    // file held "two " by then, and the target is still written.
    plat::ArmFault(plat::Fault::Create, ENOSPC);
    ASSERT_TRUE(f.Abre("\\route.trk", kFichEscribe | kFichTexto | kFichBak));
    f << "three";
    EXPECT_TRUE(f.Cierra());
    EXPECT_EQ(Read("root/route.trk"), "three ");
    EXPECT_EQ(Read("root/route.trk.BAK"), "one ");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].text.find("route.trk.BAK"), std::string::npos);
}

TEST_F(FicheroTest, TemporaryWriteReplacesTheTargetOnClose)
{
    Write("root/gps.ini", "old");
    // Until Cierra the new text lives in the .$$$ file beside the target, so gps.ini still reads
    // old while the file is open. Closing keeps the old text as .BAK and puts the new file in the
    // target's place.
    for (int flags : {266, 266 | 0x400}) {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\GPS.INI", flags));
        f << "new";
        // The new names take the case the caller gave; the target keeps its own.
        EXPECT_EQ(Read("root/gps.ini"), "old") << flags;
        EXPECT_TRUE(Exists("root/GPS.INI.$$$"));
        EXPECT_FALSE(Exists("root/GPS.INI.BAK"));  // no backup at open
        ASSERT_TRUE(f.Cierra());
        EXPECT_EQ(Read("root/gps.ini"), "new ");
        EXPECT_FALSE(Exists("root/GPS.INI"));
        EXPECT_EQ(Read("root/GPS.INI.BAK"), "old");
        EXPECT_FALSE(Exists("root/GPS.INI.$$$"));
        // The second round needs the first round's starting state; a backup left behind would fail
        // its check that none exists at open.
        std::filesystem::remove(Host("root/GPS.INI.BAK"));
        Write("root/gps.ini", "old");
    }

    // A new target needs no backup; a stale temporary link is not followed.
    Write("root/victim", "keep");
    // The link sits where the temporary file will be made. Had the open followed it, victim would
    // hold "x " instead of keep.
    ASSERT_EQ(symlink(Host("root/victim").c_str(), Host("root/fresh.ini.$$$").c_str()), 0);
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\fresh.ini", kFichEscribe | kFichTexto | kFichTemporal));
    f << "x";
    ASSERT_TRUE(f.Cierra());
    EXPECT_EQ(Read("root/victim"), "keep");
    EXPECT_EQ(Read("root/fresh.ini"), "x ");
    EXPECT_FALSE(Exists("root/fresh.ini.BAK"));

    // In the program folder the result is private.
    TFicheroOLM p;
    ASSERT_TRUE(p.Abre("\\OrvexSkyrel\\gps.ini", kFichEscribe | kFichTexto | kFichTemporal));
    p << "x";
    ASSERT_TRUE(p.Cierra());
    struct stat st;
    ASSERT_EQ(stat(Host("data/gps.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FicheroTest, FailedTemporaryWriteLeavesTheTargetWhole)
{
    RecordingLog log;
    struct Case {
        plat::Fault fault;
        bool at_close;
    };
    // A failed write (sticky), a failed flush at close, a failed fsync at close.
    const Case cases[] = {{plat::Fault::Write, false}, {plat::Fault::Write, true}, {plat::Fault::Sync, true}};
    for (const Case& c : cases) {
        Write("root/gps.ini", "old");
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\gps.ini", kFichEscribe | kFichTexto | kFichTemporal));
        // The moment of arming decides who notices: before the write, the error flag is set at
        // once; after it, the write has been accepted and Cierra is the first to fail.
        if (!c.at_close) plat::ArmFault(c.fault, ENOSPC);
        f << "new";
        if (c.at_close) plat::ArmFault(c.fault, EIO);
        EXPECT_EQ(f.Error_Escritura(), !c.at_close);
        EXPECT_FALSE(f.Cierra());
        EXPECT_TRUE(f.Error_Escritura());
        EXPECT_FALSE(f.Cierra());  // sticky
        // The failure comes before the backup and the rename, so the temporary file is removed and
        // the target is untouched.
        EXPECT_EQ(Read("root/gps.ini"), "old");
        EXPECT_FALSE(Exists("root/gps.ini.$$$"));
        EXPECT_FALSE(Exists("root/gps.ini.BAK"));
        plat::ClearFaults();
    }
    EXPECT_FALSE(log.entries.empty());
}

TEST_F(FicheroTest, FailedRenameKeepsBothFiles)
{
    RecordingLog log;
    Write("root/gps.ini", "old");
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\gps.ini", kFichEscribe | kFichTexto | kFichTemporal));
    f << "new";
    // The rename comes after the backup, so the .BAK file already exists. The temporary file holds
    // the complete new text and is kept, unlike after a failed write.
    plat::ArmFault(plat::Fault::Rename, EIO);
    EXPECT_FALSE(f.Cierra());
    EXPECT_EQ(Read("root/gps.ini"), "old");
    EXPECT_EQ(Read("root/gps.ini.$$$"), "new ");
    EXPECT_EQ(Read("root/gps.ini.BAK"), "old");
    ASSERT_FALSE(log.entries.empty());
    EXPECT_NE(log.entries.back().text.find("gps.ini"), std::string::npos);
}

TEST_F(FicheroTest, WriteErrorFlagIsStickyOnEveryPath)
{
    for (int flags : {10, 10 | 0x400, 18, 12}) {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\w.txt", flags));
        f << int32_t(1);
        EXPECT_FALSE(f.Error_Escritura());
        plat::ArmFault(plat::Fault::Write, ENOSPC);
        f << int32_t(2);
        EXPECT_TRUE(f.Error_Escritura()) << flags;
        // This write comes after the failure and must not clear the flag, or Cierra would report
        // an incomplete file as good.
        f << int32_t(3);
        EXPECT_FALSE(f.Cierra()) << flags;
        EXPECT_TRUE(f.Error_Escritura());
        // The next open starts clean.
        ASSERT_TRUE(f.Abre("\\w.txt", flags));
        EXPECT_FALSE(f.Error_Escritura());
        EXPECT_TRUE(f.Cierra());
    }
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\w.txt", kFichEscribe | kFichTexto));
    f << "abc";
    plat::ArmFault(plat::Fault::Write, EIO);
    EXPECT_FALSE(f.Flush());
    EXPECT_FALSE(f.Cierra());
}

TEST_F(FicheroTest, AppendStartsAtTheEndOnBothPaths)
{
    for (int flags : {12, 12 | 0x400}) {
        Write("root/a.txt", "abc");
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\a.txt", flags));
        f.Set_Separador(0);
        f << "d";
        ASSERT_TRUE(f.Cierra());
        EXPECT_EQ(Read("root/a.txt"), "abcd") << flags;
    }
    // Append creates a missing file.
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\new.txt", kFichAnyade | kFichTexto | kFichHandle));
    f << "x";
    ASSERT_TRUE(f.Cierra());
    EXPECT_EQ(Read("root/new.txt"), "x ");
}

TEST_F(FicheroTest, FprintfHasNoLengthLimit)
{
    const std::string big(5000, 'k');
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\p.txt", kFichEscribe | kFichTexto));
    f.Set_Separador(0);
    // 3 characters for 42-, 5000 for the long string and 1 for the bar make 5004; the return value
    // is the number of characters written.
    EXPECT_EQ(f.fprintf("%d-%s|", 42, big.c_str()), 5004);
    EXPECT_EQ(f.fprintf("%s", "short"), 5);
    ASSERT_TRUE(f.Cierra());
    EXPECT_EQ(Read("root/p.txt"), "42-" + big + "|short");
}

TEST_F(FicheroTest, PositionsSizesAndWholeText)
{
    Write("root/in.txt", "0123456789");
    for (int flags : {kFichLee | kFichTexto,
            kFichLee | kFichTexto | kFichHandle,
            kFichLee | kFichTexto | kFichCache,
            kFichLee | kFichBinario}) {
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\in.txt", flags));
        EXPECT_EQ(f.FileSize(), 10u);
        EXPECT_EQ(f.FileSize64(), 10);
        f.Posicionate(3);
        EXPECT_EQ(f.fgetc(), '3');
        EXPECT_EQ(f.PosActual(), 4);
        // Given a number, Skip moves the position instead of passing over a set of characters: 4 +
        // 2 = 6, and then 6 - 3 = 3, back at the digit 3.
        f.Skip(2);
        EXPECT_EQ(f.PosActual64(), 6);
        f.Skip(-3);
        EXPECT_EQ(f.fgetc_dir(), '3');
        f.Posicionate64(8);
        DString all;
        f.Lee_Todo_Str(all);
        EXPECT_STREQ(all.c_str(), "89") << flags;
        f.Posicionate(0);
        f.Lee_Todo_Str(all);
        EXPECT_STREQ(all.c_str(), "0123456789") << flags;
        EXPECT_EQ(f.fgetc(), -1);
        EXPECT_TRUE(f.eof());
    }
}

TEST_F(FicheroTest, WindowOnAContainerMember)
{
    std::string container(2000, '.');
    container.replace(1000, 6, "member");
    Write("root/box.pak", container);
    // The stream, the handle and the cached path.
    for (int flags : {kFichLee | kFichTexto,
            kFichLee | kFichTexto | kFichHandle,
            kFichLee | kFichTexto | kFichCache}) {
        SCOPED_TRACE(flags);
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\box.pak", flags));
        // Positions and sizes now count from container byte 1000, so position 0 is the m and the
        // size is 50, not the 2000 bytes of the container.
        f.SetOffsets(1000, 50);
        f.Posicionate(0);
        EXPECT_EQ(f.fgetc(), 'm');
        EXPECT_EQ(f.FileSize(), 50u);
        EXPECT_EQ(f.FileSize64(), 50);
        EXPECT_EQ(f.PosActual(), 1);
        f.Posicionate(49);
        EXPECT_FALSE(f.eof());
        EXPECT_EQ(f.fgetc(), '.');
        // eof is true as soon as byte 49 has been read, without a failed read first. The container
        // goes on for 950 more bytes, and none of them may come through.
        EXPECT_TRUE(f.eof());
        // The member ends where the window ends.
        EXPECT_EQ(f.fgetc(), -1);
    }
}

// A hook serving "\box.pak\<member>" from a container of "name:text|" records.
class HookFake : public TVirtualFatMultipleFiles {
public:
    bool Smell(const TStringNomFitx& path) override { return path.es_extension("pak"); }

    bool Lee_Posiciones(TFicheroOLM& file, const TStringNomFitx& container, const DString& member, int64_t& start,
                        int64_t& length) override
    {
        flags_seen = file.Get_Flags();
        container_seen = container.c_str();
        DString all;
        file.Lee_Todo_Str(all);
        const std::string text = all.c_str();
        // In the test's container the text "first:" begins at 7, so start is 7 + 5 + 1 = 13, and
        // the bar at 26 gives length 13. Each record must end in a bar, the last one too, because
        // the length is measured up to it.
        const size_t at = text.find(std::string(member.c_str()) + ":");
        if (at == std::string::npos) return false;
        start = int64_t(at + member.strlen() + 1);
        length = int64_t(text.find('|', size_t(start)) - size_t(start));
        return true;
    }

    bool OpenCachedFile(const TStringNomFitx& container, const DString& member, TFicheroOLM& file,
                        bool& failed) override
    {
        // There are three outcomes: true means that file is now borrowed; false with failed unset
        // lets the open go on through Lee_Posiciones; false with failed set makes the open fail.
        failed = false;
        if (!lend) return false;
        if (DString(member.c_str()) == "broken") {
            failed = true;
            return false;
        }
        // held is opened on the first loan and stays open, so later members borrow the same
        // handle.
        if (!held.Abierto() && !held.Abre(container, kFichLee | kFichBinario | kFichHandle)) return false;
        int64_t start = 0, length = 0;
        // Lee_Posiciones reads from the current position, and loans share that position with held,
        // so the container is rewound before each search.
        held.Posicionate(0);
        if (!Lee_Posiciones(held, container, member, start, length) || !file.CreateDuplicate(held, container)) {
            failed = true;
            return false;
        }
        // The window is set on the borrower; held keeps seeing the whole container, which the next
        // search needs.
        file.SetOffsets(start, length);
        ++loans;
        return true;
    }

    void CloseDuplicate(const TStringNomFitx& name) override
    {
        --loans;
        returned = name.c_str();
    }

    bool lend = false;
    int loans = 0;
    int flags_seen = 0;
    std::string container_seen, returned;
    TFicheroOLM held;
};

TEST_F(FicheroTest, ArchiveHookOpensMembers)
{
    Write("root/box.pak", "HEADER first:alpha 1\r\nbeta|second:22 33|");
    Write("root/plain.txt", "plain");
    HookFake hook;
    TFicheroOLM::SetArchivoMultiple(&hook);
    for (bool lend : {false, true}) {
        hook.lend = lend;
        TFicheroOLM f;
        ASSERT_TRUE(f.Abre("\\box.pak\\first", kFichLee | kFichTexto)) << lend;
        DString line;
        f.get_linea(line);
        EXPECT_STREQ(line.c_str(), "alpha 1");
        f.get_linea(line);
        EXPECT_STREQ(line.c_str(), "beta");
        EXPECT_TRUE(f.eof());
        EXPECT_EQ(f.fgetc(), -1);
        // g opens while f is still open, so with lending two files borrow one handle, each with
        // its own window.
        TFicheroOLM g;
        ASSERT_TRUE(g.Abre("\\box.pak\\second", kFichLee | kFichTexto));
        int32_t a = 0, b = 0;
        g >> a >> b;
        EXPECT_EQ(a, 22);
        EXPECT_EQ(b, 33);
        EXPECT_EQ(g.FileSize(), 5u);
        EXPECT_TRUE(f.Cierra());
        EXPECT_TRUE(g.Cierra());
        EXPECT_EQ(hook.loans, 0);
        EXPECT_FALSE(f.Abre("\\box.pak\\third", kFichLee | kFichTexto));
        EXPECT_FALSE(f.Abierto());
    }
    EXPECT_EQ(hook.returned, "\\box.pak");
    // Without lending, Lee_Posiciones gets the container that Abre opened itself, so the flags
    // recorded below are those chosen by Abre and not those of held.
    hook.lend = false;
    TFicheroOLM f;
    ASSERT_TRUE(f.Abre("\\box.pak\\first", kFichLee | kFichTexto));
    EXPECT_EQ(hook.flags_seen, 0x411);
    EXPECT_EQ(hook.container_seen, "\\box.pak");
    EXPECT_EQ(f.Get_Flags(), 9 | 0x400);
    f.Cierra();
    // A hook that refuses for good stops the open; writes and other names are not its business.
    hook.lend = true;
    EXPECT_FALSE(f.Abre("\\box.pak\\broken", kFichLee | kFichTexto));
    ASSERT_TRUE(f.Abre("\\plain.txt", kFichLee | kFichTexto));
    f.Cierra();
    ASSERT_TRUE(f.Abre("\\box.pak", kFichLee | kFichTexto));
    f.Cierra();
    EXPECT_FALSE(f.Abre("\\box.pak\\first", kFichEscribe | kFichTexto));  // the folder box.pak does not exist
    hook.held.Cierra();
    TFicheroOLM::SetArchivoMultiple(nullptr);
}

TEST_F(FicheroTest, CreateDuplicateBorrowsOnlyIntoAClosedFile)
{
    Write("root/in.txt", "abc");
    TFicheroOLM owner;
    ASSERT_TRUE(owner.Abre("\\in.txt", kFichLee | kFichTexto | kFichHandle));
    TFicheroOLM open;
    ASSERT_TRUE(open.Abre("\\in.txt", kFichLee | kFichTexto));
    EXPECT_FALSE(open.CreateDuplicate(owner, "\\in.txt"));
    TFicheroOLM borrower;
    ASSERT_TRUE(borrower.Abre("\\in.txt", kFichLee | kFichTexto));
    borrower.Cierra();
    EXPECT_TRUE(borrower.CreateDuplicate(owner, "\\in.txt"));
    EXPECT_TRUE(borrower.Abierto());
    EXPECT_EQ(borrower.fgetc(), 'a');
    EXPECT_TRUE(borrower.Cierra());  // no hook: the handle is simply given back
    EXPECT_FALSE(borrower.Abierto());
    // The b shows that the borrower's read moved a shared position, and that its Cierra left the
    // owner's handle open.
    EXPECT_EQ(owner.fgetc(), 'b');  // still open in its owner
}

TEST_F(FicheroTest, VersionedFiles)
{
    TFicheroOLM w;
    ASSERT_TRUE(w.Abre("\\v.txt", kFichEscribe | kFichTexto));
    w.SetVersion(7);
    w << int32_t(99);
    EXPECT_EQ(w.Get_Version(), 7);
    ASSERT_TRUE(w.Cierra());
    TFicheroOLM f;
    // With kFichVersion, Abre takes the version before any value is read, so Get_Version already
    // gives 7 and the first value is 99.
    ASSERT_TRUE(f.Abre("\\v.txt", kFichLee | kFichTexto | kFichVersion));
    EXPECT_EQ(f.Get_Version(), 7);
    int32_t v = 0;
    f >> v;
    EXPECT_EQ(v, 99);
}

}  // namespace
