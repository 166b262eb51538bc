// DString editing: trimming, brackets and quotes, removing and replacing, ranges and pieces,
// case, and the hexadecimal and URL forms.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "base/DString.h"

namespace {

// Compares addresses, not text. A string that never allocated returns the shared empty text, while
// one emptied after use returns its own buffer holding "", and comparing characters could not tell
// the two apart.
bool HasBuffer(const DString& d) { return d.c_str() != CDString::Get_str_null(); }

// A string holding exactly the bytes b (NULs included) followed by a terminator.
DString Bytes(const std::string& b) {
    // Starts without a buffer, so memcat at offset 0 has to make one. The count is size() + 1
    // because c_str() ends in a NUL, and copying that NUL is what terminates the result.
    DString d;
    d.memcat(0, b.c_str(), static_cast<int>(b.size()) + 1);
    return d;
}

// One table row. The edit changes the string in place, and both its return value and the text left
// behind are checked, because some edits return false and still change the text.
struct EditCase {
    const char* name;
    const char* input;
    std::function<bool(DString&)> edit;  // the operation and its result
    bool result;
    const char* expected;
};

void Check_Edits(const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        DString d(c.input);
        // This comparison runs the edit, so it has to come before the text check below. Both are
        // EXPECT, so a failing row does not stop the remaining ones.
        EXPECT_EQ(c.edit(d), c.result) << c.name << " on \"" << c.input << "\"";
        EXPECT_STREQ(d.c_str(), c.expected) << c.name << " on \"" << c.input << "\"";
    }
}

// Adapts an edit without a result to the bool signature of EditCase. Rows built this way must
// carry true as their result. The callable is copied into the closure, so it does not depend on
// the lifetime of the argument.
template <class F>
std::function<bool(DString&)> Void(F f) {
    return [f](DString& d) {
        f(d);
        return true;
    };
}

}  // namespace

TEST(DStringEditTrim, BothEndsAndStart) {
    const auto spaces = Void([](DString& d) { d.Saca_Espacios_AntesDespues(); });
    const auto tabs = Void([](DString& d) { d.Saca_EspaciosTabs_AntesDespues(); });
    const auto returns = Void([](DString& d) { d.Saca_Returns_AntesDespues(); });
    const auto left = Void([](DString& d) { d.TrimLeft(); });
    // The rows separate the character sets: the spaces form leaves "\ta\t" alone, the returns form
    // strips CR and LF but keeps the space before the a, and TrimLeft takes spaces and tabs from
    // the front only.
    Check_Edits({
        {"spaces", "  a b  ", spaces, true, "a b"},
        {"spaces", "\ta\t", spaces, true, "\ta\t"},
        {"spaces", "x", spaces, true, "x"},
        {"tabs", " \t a \t", tabs, true, "a"},
        {"returns", "\r\n a\r\n", returns, true, " a"},
        {"left", " \tab \t", left, true, "ab \t"},
    });
    // Trimming everything away leaves an empty text in the existing buffer, whereas trimming a
    // string without a buffer must not create one.
    DString blank("   ");
    blank.Saca_Espacios_AntesDespues();
    EXPECT_TRUE(HasBuffer(blank));
    EXPECT_STREQ(blank.c_str(), "");
    DString none;
    none.Saca_Espacios_AntesDespues();
    none.TrimLeft();
    EXPECT_FALSE(HasBuffer(none));
}

