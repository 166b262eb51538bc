#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/CodePage.h"
#include "base/DString.h"
#include "base/Vector.h"
#include "platform/codepage/CodePageConv.h"

namespace {

constexpr char16_t kSinTabla = u'\xFFFD';

// A table for a page whose bytes from 128 on map to private-use units E000 + i, so a conversion
// through it is told apart from the platform's.
TCodePageOrvex Tabla_Privada(int codepage)
{
    TCodePageOrvex t{};
    t.codepage = codepage;
    for (int i = 0; i < 129; ++i) t.unicode[i] = static_cast<char16_t>(0xE000 + i);
    return t;
}

// Installs its own table list and process default code page for each test and puts the
// library's back afterwards.
class CodePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guardada = Lista_CodePages;
        Lista_CodePages = &lista;
    }
    void TearDown() override
    {
        Lista_CodePages = guardada;
        CodePage_Defecto = 0;
    }

    Vector<TCodePageOrvex> lista{0, 10};
    Vector<TCodePageOrvex>* guardada = nullptr;
};

std::u16string A_Unicode(const Vector<TCodePageOrvex>* l, int cp, const std::string& s, int capacity = 64)
{
    std::u16string out(static_cast<size_t>(capacity), u'#');
    const int r = CodePage_A_Unicode(l, cp, s.c_str(), static_cast<int>(s.size()), out.data(), capacity);
    if (r == 0) return u"<fallo>";
    EXPECT_EQ(out[static_cast<size_t>(r) - 1], 0) << "the result counts the terminator";
    out.resize(static_cast<size_t>(r) - 1);
    return out;
}

std::string A_Bytes(const Vector<TCodePageOrvex>* l, int cp, const std::u16string& w, int capacity = 64)
{
    std::string out(static_cast<size_t>(capacity), '#');
    const int r = Unicode_A_CodePage(l, cp, w.c_str(), static_cast<int>(w.size()), out.data(), capacity);
    if (r == 0) return "<fallo>";
    EXPECT_EQ(out[static_cast<size_t>(r) - 1], 0) << "the result counts the terminator";
    out.resize(static_cast<size_t>(r) - 1);
    return out;
}

TEST_F(CodePageTest, LoadedTableServesItsPageBothWays)
{
    TCodePageOrvex t = Tabla_Privada(1256);
    t.unicode[0x50] = 0xE047;  // byte D0 repeats the unit of byte C7: the last entry wins
    lista.Insert(t);
    lista.Insert(Tabla_Privada(1256));  // a later table of the same page is never used

    EXPECT_EQ(A_Unicode(&lista, 1256, "a\xC7\x80\xFF"), u"a\xE047\xE000\xE07F");
    EXPECT_EQ(A_Bytes(&lista, 1256, u"a\xE047\xE000\xE07F"), "a\xD0\x80\xFF");
    // A unit no entry holds, the table's unused last unit, and units the platform would take.
    EXPECT_EQ(A_Bytes(&lista, 1256, u"\xE080\x0627\x00E9"), "???");
    // Other pages and a null list go to the platform.
    EXPECT_EQ(A_Unicode(&lista, 1252, "\xC7"), u"\u00C7");
    EXPECT_EQ(A_Unicode(nullptr, 1256, "\xC7"), u"\u0627");
    EXPECT_EQ(A_Bytes(nullptr, 1256, u"\u0627"), "\xC7");
}

TEST_F(CodePageTest, EmptySlotsOfTheListAreSkipped)
{
    lista.Insert_New();  // a table of page 0
    lista.Grow(1);       // an empty slot
    lista.Insert(Tabla_Privada(1256));
    EXPECT_EQ(A_Unicode(&lista, 1256, "\xC7"), u"\xE047");
}

