/*
 * Checks the splitting of a text into words in place: Lee cuts the DString at the separators,
 * writing NULs into it, and operator[] then gives the words. The text must stay alive while the
 * words are used. Palabras gathers the words and ErrorDe the message of a bad index, so that both
 * compare as plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DString.h"
#include "base/TPalabrasStr.h"

namespace {

std::vector<std::string> Palabras(const TPalabrasStr& w, int n) {
    std::vector<std::string> r;
    for (int i = 0; i < n; ++i) r.push_back(w[i].c_str());
    return r;
}

// operator[] reports a bad index by throwing a const char*; an empty result means nothing was
// thrown.
std::string ErrorDe(const TPalabrasStr& w, int i) {
    try {
        w[i];
    } catch (const char* e) {
        return e;
    }
    return "";
}

}  // namespace

TEST(TPalabrasStrSplit, Cases) {
    struct Caso {
        const char* texto;
        const char* seps;
        // 0 sets no limit; otherwise the last word takes the rest uncut, as "b,c" from "a,,b,c"
        // with 3.
        int max;
        bool keep_empty;
        std::vector<std::string> esperado;
    } casos[] = {
        {"uno dos tres", " ", 0, false, {"uno", "dos", "tres"}},
        {"  uno   dos ", " ", 0, false, {"uno", "dos"}},
        {"a,,b", ",", 0, true, {"a", "", "b"}},
        {",a", ",", 0, true, {"", "a"}},
        {"a,", ",", 0, true, {"a", ""}},
        {",", ",", 0, true, {"", ""}},
        {"a,", ",", 0, false, {"a"}},
        {"a b;c", " ;", 0, false, {"a", "b", "c"}},
        {"a b c d", " ", 2, false, {"a", "b c d"}},
        {" a b c", " ", 2, false, {"a", "b c"}},
        {"a,,b,c", ",", 3, true, {"a", "", "b,c"}},
        {"a b", " ", 1, false, {"a b"}},
        {"   ", " ", 0, false, {""}},
        {"", " ", 0, false, {""}},
        {"", " ", 0, true, {""}},
        {"abc", "", 0, false, {"abc"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("'") + c.texto + "' max " + std::to_string(c.max));
        DString texto(c.texto);
        TPalabrasStr w;
        const int n = w.Lee(texto, c.seps, c.max, c.keep_empty);
        EXPECT_EQ(Palabras(w, n), c.esperado);
        // n is the first index past the words; rfind gives 0 only if the message starts with the
        // prefix.
        EXPECT_EQ(ErrorDe(w, n).rfind("VDGerr:7-", 0), 0u);
    }
}

TEST(TPalabrasStrSplit, SixtyWordsUseTheHeapArray) {
    std::string s;
    for (int i = 0; i < 60; ++i) s += (i ? " w" : "w") + std::to_string(i);
    DString texto(s.c_str());
    TPalabrasStr w(texto, " ", 0, false);
    EXPECT_EQ(w[59].c_str(), std::string("w59"));
    EXPECT_EQ(w[50].c_str(), std::string("w50"));
    EXPECT_EQ(w[0].c_str(), std::string("w0"));
    // The spaces became NULs in the text itself.
    EXPECT_EQ(texto.c_str()[2], '\0');
    // The text starts "w0 w1", so the NUL is at offset 2 and the second word is the same memory
    // from offset 3, not a copy.
    EXPECT_EQ(w[1].c_str(), texto.c_str() + 3);
    EXPECT_EQ(ErrorDe(w, 60).rfind("VDGerr:7-", 0), 0u);
    // Lee again on the same splitter frees the array it had.
    DString otro("x y");
    EXPECT_EQ(w.Lee(otro, " ", 0, false), 2);
    EXPECT_EQ(w[1].c_str(), std::string("y"));
}

TEST(TPalabrasStrSplit, HundredThousandSeparators) {
    DString texto(std::string(100000, ',').c_str());
    TPalabrasStr w;
    EXPECT_EQ(w.Lee(texto, ",", 0, true), 100001);
    EXPECT_STREQ(w[100000].c_str(), "");
    DString otra(std::string(100000, ',').c_str());
    // With empty words dropped, a text of separators alone still counts as one empty word.
    EXPECT_EQ(w.Lee(otra, ",", 0, false), 1);
}

TEST(TPalabrasStrSplit, IndexOutsideTheCount) {
    TPalabrasStr w;
    // The message ends in count and index; before the first Lee the count is -1, and after Vacia
    // it is 0.
    EXPECT_EQ(ErrorDe(w, 0), "VDGerr:7---1,0");
    DString texto("a b");
    EXPECT_EQ(w.Lee(texto, " ", 0, false), 2);
    EXPECT_EQ(ErrorDe(w, -1), "VDGerr:7--2,-1");
    EXPECT_EQ(ErrorDe(w, 2), "VDGerr:7--2,2");
    w.Vacia();
    EXPECT_EQ(ErrorDe(w, 0), "VDGerr:7--0,0");
    // A string without buffer gives one empty word and is not written.
    DString vacio;
    EXPECT_EQ(w.Lee(vacio, " ", 0, true), 1);
    EXPECT_STREQ(w[0].c_str(), "");
}