TEST(DStringEditBrackets, BracketsParenthesesQuotes) {
    const auto corchetes = [](DString& d) { return d.Saca_Corchetes(); };
    const auto parentesis = [](DString& d) { return d.Saca_Parententesis(); };
    // Passing 0 selects the double quote; any other quote is named explicitly, as in the next
    // case.
    const auto comillas = [](DString& d) { return d.Saca_Comillas(0); };
    const auto simples = [](DString& d) { return d.Saca_Comillas('\''); };
    const auto angulos = [](DString& d) { return d.Saca_Comillas_MayorMenor(); };
    // False does not mean unchanged. A closing mark is cut off even when the opening one is
    // missing, so "x]y" becomes "x", but "]abc" stays whole. Square brackets end at the first
    // closing mark ("[a]b]" gives "a"), while parentheses keep the inner pair ("(a(b))" gives
    // "a(b)").
    Check_Edits({
        {"corchetes", "[abc]", corchetes, true, "abc"},
        {"corchetes", "x]y", corchetes, false, "x"},
        {"corchetes", "]abc", corchetes, false, "]abc"},
        {"corchetes", "abc", corchetes, false, "abc"},
        {"corchetes", "", corchetes, false, ""},
        {"corchetes", "[a]b]", corchetes, true, "a"},
        {"parentesis", "(a(b))", parentesis, true, "a(b)"},
        {"parentesis", "a)", parentesis, false, "a"},
        {"comillas", "  \"ab\" ", comillas, true, "ab"},
        {"comillas", "\"", comillas, false, "\""},
        {"comillas", "\"ab", comillas, false, "\"ab"},
        {"comillas", "ab\"", comillas, false, "ab"},
        {"comillas", "\"\"", comillas, true, ""},
        {"simples", "'x'", simples, true, "x"},
        {"angulos", " <url> ", angulos, true, "url"},
        {"angulos", ">", angulos, false, ""},
        {"angulos", "", angulos, false, ""},
    });
    EXPECT_TRUE(DString("[a]").Es_String_Corchetes());
    // An empty pair does not count: there must be something between the brackets.
    EXPECT_FALSE(DString("[]").Es_String_Corchetes());
    EXPECT_FALSE(DString("[ab").Es_String_Corchetes());
    EXPECT_FALSE(DString().Es_String_Corchetes());
}

TEST(DStringEditRemove, CharactersAndAmpersand) {
    const auto primero = [](DString& d) { return d.Elimina_Caracter('b'); };
    const auto todos = [](DString& d) { return d.Elimina_Caracter_Todos('b'); };
    // The argument is a set of characters, not a substring: from "a,b,c" both commas and the b go,
    // leaving "ac".
    const auto varios = [](DString& d) { return d.Elimina_Caracteres_Todos("b,"); };
    // The terminator is not a removable character, so looking for NUL must report false and leave
    // the text as it is.
    const auto nul = [](DString& d) { return d.Elimina_Caracter('\0'); };
    Check_Edits({
        {"primero", "abcb", primero, true, "acb"},
        {"primero", "xyz", primero, false, "xyz"},
        {"todos", "bbabcb", todos, true, "ac"},
        {"varios", "a,b,c", varios, true, "ac"},
        {"nul", "abc", nul, false, "abc"},
    });
    DString menu("&File &Open");
    // Only the first ampersand goes. The return value is the text pointer itself, which for a
    // string without a buffer is the shared empty text.
    EXPECT_STREQ(menu.Elimina_Umpersand(), "File &Open");
    DString none;
    EXPECT_EQ(none.Elimina_Umpersand(), CDString::Get_str_null());
}

TEST(DStringEditReplace, Characters) {
    DString d("a.b.c");
    EXPECT_EQ(d.Sustituye('.', ','), 2);
    EXPECT_STREQ(d.c_str(), "a,b,c");
    // Replacing a character by itself counts as no change, so the result is 0 even though two
    // commas match.
    EXPECT_EQ(d.Sustituye(',', ','), 0);
    // A search for NUL must not match the terminator; overwriting it would leave the text without
    // an end.
    EXPECT_EQ(d.Sustituye('\0', 'x'), 0);
    EXPECT_STREQ(d.c_str(), "a,b,c");
    EXPECT_EQ(DString().Sustituye('a', 'b'), 0);
}