TEST_F(CodePageTest, SizesAndCapacity)
{
    lista.Insert(Tabla_Privada(1256));
    struct Case {
        int codepage;  // 1256: table, 1252 and 65001: platform, 932: last resort
        const char* bytes;
        const char16_t* wide;
        int size;      // result, terminator counted
    };
    const Case cases[] = {
        {1256, "ab\xC7", u"ab\xE047", 4},
        {1252, "ab\xE9", u"ab\u00E9", 4},
        {65001, "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC", 3},
        {932, "ab\xE9", u"ab\u00E9", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codepage);
        const int nb = static_cast<int>(std::char_traits<char>::length(c.bytes));
        const int nw = static_cast<int>(std::char_traits<char16_t>::length(c.wide));
        const int bytes_size = c.codepage == 65001 ? nb + 1 : c.size;
        // Size queries, with n and up to the terminator.
        EXPECT_EQ(CodePage_A_Unicode(&lista, c.codepage, c.bytes, -1, nullptr, 0), c.size);
        EXPECT_EQ(CodePage_A_Unicode(&lista, c.codepage, c.bytes, nb, nullptr, 0), c.size);
        EXPECT_EQ(Unicode_A_CodePage(&lista, c.codepage, c.wide, -1, nullptr, 0), bytes_size);
        // Exact room works; one less fails and writes nothing.
        std::u16string w(static_cast<size_t>(c.size) + 1, u'#');
        EXPECT_EQ(CodePage_A_Unicode(&lista, c.codepage, c.bytes, -1, w.data(), c.size - 1), 0);
        EXPECT_EQ(w, std::u16string(static_cast<size_t>(c.size) + 1, u'#'));
        EXPECT_EQ(CodePage_A_Unicode(&lista, c.codepage, c.bytes, -1, w.data(), c.size), c.size);
        EXPECT_EQ(w, std::u16string(c.wide) + u'\0' + u'#');
        std::string b(static_cast<size_t>(bytes_size) + 1, '#');
        EXPECT_EQ(Unicode_A_CodePage(&lista, c.codepage, c.wide, nw, b.data(), bytes_size - 1), 0);
        EXPECT_EQ(b, std::string(static_cast<size_t>(bytes_size) + 1, '#'));
        EXPECT_EQ(Unicode_A_CodePage(&lista, c.codepage, c.wide, nw, b.data(), bytes_size), bytes_size);
        EXPECT_EQ(b, std::string(c.bytes) + '\0' + '#');
    }
}

