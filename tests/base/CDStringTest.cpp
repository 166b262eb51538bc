/*
 * Pins down the behaviour of the engine's text classes with tables of inputs and expected answers.
 * CDString is tested for finding, cutting, splitting and reading numbers, DString for letter case,
 * accent folding and searching. Many rows sit at the edges: null against empty text, positions
 * before the start or past the terminator, numbers too large for their type. The last part writes
 * the search again in the plainest way, over a folded copy of the text, and checks both searches
 * of DString against it on random texts. Its seed is fixed, so a failing round comes back on the
 * next run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/BMString.h"
#include "base/DString.h"
#include "base/Vector.h"
#include "platform/crt/Crt.h"

namespace {

// A text in a heap block of exactly its size, so that any read past the terminator is caught by
// AddressSanitizer.
struct TextoJusto {
    // The block is the length plus one for the terminator, with no spare byte behind it.
    explicit TextoJusto(const char* s) : buf(new char[std::strlen(s) + 1]) {
        std::memcpy(buf.get(), s, std::strlen(s) + 1);
    }
    // The block is freed with this object, so the object has to stay alive for as long as the view
    // is in use.
    CDString Vista() const { return CDString(buf.get()); }
    std::unique_ptr<char[]> buf;
};

// Standard strings let a whole list be compared at once and printed when it differs.
std::vector<std::string> Palabras(const Vector<DString>& v) {
    std::vector<std::string> r;
    for (int i = 0; i < v.Num(); ++i) r.push_back(v[i].c_str());
    return r;
}

// Catches the engine's errors, which are thrown as const char*, and copies the text. An empty
// result means that nothing was thrown; an exception of another type passes through and fails the
// test.
std::string ErrorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const char* e) {
        return e;
    }
    return "";
}

}  // namespace

TEST(CDStringQueries, NullEmptyAndText) {
    // A null text and an empty one are different values. Several calls below treat them alike and
    // others do not, so both are tested.
    const CDString nulo;
    const CDString vacio("");
    const CDString abc("abcab");
    EXPECT_EQ(nulo.strlen(), 0);
    EXPECT_TRUE(nulo.is_null());
    // is_null is also true for an empty text: it asks whether there are characters, not whether
    // the pointer is null.
    EXPECT_TRUE(vacio.is_null());
    EXPECT_FALSE(abc.is_null());
    EXPECT_STREQ(nulo.c_str(), "");

    // Looking for NUL finds the terminator: 5 in the five letters of abcab, and 0 in a null text,
    // as if it were empty.
    EXPECT_EQ(nulo.strchr('\0'), 0);
    EXPECT_EQ(nulo.strchr('a'), -1);
    EXPECT_EQ(abc.strchr('b'), 1);
    EXPECT_EQ(abc.strchr('\0'), 5);
    EXPECT_EQ(abc.strchr('z'), -1);

    // Searching backwards for NUL, null and empty part ways: 0 for the null text, -1 for the empty
    // one.
    EXPECT_EQ(nulo.strchr_inv('\0'), 0);
    EXPECT_EQ(nulo.strchr_inv('a'), -1);
    EXPECT_EQ(vacio.strchr_inv('\0'), -1);
    EXPECT_EQ(abc.strchr_inv('a'), 3);
    EXPECT_EQ(abc.strchr_inv('z'), -1);

    EXPECT_EQ(abc.strstr("ca"), 2);
    EXPECT_EQ(abc.strstr("x"), -1);
    EXPECT_EQ(nulo.strstr("a"), -1);
    EXPECT_EQ(abc.Cuenta_Caracter('a'), 2);
    EXPECT_EQ(nulo.Cuenta_Caracter('a'), 0);

    // An empty text has no character that is not a digit, so it counts as numeric. A sign does not
    // pass.
    EXPECT_TRUE(vacio.is_numeric());
    EXPECT_TRUE(CDString("0129").is_numeric());
    EXPECT_FALSE(CDString("12a").is_numeric());
    EXPECT_FALSE(CDString("-1").is_numeric());
}

// Positions outside the text answer -1 or NUL without reading past the terminator.
TEST(CDStringQueries, PositionsOutsideTheText) {
    const TextoJusto t("abcb");
    const CDString v = t.Vista();
    // The text has four characters, so position 4 is the terminator and 5 is already outside. From
    // 2, strchr finds the b at 3, while strchrs, which takes whichever of its characters comes
    // first, stops at the c at 2.
    struct Caso {
        int from;
        int strchr_b;
        int strchrs_cb;
    } casos[] = {{0, 1, 1}, {2, 3, 2}, {4, -1, -1}, {5, -1, -1}, {1000, -1, -1}, {-1, -1, -1},
                 {INT_MIN, -1, -1}, {INT_MAX, -1, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(v.strchr(c.from, 'b'), c.strchr_b);
        EXPECT_EQ(v.strchr_single(c.from, 'b'), c.strchr_b);
        EXPECT_EQ(v.strchrs(c.from, "cb"), c.strchrs_cb);
    }
    // The terminator itself can be found when the search starts on it.
    EXPECT_EQ(v.strchr(4, '\0'), 4);
    EXPECT_EQ(v.strchrs(0, ""), -1);
    // With a start position a null text gives -1 even for NUL, whereas strchr without a position
    // gives 0.
    EXPECT_EQ(CDString().strchr(0, '\0'), -1);
    EXPECT_EQ(CDString().strchrs(0, "a"), -1);

    EXPECT_EQ(v[0], 'a');
    EXPECT_EQ(v[3], 'b');
    EXPECT_EQ(v[4], '\0');
    // Indexing answers NUL for a position outside the text, so a loop that reads until NUL ends
    // even when it has stepped too far.
    EXPECT_EQ(v[5000], '\0');
    EXPECT_EQ(v[INT_MAX], '\0');
    EXPECT_EQ(v[-1], '\0');
    EXPECT_EQ(CDString()[0], '\0');
}

TEST(CDStringQueries, NextWordAndParentheses) {
    // The answer is where the next word starts, after the whole run of separators, or -1 when only
    // separators or nothing follow. A quoted part counts as one word: in "a b" c the space inside
    // the quotes does not split, and c stands at 6.
    struct Caso {
        const char* texto;
        int esperado;
    } casos[] = {{"uno dos", 4}, {"uno   dos", 6}, {"\"a b\" c", 6}, {"uno", -1},
                 {"uno   ", -1}, {"", -1}, {"a,b", 2}};
    for (const Caso& c : casos) EXPECT_EQ(CDString(c.texto).Obten_Siguiente_Palabra(" ,"), c.esperado) << c.texto;
    EXPECT_EQ(CDString().Obten_Siguiente_Palabra(" "), -1);

    // The 99s show whether a failed search leaves the outputs alone. In f(a(b)c) the inner pair
    // stands at 3 and 5. A closing parenthesis without an opening one still answers true, with -1
    // for the missing one. In x)(ab nothing closes after the opening one, so the answer is false.
    int abre = 99, cierra = 99;
    EXPECT_TRUE(CDString("f(a(b)c)").Busca_Parentesis_Internos(abre, cierra));
    EXPECT_EQ(abre, 3);
    EXPECT_EQ(cierra, 5);
    EXPECT_TRUE(CDString("a)b").Busca_Parentesis_Internos(abre, cierra));
    EXPECT_EQ(abre, -1);
    EXPECT_EQ(cierra, 1);
    abre = cierra = 99;
    EXPECT_FALSE(CDString("x)(ab").Busca_Parentesis_Internos(abre, cierra));
    EXPECT_FALSE(CDString().Busca_Parentesis_Internos(abre, cierra));
    EXPECT_EQ(abre, 99);
    EXPECT_EQ(cierra, 99);
}

TEST(CDStringQueries, SubString) {
    const TextoJusto t("abcdef");
    // The end is exclusive: 1 to 3 of abcdef is bc. An end beyond the text is cut to its length,
    // but a negative start gives an empty text and is not moved up to 0.
    struct Caso {
        int start, end;
        const char* esperado;
    } casos[] = {{1, 3, "bc"}, {0, 6, "abcdef"}, {2, 100, "cdef"}, {2, INT_MAX, "cdef"},
                 {6, 8, ""},   {7, 9, ""},       {3, 2, ""},      {-1, 3, ""},
                 {INT_MIN, INT_MAX, ""}, {4, 4, ""}};
    for (const Caso& c : casos) {
        EXPECT_STREQ(t.Vista().SubString(c.start, c.end).c_str(), c.esperado) << c.start << "," << c.end;
    }
    EXPECT_STREQ(CDString().SubString(0, 3).c_str(), "");
}

TEST(CDStringQueries, SplitInTwo) {
    // Both outputs start with a known value, to show that a refused split does not touch them.
    DString a("x"), b("y");
    // An empty left side is refused, while an empty right side, as in clave= below, is accepted.
    EXPECT_FALSE(CDString("=valor").Separa_Por_Asignacion(a, b));
    EXPECT_FALSE(CDString("sin").Separa_Por_Asignacion(a, b));
    EXPECT_FALSE(CDString("").Separa_Por_Asignacion(a, b));
    EXPECT_FALSE(CDString().Separa_en_Dos_Por(a, b, '\0'));
    EXPECT_STREQ(a.c_str(), "x");
    EXPECT_STREQ(b.c_str(), "y");

    // Only the first separator splits; later ones stay in the right part.
    EXPECT_TRUE(CDString("clave=va=lor").Separa_Por_Asignacion(a, b));
    EXPECT_STREQ(a.c_str(), "clave");
    EXPECT_STREQ(b.c_str(), "va=lor");
    EXPECT_TRUE(CDString("clave=").Separa_Por_Asignacion(a, b));
    EXPECT_STREQ(a.c_str(), "clave");
    EXPECT_STREQ(b.c_str(), "");

    // A NUL separator stands at the terminator: everything goes left.
    const TextoJusto t("abc");
    EXPECT_TRUE(t.Vista().Separa_en_Dos_Por(a, b, '\0'));
    EXPECT_STREQ(a.c_str(), "abc");
    EXPECT_STREQ(b.c_str(), "");

    // The text may be one of the outputs.
    DString s("izq:der");
    // Writing the left half into s must not lose the right half, which still has to be handed out.
    EXPECT_TRUE(s.Separa_en_Dos_Por(s, b, ':'));
    EXPECT_STREQ(s.c_str(), "izq");
    EXPECT_STREQ(b.c_str(), "der");
    DString r("izq:der");
    // The same the other way round: here the text is also the output for the right half.
    EXPECT_TRUE(r.Separa_en_Dos_Por(a, r, ':'));
    EXPECT_STREQ(a.c_str(), "izq");
    EXPECT_STREQ(r.c_str(), "der");
}

TEST(CDStringQueries, SplitIntoWords) {
    // A maximum of -1 means no limit; otherwise the last word takes the rest unsplit, so a,b,c,d
    // with 2 gives a and b,c,d. Without keep_empty a run of separators counts as one, but a
    // leading separator stays in the first word: ,a,b gives ",a" and "b". With keep_empty the same
    // text gives an empty word first. A trailing separator adds no word: "a," gives just a.
    struct Caso {
        const char* texto;
        int max;
        bool keep_empty;
        std::vector<std::string> esperado;
    } casos[] = {
        {"a,,b", -1, false, {"a", "b"}},
        {"a,,b", -1, true, {"a", "", "b"}},
        {",a,b", -1, false, {",a", "b"}},
        {",a,b", -1, true, {"", "a", "b"}},
        {"a,b,c", 2, false, {"a", "b,c"}},
        {"a,b,c,d", 2, false, {"a", "b,c,d"}},
        {"a,b", 2, false, {"a", "b"}},
        {"a,b", 1, false, {"a,b"}},
        {"a,", -1, true, {"a"}},
        {"a,,b", 2, true, {"a", ",b"}},
        {"a,,", 2, true, {"a", ""}},
        {"a;b,c", -1, false, {"a", "b", "c"}},
        {"abc", -1, false, {"abc"}},
        {"", -1, true, {}},
        {"", 0, false, {}},
    };
    Vector<DString> v;
    // The list is replaced, not added to: this old entry must be gone after the first case, and
    // each case starts with the words of the one before.
    v.Insert(DString("viejo"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " max " + std::to_string(c.max));
        EXPECT_TRUE(CDString(c.texto).Separa_En_Palabras(",;", v, c.max, c.keep_empty));
        EXPECT_EQ(Palabras(v), c.esperado);
    }
    // A null text empties the list as well.
    CDString().Separa_En_Palabras(",", v, -1, false);
    EXPECT_EQ(v.Num(), 0);

    // A maximum of 0 on a text asks for the word before the first.
    const std::string e = ErrorDe([&] { CDString("a,b").Separa_En_Palabras(",", v, 0, false); });
    // rfind from position 0 tests how the message begins, without fixing the rest of it.
    EXPECT_EQ(e.rfind("VDGerr:7-", 0), 0u) << e;

    // Each word loses the spaces around it. The two commas count as one separator, and the last
    // word, a single space, remains as an empty text.
    EXPECT_TRUE(CDString("  uno , dos,tres  ,, ").Separa_En_Palabras_SinEspacios(",", v, -1));
    EXPECT_EQ(Palabras(v), (std::vector<std::string>{"uno", "dos", "tres", ""}));
}

TEST(CDStringNumbers, Atoi) {
    // Hexadecimal keeps the low 32 bits, so 0x123456789 gives 0x23456789 and 0xFFFFFFFF gives -1,
    // while decimal stops at the limits of int. The prefix needs a small x: 0X1A is read as
    // decimal and ends after the 0.
    struct Caso {
        const char* texto;
        int esperado;
    } casos[] = {{"", 0},          {"0x1A", 26},          {"0xff", 255},      {"0x", 0},
                 {"0xZZ", 0},      {"0xFFFFFFFF", -1},    {"0x123456789", 0x23456789},
                 {" -12", -12},    {"+7", 7},             {"123abc", 123},    {"-", 0},
                 {"+", 0},         {"99999999999999", INT_MAX},               {"-99999999999999", INT_MIN},
                 {"0X1A", 0}};
    for (const Caso& c : casos) EXPECT_EQ(CDString(c.texto).atoi(), c.esperado) << c.texto;
    EXPECT_EQ(CDString().atoi(), 0);
}

TEST(CDStringNumbers, Ahextoi) {
    // A character that is no hexadecimal digit counts as a digit 0: 1z is read like 10, which is
    // 16. The row 0x10 fits the same rule, as the digits 0, 0, 1, 0. Digits pushed out beyond 32
    // bits are lost.
    struct Caso {
        const char* texto;
        int esperado;
    } casos[] = {{"1F", 31},        {"1f", 31},          {"123456789", 0x23456789}, {"", 0},
                 {"zz", 0},         {"1z", 16},          {"FFFFFFFF", -1},          {"0x10", 16},
                 {"FFFFFFFFFFFFFFFFFFFF", -1}};
    for (const Caso& c : casos) EXPECT_EQ(CDString(c.texto).ahextoi(), c.esperado) << c.texto;
    EXPECT_EQ(CDString().ahextoi(), 0);
}

TEST(CDStringNumbers, Atof) {
    // The results fit a reading in two parts: the number at the start, plus the digits after the
    // first decimal mark. So 7,5.1 without the comma gives 7 and .1, that is 7.1, and x.5 gives
    // 0.5. In --1.5 the first minus is set aside, -1 plus 0.5 makes -0.5, and the sign turns it
    // into 0.5. Exponents are not read: 1e5 is 1.
    struct Caso {
        const char* texto;
        bool comma;
        double esperado;
    } casos[] = {
        {"-0.5", false, -0.5},
        {"3,25", true, 3.25},
        {"3,25", false, 3},
        {"47.1234567890", false, 47.1234567890},
        {"-47.1234567890", false, -47.1234567890},
        {"12345678901.25", false, 12345678901.25},
        {"0.1", false, 0.1},
        {"  2.5", false, 2.5},
        {"1e5", false, 1},
        {"1.5e3", false, 1.5},
        {"1.2.3", false, 1.2},
        {"7,5.1", false, 7.1},
        {"7,5.1", true, 7.5},
        {"7.5,1", true, 7.5},
        {".5", false, 0.5},
        {"-.5", false, -0.5},
        {"5.", false, 5},
        {"x.5", false, 0.5},
        {"12 .5", false, 12.5},
        {"- 3.5", false, -3.5},
        {"--1.5", false, 0.5},
        {"-", false, 0},
        {".", false, 0},
        {"abc", false, 0},
    };
    for (const Caso& c : casos) {
        // The comparison is exact: a parsed value has to be the same double that the literal
        // gives.
        EXPECT_EQ(Datof(c.texto, c.comma), c.esperado) << c.texto;
        EXPECT_EQ(CDString(c.texto).atof(c.comma), c.esperado) << c.texto;
    }
    // In a formula the comma is not a decimal mark, so the number ends before it.
    EXPECT_EQ(CDString("3,25").atof_formula(), 3);
    EXPECT_EQ(CDString().atof(true), 0);
    EXPECT_EQ(CDString("").atof(true), 0);
    EXPECT_EQ(Datof(nullptr, false), 0);

    // Digit runs beyond what a double holds.
    const std::string enorme = std::string(400, '9') + ".5";
    EXPECT_EQ(Datof(enorme.c_str(), false), HUGE_VAL);
    EXPECT_EQ(Datof(("-" + enorme).c_str(), false), -HUGE_VAL);
    const std::string diminuto = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(Datof(diminuto.c_str(), false), 0);
    // A fraction of a thousand digits is allowed a few units in the last place, unlike the exact
    // cases above.
    const std::string largo = "1." + std::string(1000, '5');
    EXPECT_DOUBLE_EQ(Datof(largo.c_str(), false), 1.5555555555555556);
}

TEST(CDStringCompare, NullAndEmptyRules) {
    const DString vacio;
    const DString a("a");
    // Strcmp takes null and empty as equal, and orders an empty text before one with characters.
    EXPECT_EQ(vacio.Strcmp(nullptr), 0);
    EXPECT_EQ(vacio.Strcmp(""), 0);
    EXPECT_EQ(vacio.Strcmp("a"), -1);
    EXPECT_EQ(a.Strcmp(""), 1);
    EXPECT_EQ(a.Strcmp(nullptr), 1);
    EXPECT_EQ(a.Strcmp("a"), 0);
    EXPECT_LT(a.Strcmp("b"), 0);
    EXPECT_GT(DString("b").Strcmp("a"), 0);
    EXPECT_TRUE(vacio == "");
    EXPECT_TRUE(a < "b");
    EXPECT_TRUE(DString("b") > a);

    EXPECT_EQ(vacio.Strcmpi(nullptr), 0);
    EXPECT_EQ(vacio.Strcmpi(""), 0);
    // Strcmpi answers 1 here, where Strcmp gives -1 for the same pair. The sign against an empty
    // text depends on which comparison is called.
    EXPECT_EQ(vacio.Strcmpi("a"), 1);
    EXPECT_EQ(a.Strcmpi(nullptr), 1);
    EXPECT_EQ(DString("ABC").Strcmpi("abc"), 0);
    // The order is that of the small letters: _ is 0x5F and a is 0x61. Compared as capitals, with
    // A at 0x41, the result would turn round.
    EXPECT_LT(DString("_").Strcmpi("A"), 0);

    EXPECT_EQ(CDString().strncmp(nullptr, 3), 0);
    EXPECT_EQ(CDString("ab").strncmp(nullptr, 3), 1);
    EXPECT_EQ(CDString("").strncmp("ab", 3), 1);
    EXPECT_EQ(CDString("abc").strncmp("abd", 2), 0);
    EXPECT_LT(CDString("abc").strncmp("abd", 3), 0);
    // A count of 0 or less compares nothing, so any two texts are equal.
    EXPECT_EQ(CDString("abc").strncmp("x", 0), 0);
    EXPECT_EQ(CDString("abc").strncmp("x", -5), 0);

    // The operator tells null from empty, although Strcmp calls them equal.
    EXPECT_TRUE(CDString() == nullptr);
    EXPECT_FALSE(CDString() == "");
    EXPECT_FALSE(CDString("") == nullptr);
    EXPECT_TRUE(CDString("") == "");
    EXPECT_TRUE(CDString("ab") == "ab");
    EXPECT_FALSE(CDString("ab") == "aB");

    EXPECT_LT(Dstrcmpi("_", "a"), 0);
    EXPECT_EQ(Dstrcmpi("ABC", "abc"), 0);
    EXPECT_EQ(Dstrncmpi("ABCx", "abcy", 3), 0);
    EXPECT_NE(Dstrncmpi("ABCx", "abcy", 4), 0);
}

TEST(CDStringFree, DigitsAndMemory) {
    EXPECT_TRUE(Disdigit('0'));
    EXPECT_TRUE(Disdigit('9'));
    EXPECT_FALSE(Disdigit('a'));
    // In page 1252 this byte is a superscript two, which some digit tests accept. As a plain char
    // it may also be negative.
    EXPECT_FALSE(Disdigit('\xB2'));
    char buf[4] = {'a', 'b', 'c', 'd'};
    Dsetmem(buf, 2, 'x');
    EXPECT_EQ(std::string(buf, 4), "xxcd");
    // A negative count writes nothing, and a null buffer is accepted with a count of 0. The
    // comparison below would show a stray y.
    Dsetmem(buf, -1, 'y');
    Dsetmem(nullptr, 0, 'y');
    DZeroMemory(buf + 1, 2);
    // The expected text needs its length given, or it would end at the first of its two NUL bytes.
    EXPECT_EQ(std::string(buf, 4), std::string("x\0\0d", 4));
    DZeroMemory(buf, -3);
    EXPECT_EQ(buf[0], 'x');
}

TEST(DStringCase, AccentRules) {
    // Accented letters change case only for some marks: E0 becomes C0, but E5, F5, F8 and FD stay
    // as they are. In page 1254 the bytes F0 and FE are the Turkish g with breve and s with
    // cedilla, which do have capitals at D0 and DE; in the default page the same bytes are left
    // alone.
    struct Caso {
        unsigned char c;
        unsigned char mayus;     // ToUpper(c, true)
        unsigned char mayus1254;  // ToUpper(c, true) in code page 1254
    } casos[] = {{'a', 'A', 'A'},   {'z', 'Z', 'Z'},   {'A', 'A', 'A'},   {'1', '1', '1'},
                 {0xE0, 0xC0, 0xC0}, {0xE4, 0xC4, 0xC4}, {0xE5, 0xE5, 0xE5}, {0xE7, 0xC7, 0xC7},
                 {0xE8, 0xC8, 0xC8}, {0xEF, 0xCF, 0xCF}, {0xF0, 0xF0, 0xD0}, {0xF1, 0xD1, 0xD1},
                 {0xF2, 0xD2, 0xD2}, {0xF4, 0xD4, 0xD4}, {0xF5, 0xF5, 0xF5}, {0xF6, 0xD6, 0xD6},
                 {0xF8, 0xF8, 0xF8}, {0xF9, 0xD9, 0xD9}, {0xFC, 0xDC, 0xDC}, {0xFD, 0xFD, 0xFD},
                 {0xFE, 0xFE, 0xDE}, {0xFF, 0xFF, 0xFF}};
    DString normal("x");
    DString turco("x");
    turco.SetCodepage(1254);
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.c));
        EXPECT_EQ(normal.ToUpper(c.c, true), c.mayus);
        EXPECT_EQ(turco.ToUpper(c.c, true), c.mayus1254);
        // Without the accent flag only ASCII letters change, whatever the code page.
        EXPECT_EQ(turco.ToUpper(c.c, false), plat::AsciiUpper(c.c));
        // Lower case is the exact reverse.
        if (c.mayus != c.c) {
            EXPECT_EQ(normal.ToLower(c.mayus, true), c.c);
        }
        if (c.mayus1254 != c.c) {
            EXPECT_EQ(turco.ToLower(c.mayus1254, true), c.c);
        }
        // The capitals that exist only in the Turkish table must pass unchanged through the
        // default page.
        if (c.mayus1254 != c.mayus) {
            EXPECT_EQ(normal.ToLower(c.mayus1254, true), c.mayus1254);
        }
    }
    EXPECT_EQ(normal.ToLower(0xC9, false), 0xC9);
    EXPECT_EQ(normal.ToLower('Q', false), 'q');
    // These capitals are left alone just as their small forms E5 and FD are, so both directions
    // agree.
    EXPECT_EQ(normal.ToLower(0xC5, true), 0xC5);
    EXPECT_EQ(normal.ToLower(0xDD, true), 0xDD);
}

TEST(DStringFolding, SearchFolding) {
    // Accents are dropped, and the hyphen, underscore and apostrophe become spaces. One byte
    // replaces one byte, so a position in the folded text is the same position in the original;
    // Naive below depends on that. Literals are split after an escape such as \xD1 when a letter
    // from a to f follows, since the escape would swallow it.
    struct Caso {
        const char* texto;
        int codepage;
        const char* esperado;
        // The answer tells whether anything was changed, so plain and empty texts give false.
        bool cambia;
    } casos[] = {
        {"Caf\xE9-\xD1" "and\xFA_l'x", 0, "Cafe Nandu l x", true},
        {"\x8A\x8E\xC0\xC5\xC6\xC7\xC8\xCB\xCC\xCF\xD0\xD1\xD2\xD6\xD7\xD8\xD9\xDC\xDD", 0,
         "SZAA\xC6" "CEEII\xD0NOO\xD7\xD8UUY", true},
        {"\xDE\xDF\xE0\xE5\xE6\xE7\xE8\xEB\xEC\xEF\xF0\xF1\xF2\xF6\xF7\xF8\xF9\xFC\xFD\xFE\xFF", 0,
         "\xDE\xDF" "aa\xE6" "ceeii\xF0noo\xF7\xF8uuy\xFEy", true},
        // The other letters of code page 1252 that carry a mark: s and z with caron, y and Y
        // with diaeresis.
        {"\x9A\x9E\x9F\xFF", 0, "szYy", true},
        {"\xDE\xFE", 1254, "Ss", true},
        {"plain text 09", 0, "plain text 09", false},
        {"", 0, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        DString s(c.texto);
        if (c.codepage) s.SetCodepage(c.codepage);
        EXPECT_EQ(s.SimplificaAcentosEnyesEtc(), c.cambia);
        EXPECT_STREQ(s.c_str(), c.esperado);
    }
    DString nulo;
    EXPECT_FALSE(nulo.SimplificaAcentosEnyesEtc());
}

TEST(DStringFolding, SevenBitFolding) {
    // This folding leaves no byte above 0x7F: what has no letter here becomes a hyphen. It differs
    // from the search folding, where C5 gives A and C7 gives C; both are hyphens here. In page
    // 1254 the large and the small s with cedilla both become a small s.
    struct Caso {
        const char* texto;
        int codepage;
        const char* esperado;
    } casos[] = {
        {"Ab 1~\x7F", 0, "Ab 1~\x7F"},
        {"\x80\x8A\xC0\xC1\xC2\xC3\xC4\xC5\xC7\xC8\xCB\xCC\xCF\xD1\xD2\xD3\xD4\xD5\xD6\xD9\xDC\xDD\xDE\xDF", 0,
         "--AAA-A--EEII-OOO-OUU--s"},
        {"\xE0\xE1\xE2\xE3\xE4\xE5\xE7\xE8\xEB\xEC\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF9\xFC\xFD\xFE\xFF", 0,
         "aaa-a--eeii-nooo-ouu---"},
        {"\xDE\xFE\xF0", 1254, "ss-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        DString s(c.texto);
        if (c.codepage) s.SetCodepage(c.codepage);
        s.Elimina_Caracteres_128();
        EXPECT_STREQ(s.c_str(), c.esperado);
    }
    DString nulo;
    nulo.Elimina_Caracteres_128();
    EXPECT_STREQ(nulo.c_str(), "");
}

TEST(DStringSearch, BoyerMooreCases) {
    // The text is folded and put in capitals for the comparison, the pattern is not. CAFE
    // therefore finds the accented word at 3, while the pattern cafe finds nothing even in "un
    // cafe". An empty pattern gives -1.
    struct Caso {
        const char* texto;
        const char* patron;
        int esperado;
    } casos[] = {
        {"un caf\xE9 solo", "CAFE", 3},
        {"CAFE", "CAFE", 0},
        {"xxcafe", "CAFE", 2},
        {"caf", "CAFE", -1},
        {"un cafe", "cafe", -1},
        {"Jean-Pierre", "JEAN PIERRE", 0},
        {"abababc", "ABABC", 2},
        {"aaaa", "AAAAA", -1},
        {"", "A", -1},
        {"abc", "", -1},
        {"\xC0\xE0", "AA", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + c.patron);
        const DString s(c.texto);
        EXPECT_EQ(s.search(c.patron), c.esperado);
        // A pattern prepared once as a BMString has to give the same answer as the plain text.
        const BMString p(c.patron);
        EXPECT_EQ(s.search(p), c.esperado);
    }
    EXPECT_EQ(DString("abc").search(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(DString().search("A"), -1);

    // The same byte FE is another letter in the default page and does not fold to S; only after
    // the change to page 1254 does the word match.
    DString turco("\xFE" "ehir");
    EXPECT_EQ(turco.search("SEHIR"), -1);
    turco.SetCodepage(1254);
    EXPECT_EQ(turco.search("SEHIR"), 0);
}

TEST(DStringSearch, StrstrposCases) {
    // The start may be the end of the text but not beyond it or below 0. An empty search text is
    // found at the start position itself, unlike in search. For whole words the neighbours may not
    // be letters, digits or underscores: BC is found in A-BC but not in 0BC or _BC.
    struct Caso {
        const char* texto;
        const char* buscado;
        int from;
        // upper and fold change the text for the comparison, not the searched words, which the
        // caller has to give already in that form. Without fold, capitals alone do not make CAFE
        // match an accented e.
        bool whole_word, upper, fold;
        int esperado;
    } casos[] = {
        {"ABC", "BC", 0, true, false, false, -1},
        {"ABC", "BC", 0, false, false, false, 1},
        {"A-BC", "A BC", 0, false, false, true, 0},
        {"A-BC", "BC", 0, true, false, true, 2},
        {"0BC", "BC", 0, true, false, false, -1},
        {"_BC", "BC", 0, true, false, false, -1},
        {"BCD", "BC", 0, true, false, false, -1},
        {"BC", "BC", 0, true, false, false, 0},
        {"x BC, BC", "BC", 3, true, false, false, 6},
        {"caf\xE9", "CAFE", 0, false, true, true, 0},
        {"caf\xE9", "CAFE", 0, false, true, false, -1},
        {"caf\xE9", "cafe", 0, false, false, true, 0},
        {"abcabc", "abc", 1, false, false, false, 3},
        {"abcabc", "ABC", 1, false, true, false, 3},
        {"abc", "", 1, false, false, false, 1},
        {"abc", "c", 3, false, false, false, -1},
        {"abc", "c", 3, false, true, false, -1},
        {"abc", "c", 4, false, false, false, -1},
        {"abc", "c", 4, true, true, true, -1},
        {"abc", "c", -1, false, false, false, -1},
        {"abc", "c", INT_MIN, true, false, false, -1},
        {"abc", "abcd", 0, false, true, false, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + c.buscado + " from " + std::to_string(c.from));
        const TextoJusto t(c.texto);
        DString s(t.buf.get());
        EXPECT_EQ(s.strstrpos(c.buscado, c.from, c.whole_word, c.upper, c.fold), c.esperado);
    }
    EXPECT_EQ(DString().strstrpos("a", 0, false, false, false), -1);
    EXPECT_EQ(DString("a").strstrpos(nullptr, 0, true, true, true), -1);
}

TEST(DStringSearch, Memchr) {
    DString s("abcabc");
    EXPECT_EQ(s.memchr('c', 6), 2);
    EXPECT_EQ(s.memchr('c', 2), -1);
    EXPECT_EQ(s.memchr('a', 0), -1);
    EXPECT_EQ(s.memchr('a', -4), -1);
    // The terminator is part of the searched range when the count reaches it: seven bytes of a
    // six-letter text.
    EXPECT_EQ(s.memchr('\0', 7), 6);
    EXPECT_EQ(s.memchr('z', INT_MAX), -1);  // limited to the buffer
    EXPECT_EQ(DString().memchr('a', 10), -1);
}

namespace {

// The folded, upper-cased copy a naive search compares against.
std::string Plegada(const std::string& texto, int codepage) {
    // The folding comes from the engine itself, so the random test checks the searching and not
    // the folding table, which has its own cases above.
    DString s(texto.c_str());
    if (codepage) s.SetCodepage(codepage);
    s.SimplificaAcentosEnyesEtc();
    std::string r = s.c_str();
    return r;
}

std::string Mayusculas(std::string s) {
    // Only ASCII letters change; an accented letter that was not folded keeps its case.
    for (char& c : s) c = static_cast<char>(plat::AsciiUpper(static_cast<unsigned char>(c)));
    return s;
}

bool CaracterPalabra(char c) {
    // Bytes above 0x7F are not word characters, so an accented letter beside a match does not stop
    // it from being a whole word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Matches are sought in comparado, but the neighbours are read from texto, so an underscore still
// joins words after folding has made it a space. Both texts must have the same length.
int Naive(const std::string& texto, const std::string& comparado, const std::string& s, int from,
          bool whole_word) {
    // Adding the length on the left avoids an unsigned subtraction, which would wrap round when
    // the pattern is longer than the text.
    for (size_t p = static_cast<size_t>(from); p + s.size() <= texto.size(); ++p) {
        if (comparado.compare(p, s.size(), s) != 0) continue;
        if (whole_word && ((p > 0 && CaracterPalabra(texto[p - 1])) ||
                           (p + s.size() < texto.size() && CaracterPalabra(texto[p + s.size()])))) {
            continue;
        }
        return static_cast<int>(p);
    }
    return -1;
}

}  // namespace

// Both searches against a naive search over a folded copy, on random texts over a small alphabet
// of letters, accented letters and word joiners (so that matches and near matches are frequent).
TEST(DStringSearch, RandomAgainstNaive) {
    // The bytes DE and FE fold to S and s only in page 1254, so the same text can match in one
    // page and not in the other.
    const std::string alfabeto = "aAbB-_' 0\xE1\xC1\xE9\xDE\xFE";
    std::mt19937 rng(20240611);
    auto uno = [&](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += alfabeto[rng() % alfabeto.size()];
        return s;
    };
    for (int vuelta = 0; vuelta < 4000; ++vuelta) {
        // One round in three uses the Turkish page.
        const int codepage = vuelta % 3 == 0 ? 1254 : 0;
        const std::string texto = uno(1 + rng() % 40);
        DString s(texto.c_str());
        if (codepage) s.SetCodepage(codepage);
        const std::string plegada = Plegada(texto, codepage);
        const std::string plegada_mayus = Mayusculas(plegada);

        // Patterns taken from the folded text, so that they often match, or random.
        std::string patron;
        if (rng() % 2) {
            // The start lies inside the text, so the pattern has at least one character. Empty
            // patterns are left to the tables above.
            const size_t a = rng() % texto.size();
            patron = plegada_mayus.substr(a, 1 + rng() % 6);
        } else {
            patron = Mayusculas(Plegada(uno(1 + rng() % 4), codepage));
        }
        SCOPED_TRACE("text '" + texto + "' pattern '" + patron + "' cp " + std::to_string(codepage));
        // search has no options: it compares with the folded capitals from the start and accepts
        // parts of words.
        EXPECT_EQ(s.search(patron.c_str()), Naive(texto, plegada_mayus, patron, 0, false));

        // The start runs from 0 up to and including the length, where nothing is left to find.
        const int from = static_cast<int>(rng() % (texto.size() + 1));
        // The three bits give all eight combinations: 5, for instance, is whole words with folding
        // but without capitals.
        for (int flags = 0; flags < 8; ++flags) {
            const bool whole = flags & 1, upper = flags & 2, fold = flags & 4;
            // The copy has to undergo the same changes as the flags ask of the engine, or the two
            // searches would answer different questions.
            const std::string comparado = fold ? (upper ? plegada_mayus : plegada)
                                               : (upper ? Mayusculas(texto) : texto);
            std::string buscado = patron;
            // Without upper a pattern in capitals would rarely meet the small letters, so in half
            // of these cases a piece of one to three characters is taken from the raw text
            // instead.
            if (!upper && rng() % 2) buscado = texto.substr(rng() % texto.size(), 1 + rng() % 3);
            EXPECT_EQ(s.strstrpos(buscado.c_str(), from, whole, upper, fold),
                      Naive(texto, comparado, buscado, from, whole))
                << "flags " << flags << " from " << from << " '" << buscado << "'";
        }
    }
}