TEST(DStringEditReplace, Substrings) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        bool whole_word;
        int count;
        const char* expected;
    };
    // Inserted text is not scanned again, so "aaa" with a to aa gives six letters and a count of
    // 3. An empty or null search text matches nothing, and a null replacement deletes. For whole
    // words, underscore and digits count as word characters, so in "x_cat 0cat cat" only the last
    // one is replaced.
    for (const Case& c : {
             Case{"aaa", "a", "aa", false, 3, "aaaaaa"},
             Case{"abc", "b", "b", false, 0, "abc"},
             Case{"abc", "", "x", false, 0, "abc"},
             Case{"abc", nullptr, "x", false, 0, "abc"},
             Case{"a--b--c", "--", "-", false, 2, "a-b-c"},
             Case{"a--b", "-", nullptr, false, 2, "ab"},
             Case{"cat concat cat", "cat", "dog", true, 2, "dog concat dog"},
             Case{"cat concat cat", "cat", "dog", false, 3, "dog condog dog"},
             Case{"x_cat 0cat cat", "cat", "dog", true, 1, "x_cat 0cat dog"},
             Case{"", "a", "b", false, 0, ""},
         }) {
        DString d(c.text);
        EXPECT_EQ(d.Sustituye(c.from, c.to, c.whole_word), c.count) << c.text;
        EXPECT_STREQ(d.c_str(), c.expected) << c.text;
    }
    // Texts taken from the string itself.
    DString d("abab");
    // The search text "ab" lies inside the string being rewritten. Both matches are still found,
    // so the pattern must survive the first replacement.
    EXPECT_EQ(d.Sustituye(d.c_str() + 2, "xyz", false), 2);
    EXPECT_STREQ(d.c_str(), "xyzxyz");
    DString e("ab-");
    // Here the replacement is the string itself, "ab-", so the dash becomes the whole old text:
    // "ab" plus "ab-".
    EXPECT_EQ(e.Sustituye("-", e.c_str(), false), 1);
    EXPECT_STREQ(e.c_str(), "abab-");
}

TEST(DStringEditRange, InsertaElimina) {
    struct Case {
        const char* name;
        const char* text;
        const char* s;
        int a;
        int b;
        const char* expected;
    };
    // Here a is the position for Inserta and Elimina and the number of characters to drop for
    // SkipFirsts; b is used by Elimina alone, as a count. Inserting at the length appends, one
    // past it does nothing. Elimina clips its count to the end, so position 1 with INT_MAX must
    // not overflow when the two are added.
    for (const Case& c : {
             Case{"Inserta", "abc", "X", 3, 0, "abcX"},
             Case{"Inserta", "abc", "X", 4, 0, "abc"},
             Case{"Inserta", "abc", "X", -1, 0, "abc"},
             Case{"Inserta", "abc", "XY", 0, 0, "XYabc"},
             Case{"Inserta", "abc", "XY", 1, 0, "aXYbc"},
             Case{"Inserta", "", "X", 0, 0, "X"},
             Case{"Elimina", "abc", nullptr, 1, 10, "a"},
             Case{"Elimina", "abcdef", nullptr, 1, 2, "adef"},
             Case{"Elimina", "abc", nullptr, -1, 1, "abc"},
             Case{"Elimina", "abc", nullptr, 3, 1, "abc"},
             Case{"Elimina", "abc", nullptr, 1, -5, "abc"},
             Case{"Elimina", "abc", nullptr, 0, 3, ""},
             Case{"Elimina", "abc", nullptr, 1, INT_MAX, "a"},
             Case{"SkipFirsts", "abc", nullptr, 1, 0, "bc"},
             Case{"SkipFirsts", "abc", nullptr, 3, 0, ""},
             Case{"SkipFirsts", "abc", nullptr, 10, 0, ""},
             Case{"SkipFirsts", "abc", nullptr, -2, 0, "abc"},
         }) {
        DString d(c.text);
        // Copied into a std::string so that == below compares characters; on two const char
        // pointers it would compare addresses.
        const std::string name = c.name;
        if (name == "Inserta") {
            d.Inserta(c.s, c.a);
        } else if (name == "Elimina") {
            d.Elimina(c.a, c.b);
        } else {
            d.SkipFirsts(c.a);
        }
        EXPECT_STREQ(d.c_str(), c.expected) << c.name << " " << c.text << " " << c.a << "," << c.b;
    }
    DString d("abc");
    // The inserted text is the string's own buffer, which the insertion shifts. The result must
    // use the old contents: "a" + "abc" + "bc".
    d.Inserta(d.c_str(), 1);
    EXPECT_STREQ(d.c_str(), "aabcbc");
    DString none;
    none.Inserta("X", 0);
    EXPECT_STREQ(none.c_str(), "X");
}