TEST_F(CodePageTest, EmptyAndMalformedCalls)
{
    char16_t w[4] = {u'#', u'#', u'#', u'#'};
    char b[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(CodePage_A_Unicode(&lista, 1252, "abc", 0, w, 4), 1);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(Unicode_A_CodePage(&lista, 1252, u"abc", 0, b, 4), 1);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(CodePage_A_Unicode(&lista, 1252, "", -1, nullptr, 0), 1);
    EXPECT_EQ(CodePage_A_Unicode(&lista, 1252, nullptr, -1, nullptr, 0), 1);
    EXPECT_EQ(CodePage_A_Unicode(&lista, 1252, nullptr, 3, w, 4), 0);
    EXPECT_EQ(Unicode_A_CodePage(&lista, 1252, nullptr, 3, b, 4), 0);
    EXPECT_EQ(CodePage_A_Unicode(&lista, 1252, "a", -1, w, -1), 0);
    EXPECT_EQ(Unicode_A_CodePage(&lista, 1252, u"a", -1, b, -1), 0);
}

TEST_F(CodePageTest, PlatformThenLastResort)
{
    // No table: the platform converts 1252, and a short output does not fall to the last resort.
    EXPECT_EQ(A_Unicode(&lista, 1252, "\xE9"), u"\u00E9");
    EXPECT_EQ(A_Bytes(&lista, 1252, u"\u00E9\u0628"), "\xE9?");
    EXPECT_EQ(A_Bytes(&lista, 65001, u"\u00E9", 2), "<fallo>");
    EXPECT_EQ(A_Unicode(&lista, 874, "\xDB"), std::u16string(1, kSinTabla));
    // A page the platform lacks: bytes widen unsigned, units keep their low byte.
    EXPECT_EQ(A_Unicode(&lista, 932, "a\xE9\x80"), u"a\u00E9\u0080");
    EXPECT_EQ(A_Bytes(&lista, 932, u"a\u00E9\u3042\u0100"), "a\xE9\x42?");
}

TEST_F(CodePageTest, DUStringCapacityAndAssignment)
{
    DUString u("0123456789", -1, 0);
    EXPECT_EQ(u.clentot(), 30);
    EXPECT_EQ(std::u16string(u.c_str()), u"0123456789");
    const std::string cuarenta(40, 'x');
    u = cuarenta.c_str();
    EXPECT_EQ(u.strlen(), 29);
    EXPECT_EQ(std::u16string(u.c_str()), std::u16string(29, u'x'));
    u = nullptr;
    EXPECT_EQ(u.strlen(), 0);

    DUString corto("abcdef", 3, 1252);
    EXPECT_EQ(corto.clentot(), 23);
    EXPECT_EQ(std::u16string(corto.c_str()), u"abc");

    DUString vacio(0);
    EXPECT_EQ(vacio.clentot(), 0);
    EXPECT_EQ(vacio.strlen(), 0);
    vacio = "abc";
    EXPECT_EQ(vacio.strlen(), 0);
    EXPECT_EQ(vacio.c_str()[0], 0);

    DUString diez(10);
    EXPECT_EQ(diez.clentot(), 10);
    EXPECT_EQ(diez.strlen(), 0);
    diez = "\xE9t\xE9";
    EXPECT_EQ(std::u16string(diez.c_str()), u"\u00E9t\u00E9");

    DUString nulo(nullptr, -1, 0);
    EXPECT_EQ(nulo.clentot(), 20);
    EXPECT_EQ(nulo.strlen(), 0);
}

TEST_F(CodePageTest, DUStringCodePages)
{
    lista.Insert(Tabla_Privada(1256));
    EXPECT_EQ(std::u16string(DUString("\xC7", -1, 1256).c_str()), u"\xE047");
    EXPECT_EQ(std::u16string(DUString("\xC3\xA9", -1, 65001).c_str()), u"\u00E9");
    // Page 0 is the process default, which assignment uses too.
    EXPECT_EQ(std::u16string(DUString("\xC7", -1, 0).c_str()), u"\u00C7");
    CodePage_Defecto = 1256;
    EXPECT_EQ(std::u16string(DUString("\xC7", -1, 0).c_str()), u"\xE047");
    DUString u(8);
    u = "\xC7";
    EXPECT_EQ(std::u16string(u.c_str()), u"\xE047");
}

TEST_F(CodePageTest, DStringFromWideText)
{
    const DString nulo(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(nulo.clentot(), 0);
    const DString vacio(u"");
    EXPECT_EQ(vacio.clentot(), 0);
    EXPECT_EQ(DString(u"caf\u00E9"), "caf\xE9");

    CodePage_Defecto = 65001;
    EXPECT_EQ(DString(u"caf\u00E9"), "caf\xC3\xA9");

    DString s;
    s.SetCodepage(1253);
    s = u"\u03B1\u00E9";  // the target's own page: alpha is E1, e-acute has no byte
    EXPECT_EQ(s, "\xE1?");
    EXPECT_EQ(s.f_codepageC(), 1253);
    s = static_cast<const char16_t*>(nullptr);
    EXPECT_GT(s.clentot(), 0);
    EXPECT_EQ(s, "");

    DString sin_buffer;
    sin_buffer = u"";
    EXPECT_GT(sin_buffer.clentot(), 0);
    EXPECT_EQ(sin_buffer, "");
}

TEST_F(CodePageTest, AppendingWideTextUsesTheProcessDefault)
{
    DString s("x");
    s.SetCodepage(1253);
    CodePage_Defecto = 65001;
    s += u"\u03B1";
    EXPECT_EQ(s, "x\xCE\xB1");
    s += static_cast<const char16_t*>(nullptr);
    s += u"";
    EXPECT_EQ(s, "x\xCE\xB1");
}

TEST_F(CodePageTest, LeeUnicode)
{
    DString s("texto anterior");
    s.SetCodepage(1256);
    s.Lee_Unicode(u"\u0627\u0628c", 2);
    EXPECT_EQ(s, "\xC7\xC8");
    s.Lee_Unicode(u"abc", -1);
    EXPECT_EQ(s, "abc");
    s.Lee_Unicode(u"abc", 0);
    EXPECT_EQ(s, "");
    EXPECT_EQ(s.f_codepageC(), 1256);
    s = "otra vez";
    s.Lee_Unicode(nullptr, 5);
    EXPECT_EQ(s, "");

    DString sin_buffer;
    sin_buffer.Lee_Unicode(u"", -1);
    EXPECT_EQ(sin_buffer.clentot(), 0);

    // A long text that widens in UTF-8.
    const std::u16string euros(500, u'\u20AC');
    DString u8;
    u8.SetCodepage(65001);
    u8.Lee_Unicode(euros.c_str(), -1);
    std::string esperado;
    for (int i = 0; i < 500; ++i) esperado += "\xE2\x82\xAC";
    EXPECT_EQ(std::string(u8.c_str()), esperado);
}

TEST_F(CodePageTest, LeeUnicodeOfAnUnrepresentableSizeFails)
{
    // 932 has no conversion, and INT_MAX units with a terminator do not fit the 32-bit sizes;
    // neither the platform nor the last resort reads the text before failing.
    DString s("x");
    s.SetCodepage(932);
    s.Lee_Unicode(u"a", INT_MAX);
    EXPECT_EQ(s, "utf16 error!");
}

TEST_F(CodePageTest, CompareNoCase)
{
    CodePage_Defecto = 65001;
    const DString s("Caf\xC3\xA9 Au Lait");
    EXPECT_EQ(s.CompareNoCase(u"cAF\u00E9 au lait"), 0);
    EXPECT_LT(s.CompareNoCase(u"caf\u00E9 au laiz"), 0);
    EXPECT_GT(s.CompareNoCase(u"caf"), 0);
    EXPECT_GT(s.CompareNoCase(nullptr), 0);
    EXPECT_EQ(DString().CompareNoCase(nullptr), 0);
    EXPECT_EQ(DString().CompareNoCase(u""), 0);
}

TEST_F(CodePageTest, ChangeCodepage)
{
    // Each byte 80 of 1252 is the euro sign, three bytes in UTF-8: the result outgrows twice the
    // length and is kept whole.
    DString s;
    s.SetCodepage(1252);
    const std::string euros(100, '\x80');
    s = euros.c_str();
    s.ChangeCodepage(65001);
    EXPECT_EQ(s.f_codepageC(), 65001);
    std::string esperado;
    for (int i = 0; i < 100; ++i) esperado += "\xE2\x82\xAC";
    EXPECT_EQ(std::string(s.c_str()), esperado);
    s.ChangeCodepage(1252);
    EXPECT_EQ(std::string(s.c_str()), euros);
    EXPECT_EQ(s.f_codepageC(), 1252);

    // A page without conversion leaves text and header; the same page does nothing.
    s = "caf\xE9";
    s.ChangeCodepage(932);
    EXPECT_EQ(s, "caf\xE9");
    EXPECT_EQ(s.f_codepageC(), 1252);
    s.SetCodepage(932);
    s.ChangeCodepage(1252);
    EXPECT_EQ(s, "caf\xE9");
    EXPECT_EQ(s.f_codepageC(), 932);

    // Page 0 of the header is the process default.
    CodePage_Defecto = 1253;
    DString g("\xE1");
    g.ChangeCodepage(1253);
    EXPECT_EQ(g.f_codepageC(), 0);
    g.ChangeCodepage(65001);
    EXPECT_EQ(g, "\xCE\xB1");
    EXPECT_EQ(g.f_codepageC(), 65001);

    DString vacio;
    vacio.ChangeCodepage(65001);
    EXPECT_EQ(vacio, "");
    EXPECT_EQ(vacio.GetCodepage(), 65001);
}

}  // namespace
