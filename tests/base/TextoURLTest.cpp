// The texts of web requests: percent-encoding (checked against Python's parse_qs), hexadecimal
// copies, configured hosts, the session redactor and the words of a service's answer.
#include "base/TextoURL.h"

#include <gtest/gtest.h>

#include <string>

#include "support/RunCommand.h"

namespace {

TEST(TextoURLTest, PercentEncodingKeepsOnlyTheUnreservedCharacters)
{
    const struct {
        const char* texto;
        const char* codificado;
    } casos[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a&b=c d#", "a%26b%3Dc%20d%23"},
        {"\xE9/?%+", "%E9%2F%3F%25%2B"},
        {"\x01\x7F\xFF", "%01%7F%FF"},
    };
    for (const auto& c : casos) {
        // The buffer starts with a text of its own, so the check also shows that Codifica_URL
        // appends and does not replace.
        DString out("?x=");
        Codifica_URL(c.texto, out);
        EXPECT_EQ(std::string(out.c_str()), std::string("?x=") + c.codificado) << c.texto;
    }
    DString nada;
    Codifica_URL(nullptr, nada);
    EXPECT_TRUE(nada.IsEmpty());
}

TEST(TextoURLTest, PythonParseQsGivesTheLoginNameBackByteForByte)
{
    // The name of a login, as the live-tracking client encodes it, read by the web side's parser.
    DString q("login=");
    Codifica_URL("a&b=c d#\xE9", q);
    // This part is added unencoded. The parser cuts a pair at its first equals sign, so the second
    // one stays in the value of channel.
    q << "&channel=X611=";
    Codifica_URL("12 &x", q);
    // Latin-1 pairs each byte with one character, so the parsed value can be turned back into the
    // very same bytes. The lone 0xE9 would not survive the parser's usual UTF-8 decoding.
    const std::string salida = RunCommand(
        "/usr/bin/python3 -c \"import sys, urllib.parse as u; "
        "d = u.parse_qs(sys.argv[1], keep_blank_values=True, encoding='latin-1'); "
        "print(d['login'][0].encode('latin-1').hex(), d['channel'][0].encode('latin-1').hex())\" '" +
        std::string(q.c_str()) + "'");
    // "a&b=c d#" and 0xE9; "X611=" and "12 &x".
    EXPECT_EQ(salida, "6126623d63206423e9 583631313d3132202678\n");
}

TEST(TextoURLTest, HexadecimalCopyIsTwoCapitalDigitsPerByte)
{
    DString out;
    // The final byte 0xFF must give just "FF": where char is signed it is negative, and widening
    // it unmasked would give more digits.
    Texto_Hexadecimal("http://a/?sid=1\xFF", out);
    EXPECT_STREQ(out.c_str(), "687474703A2F2F612F3F7369643D31FF");
}

TEST(TextoURLTest, ConfiguredHostsGiveTheirBaseAddressAndName)
{
    const struct {
        const char* host;
        bool ok;
        const char* base;
        // The bare name loses scheme, port and the brackets that separate an IPv6 address from its
        // port.
        const char* nombre;
    } casos[] = {
        {"tracking.example", true, "http://tracking.example", "tracking.example"},
        {"tracking.example:8080/", true, "http://tracking.example:8080", "tracking.example"},
        {"https://tracking.example", true, "https://tracking.example", "tracking.example"},
        {"http://127.0.0.1:9/", true, "http://127.0.0.1:9", "127.0.0.1"},
        {"[::1]:81", true, "http://[::1]:81", "::1"},
        {"", false, "", ""},
        {"https://", false, "", ""},
        {"///", false, "", ""},
    };
    for (const auto& c : casos) {
        DString base, nombre, error;
        EXPECT_EQ(Url_Host(c.host, base, error), c.ok) << c.host;
        EXPECT_STREQ(base.c_str(), c.base) << c.host;
        EXPECT_EQ(Nombre_Host(c.host, nombre, error), c.ok) << c.host;
        EXPECT_STREQ(nombre.c_str(), c.nombre) << c.host;
        if (!c.ok) {
            EXPECT_STREQ(error.c_str(), "No host configured");
        }
    }
    DString base, error;
    EXPECT_FALSE(Url_Host(nullptr, base, error));
}

TEST(TextoURLTest, SessionIdsKeepOnlyTheirLastFourCharacters)
{
    const struct {
        const char* texto;
        // The value ends at an ampersand, a blank or a line end. Ids of up to four characters stay
        // readable after the stars, as "ab" does, and an empty one gets no stars.
        const char* oculto;
    } casos[] = {
        {"http://h/gete.php?sid=abcdef123456&fecha=1", "http://h/gete.php?sid=***3456&fecha=1"},
        {"STATUS=OK&SESSION_ID=secret99\r\nF1", "STATUS=OK&SESSION_ID=***et99\r\nF1"},
        {"sid=ab", "sid=***ab"},
        {"sid=&x=1", "sid=&x=1"},
        {"?sid=1234567 sid=abcdefgh", "?sid=***4567 sid=***efgh"},
        // Other keys that end in the same letters are left alone.
        {"xsid=abcdef&MY_SESSION_ID=abcdef", "xsid=abcdef&MY_SESSION_ID=abcdef"},
        {"no session here", "no session here"},
    };
    for (const auto& c : casos) EXPECT_STREQ(Oculta_Sesion(c.texto).c_str(), c.oculto) << c.texto;
    EXPECT_STREQ(Oculta_Sesion(nullptr).c_str(), "");
}

TEST(TextoURLTest, AnswersCutIntoWordsAndKeyValuePairs)
{
    Vector<DString> palabras;
    // Every character of the second argument separates words, and a run of them leaves no empty
    // word between.
    Corta_Palabras("STATUS=OK&&F12\r\n\r\nG30&", "&\r\n", palabras);
    ASSERT_EQ(palabras.Num(), 3);
    EXPECT_STREQ(palabras[0].c_str(), "STATUS=OK");
    EXPECT_STREQ(palabras[2].c_str(), "G30");
    // The same vector is passed again, so its three old words must be gone.
    Corta_Palabras("", "&", palabras);
    EXPECT_EQ(palabras.Num(), 0);

    DString clave, valor;
    // The cut is at the first equals sign, so the value may contain another. Blanks are trimmed
    // only at the ends of the whole text, which leaves one after the key and one before the value.
    EXPECT_TRUE(Clave_Valor("  SESSION_ID = a=b \r\n", clave, valor));
    EXPECT_STREQ(clave.c_str(), "SESSION_ID ");
    EXPECT_STREQ(valor.c_str(), " a=b");
    EXPECT_TRUE(Clave_Valor("ERROR=", clave, valor));
    EXPECT_STREQ(clave.c_str(), "ERROR");
    EXPECT_STREQ(valor.c_str(), "");
    // Without an equals sign the call fails and also clears the key left by the call before.
    EXPECT_FALSE(Clave_Valor("F123", clave, valor));
    EXPECT_TRUE(clave.IsEmpty());
}

TEST(TextoURLTest, RemoteTextsLoseControlCharactersAndAreCut)
{
    // The literals are split because b and d are hexadecimal digits and would be taken into the
    // escapes.
    EXPECT_STREQ(Texto_Remoto("a\x01" "b\r\nc\x7F" "d", 10).c_str(), "abcd");
    EXPECT_STREQ(Texto_Remoto(std::string(300, 'x').c_str(), 255).c_str(), std::string(255, 'x').c_str());
    EXPECT_STREQ(Texto_Remoto(nullptr, 5).c_str(), "");
}

TEST(TextoURLTest, WholeUnsigned32BitDecimals)
{
    const struct {
        const char* texto;
        bool ok;
        // The variable starts at 7 and must keep it on failure. 1099511627776 is 2^40, whose low
        // 32 bits are all zero, so a sum that wrapped around would pass for a valid 0.
        uint32_t v;
    } casos[] = {
        {"0", true, 0}, {"4294967295", true, 4294967295u}, {"4294967296", false, 7}, {"1099511627776", false, 7},
        {"", false, 7}, {"-1", false, 7}, {"+1", false, 7}, {"12a", false, 7}, {" 1", false, 7},
    };
    for (const auto& c : casos) {
        uint32_t v = 7;
        EXPECT_EQ(Lee_Natural32(c.texto, v), c.ok) << c.texto;
        EXPECT_EQ(v, c.v) << c.texto;
    }
    uint32_t v = 7;
    EXPECT_FALSE(Lee_Natural32(nullptr, v));
}

}  // namespace