TEST(DStringEditRange, MidMid2Clamp) {
    struct Case {
        bool mid2;
        int a;
        int b;
        const char* expected;
    };
    const DString text("abcd");
    // Mid takes a start and a count, Mid2 a start and an inclusive last index, with -1 meaning the
    // end. The range is clipped, not moved: Mid(-1, 2) covers positions -1 and 0 and yields just
    // "a", while Mid2(-2, 1) yields "ab". Mid(1, INT_MAX) would overflow if the end were computed
    // as a plain int sum.
    for (const Case& c : {
             Case{false, 1, 2, "bc"}, Case{false, 2, 10, "cd"}, Case{false, -1, 2, "a"},
             Case{false, 5, 1, ""}, Case{false, 1, -1, ""}, Case{false, 1, INT_MAX, "bcd"},
             Case{false, INT_MIN, INT_MAX, ""}, Case{true, 1, -1, "bcd"}, Case{true, 1, 2, "bc"},
             Case{true, 2, 1, ""}, Case{true, -2, 1, "ab"}, Case{true, 2, 10, "cd"},
             Case{true, 0, -1, "abcd"}, Case{true, 4, 8, ""}, Case{true, -9, -5, ""},
         }) {
        const DString r = c.mid2 ? text.Mid2(c.a, c.b) : text.Mid(c.a, c.b);
        EXPECT_STREQ(r.c_str(), c.expected) << (c.mid2 ? "Mid2 " : "Mid ") << c.a << "," << c.b;
    }
    EXPECT_STREQ(DString().Mid2(0, -1).c_str(), "");
    EXPECT_STREQ(DString().Mid(0, 3).c_str(), "");
}

TEST(DStringEditCase, Application) {
    const auto mayus = Void([](DString& d) { d.A_Mayusculas(true); });
    // With false only the ASCII letters change: z becomes Z and the byte E9 stays, whereas true
    // also turns E9 into C9.
    const auto mayus_sin = Void([](DString& d) { d.A_Mayusculas(false); });
    const auto minus = Void([](DString& d) { d.A_Minusculas(true); });
    // With false the first letter keeps its case, so "ABC" becomes "Abc".
    const auto minus_resto = Void([](DString& d) { d.A_Minusculas(false); });
    // A leading ampersand is skipped and the letter after it raised, as in "&file". The byte E9 is
    // not raised here, unlike in ProperCase.
    const auto primera = Void([](DString& d) { d.Primera_Letra_Mayusculas(); });
    const auto proper = Void([](DString& d) { d.ProperCase(); });
    Check_Edits({
        {"mayus", "a\xE9z", mayus, true, "A\xC9Z"},
        {"mayus_sin", "a\xE9z", mayus_sin, true, "A\xE9Z"},
        {"minus", "ABC\xC9", minus, true, "abc\xC9"},
        {"minus_resto", "ABC", minus_resto, true, "Abc"},
        {"primera", "abc", primera, true, "Abc"},
        {"primera", "&file", primera, true, "&File"},
        {"primera", "1abc", primera, true, "1abc"},
        {"primera", "&", primera, true, "&"},
        {"primera", "\xE9t\xE9", primera, true, "\xE9t\xE9"},
        {"proper", "JEAN-PIERRE DUPONT", proper, true, "Jean-Pierre Dupont"},
        {"proper", "\xE9LAN  \xC9T\xC9", proper, true, "\xC9lan  \xC9t\xE9"},
    });
}

