/*
 * Feeds small UTF-16 files to TFicheroIdioma and checks three layers: the open with its byte-order
 * mark, the tokens, and the entries of texts that FINIDIOMA ends. The fixture's helpers share one
 * file member, so a test calls Abre first and each later Token or Textos goes on where the one
 * before stopped. Results are compared as single-byte text, so a letter given as two UTF-8 bytes
 * comes back as one byte.
 */
#include "base/TFicheroIdioma.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/IdiomaPruebas.h"

using namespace idioma_pruebas;

namespace {

class TFicheroIdiomaTest : public IdiomaFixture {
protected:
    // Writes the bytes as x.def and opens it; the open must succeed.
    void Abre(const std::string& bytes)
    {
        Escribe("x.def", bytes);
        DString error;
        ASSERT_TRUE(file.Abre_Idioma("\\OrvexSkyrel\\x.def", error)) << error.c_str();
    }
    std::string Token()
    {
        DString t;
        file.Lee_Linea(t);
        return t.c_str();
    }
    std::string Textos(int language)
    {
        DString t;
        file.Lee_Textos(t, language);
        return t.c_str();
    }

    TFicheroIdioma file;
};

TEST_F(TFicheroIdiomaTest, OpenRefusesAMissingFileAndAnyMarkButFFFE)
{
    struct Case { const char* name; std::string bytes; const char* error; };
    // The first case passes its length because the NUL inside would end the literal after two
    // bytes; with 4, the two bytes behind the mark arrive too.
    const Case cases[] = {
        {"big-endian mark", std::string("\xFE\xFF\0A", 4), "File Idioma.DEF should be in unicode format"},
        {"no mark", Utf16("[Idiomas]\r\n", false), "File Idioma.DEF should be in unicode format"},
        {"UTF-8 mark", "\xEF\xBB\xBF[Idiomas]", "File Idioma.DEF should be in unicode format"},
        {"one byte", "\xFF", "File Idioma.DEF should be in unicode format"},
        {"empty", "", "File Idioma.DEF should be in unicode format"},
    };
    for (const Case& c : cases) {
        Escribe("x.def", c.bytes);
        TFicheroIdioma f;
        DString error;
        EXPECT_FALSE(f.Abre_Idioma("\\OrvexSkyrel\\x.def", error)) << c.name;
        EXPECT_STREQ(error.c_str(), c.error) << c.name;
        EXPECT_FALSE(f.Abierto()) << c.name;
        EXPECT_FALSE(f.Es_Unicode()) << c.name;
    }
    TFicheroIdioma f;
    DString error;
    EXPECT_FALSE(f.Abre_Idioma("\\OrvexSkyrel\\missing.def", error));
    EXPECT_STREQ(error.c_str(), "File Idioma.DEF not found!");

    // The same object has just failed to open a missing file; it stays usable, and a good file
    // then opens and sets Es_Unicode.
    Escribe("x.def", Utf16("x"));
    EXPECT_TRUE(f.Abre_Idioma("\\OrvexSkyrel\\x.def", error));
    EXPECT_TRUE(f.Es_Unicode());
}

TEST_F(TFicheroIdiomaTest, TokensAreLinesWithoutCommentsBlanksOrAtSign)
{
    Abre(Utf16("  \t\"Hola mundo\"   ; a comment\r\n"
               "\r\n\r\n"
               "; a whole comment line\n"
               "\"a;b\"\r"
               "VOID\r\n"
               "\"\"\n"
               "@first\r\n"
               "@@second\r\n"
               "   @third\r\n"
               "trailing \t \t\r\n"
               "Espa\xC3\xB1ol\r\n"
               "last"));
    // VOID gives an empty token, while a pair of quotes stays as a two-character token. A
    // semicolon starts a comment even inside quotes, and one leading @ is taken off, so @@second
    // keeps its other one.
    const std::vector<std::string> expected = {
        "\"Hola mundo\"", "\"a", "", "\"\"", "first", "@second", "third", "trailing", "Espa\xF1ol", "last"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Token(), expected[i]) << "token " << i;
    // Num_Linea counts delivered tokens here, not physical lines: the text has 13 lines, and the
    // two blank ones and the comment line add nothing, which leaves 10.
    EXPECT_EQ(file.Num_Linea(), int(expected.size()));
    // At the end every read gives the empty token.
    EXPECT_EQ(Token(), "");
    EXPECT_TRUE(file.eof());
}

TEST_F(TFicheroIdiomaTest, ALongLineKeepsItsFirst1999Units)
{
    Abre(Utf16(std::string(2500, 'x') + "\r\nnext\r\n"));
    EXPECT_EQ(Token(), std::string(1999, 'x'));
    EXPECT_EQ(Token(), "next");
}

TEST_F(TFicheroIdiomaTest, AUnitZeroEndsAToken)
{
    Abre(Utf16("ab") + std::string("\0\0", 2) + Utf16("cd\r\n", false));
    EXPECT_EQ(Token(), "ab");
    EXPECT_EQ(Token(), "cd");
}

TEST_F(TFicheroIdiomaTest, APushedBackTokenIsDeliveredAndCountedAgain)
{
    Abre(Utf16("one\r\ntwo\r\n"));
    EXPECT_EQ(Token(), "one");
    file.Unget("one");
    EXPECT_EQ(Token(), "one");
    EXPECT_EQ(Token(), "two");
    EXPECT_EQ(file.Num_Linea(), 3);
}

TEST_F(TFicheroIdiomaTest, TextsGiveTheWantedLanguageOrTheFirstText)
{
    Abre(Utf16(Lineas({"\"S\xC3\xAD\"", "\"Yes\"", "FINIDIOMA",          // 1: Yes, 5: Sí
                       "\"S\xC3\xAD\"", "\"Yes\"", "FINIDIOMA",
                       "\"first\"", "VOID", "FINIDIOMA",                // the wanted text is empty
                       "\"first\"", "\"\"", "FINIDIOMA",
                       "\" padded \"", "\"\"", "FINIDIOMA",             // the fallback passes once
                       "\"\"inner\"\"", "FINIDIOMA",                    // the wanted text twice
                       "\" padded \"", "FINIDIOMA"})));
    EXPECT_EQ(Textos(1), "Yes");
    // Languages count from 0, so 5 lies past this two-text entry and the first text is given.
    EXPECT_EQ(Textos(5), "S\xED");
    EXPECT_EQ(Textos(1), "first");
    EXPECT_EQ(Textos(1), "first");
    EXPECT_EQ(Textos(1), " padded ");
    EXPECT_EQ(Textos(0), "inner");
    // Asked for directly, the text is cleaned twice: the first pass takes off the quotes, the
    // second the spaces they protected. As a fallback above it kept them.
    EXPECT_EQ(Textos(0), "padded");
}

TEST_F(TFicheroIdiomaTest, AnEntryHoldsAtMost33Texts)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 33; ++i) lines.push_back("\"t" + std::to_string(i) + "\"");
    lines.push_back("FINIDIOMA");
    // 33 texts fill an entry, numbers 0 to 32; here the 34th comes where FINIDIOMA is due and the
    // read throws.
    for (int i = 0; i < 34; ++i) lines.push_back("\"u" + std::to_string(i) + "\"");
    lines.push_back("FINIDIOMA");
    Abre(Utf16(Lineas(lines)));
    EXPECT_EQ(Textos(32), "t32");
    try {
        Textos(0);
        FAIL() << "34 texts were read";
    } catch (const char* e) {
        EXPECT_STREQ(e, "Error en IDIOMA: No hay FINIDIOMA");
    }
}

TEST_F(TFicheroIdiomaTest, AnUnquotedTextNamesItsLineAndTheNextSevenTokens)
{
    Abre(Utf16(Lineas({"\"one\"", "\"a;b\"", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"})));
    try {
        Textos(0);
        FAIL() << "no error";
    } catch (const DString& e) {
        EXPECT_STREQ(e.c_str(), "Error en IDIOMA.DEF: L\xEDnea 2 '\"a' deber\xED"
                                "a tenercomillas. \xBF"
                                "Falta el FINIDIOMA?\r\n\r\nc1\r\nc2\r\nc3\r\nc4\r\nc5\r\nc6\r\nc7");
    }
}

}  // namespace