TEST(DStringEditHex, PasaSaca) {
    DString d = Bytes(std::string("\x01\xFF", 2));
    // Each byte becomes two upper-case digits, so the text doubles in length.
    d.PasaHex(2);
    EXPECT_STREQ(d.c_str(), "01FF");

    int n = -1;
    // The number of decoded bytes comes back through n, since the text length cannot be trusted
    // once a decoded byte is NUL.
    ASSERT_TRUE(d.SacaHex(n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::string(d.c_str()), std::string("\x01\xFF", 2));

    DString odd("1FF");
    // An odd number of digits is refused before anything is changed.
    EXPECT_FALSE(odd.SacaHex(n));
    EXPECT_STREQ(odd.c_str(), "1FF");

    // Bytes with NULs survive a round trip.
    DString nul("00410042");
    ASSERT_TRUE(nul.SacaHex(n));
    EXPECT_EQ(n, 4);
    // The first decoded byte is NUL, so strlen sees nothing; only n = 4 lets PasaHex restore all
    // eight digits.
    EXPECT_EQ(nul.strlen(), 0);
    nul.PasaHex(n);
    EXPECT_STREQ(nul.c_str(), "00410042");

    DString e("ab");
    e.PasaHex(-1);
    EXPECT_STREQ(e.c_str(), "");
    DString big("ab");
    big.PasaHex(1000);  // bounded by what the buffer holds
    // The constructor gives "ab" a capacity of 2 + 2 + 13 = 17 bytes, and the count of 1000 is cut
    // to that, giving 34 digits. Only the first four are compared, as they alone come from the
    // text.
    EXPECT_EQ(big.strlen(), 2 * 17);
    EXPECT_EQ(std::string(big.c_str()).substr(0, 4), "6162");

    DString empty;
    // No digits is a valid input of zero bytes, and neither direction creates a buffer.
    ASSERT_TRUE(empty.SacaHex(n));
    EXPECT_EQ(n, 0);
    empty.PasaHex(3);
    EXPECT_FALSE(HasBuffer(empty));
}

TEST(DStringEditHex, PasaHexL) {
    const DString d("AB\xFE");
    // A negative count means the whole text. The digits go into a new string, and the source stays
    // as it was.
    EXPECT_STREQ(d.PasaHexL(-1).c_str(), "4142FE");
    EXPECT_STREQ(d.PasaHexL(1).c_str(), "41");
    EXPECT_STREQ(d.PasaHexL(0).c_str(), "");
    EXPECT_STREQ(d.c_str(), "AB\xFE");
    EXPECT_STREQ(DString().PasaHexL(4).c_str(), "");
}

TEST(DStringEditUrl, EncodeAndBody) {
    const auto codifica = Void([](DString& d) { d.Codifica_String_url(); });
    const auto body = [](DString& d) { return d.Select_Body_url(); };
    // Bytes other than letters and digits become a percent sign and two upper-case digits, in
    // these rows. Select_Body_url matches upper-case tags only, stops at the first closing tag
    // after the opening one and drops the line breaks around the body; without a proper pair it
    // returns false and keeps the text.
    Check_Edits({
        {"codifica", "a b&c", codifica, true, "a%20b%26c"},
        {"codifica", "Az09", codifica, true, "Az09"},
        {"codifica", "\xE9/", codifica, true, "%E9%2F"},
        {"codifica", "", codifica, true, ""},
        {"body", "x<BODY>\r\nhi there\r\n</BODY>y", body, true, "hi there"},
        {"body", "<BODY>a</BODY>b</BODY>", body, true, "a"},
        {"body", "<BODY>no end", body, false, "<BODY>no end"},
        {"body", "</BODY><BODY>", body, false, "</BODY><BODY>"},
        {"body", "<body>x</body>", body, false, "<body>x</body>"},
    });
}
