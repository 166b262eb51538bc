/*
 * Table-driven checks of the HTTP header readers and the chunked-body decoder, run on literal
 * strings with no network. The header functions take a whole header block or status line, while
 * the decoder is an object that keeps its place in the body between calls, so every run starts
 * with a new one. A failing row is named by its input or its label.
 */
#include "base/CabecerasHTTP.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CabecerasHTTP, StatusLines)
{
    // The code must have exactly three digits, so 20 and 2000 both give -1, and the protocol name
    // is matched with its case. The reason text may be missing, and so may the minor version, as
    // in HTTP/2.
    const std::pair<const char*, int> casos[] = {
        {"HTTP/1.1 200 OK\r\n", 200},  {"HTTP/1.0 404 Not Found\r\n", 404}, {"HTTP/1.1 302\r\n", 302},
        {"HTTP/2 204 \r\n", 204},      {"http/1.1 200 OK\r\n", -1},         {"HTTP/1.1 20 OK\r\n", -1},
        {"HTTP/1.1 2000 OK\r\n", -1},  {"HTTP/1.1 abc\r\n", -1},            {"ICY 200 OK\r\n", -1},
        {"", -1},
    };
    for (const auto& [linea, estado] : casos) EXPECT_EQ(Estado_HTTP(linea), estado) << linea;
}

// Content-Length: a decimal within 2^62, told without regard to case; a line that merely holds
// the name elsewhere is another header.
TEST(CabecerasHTTP, ContentLength)
{
    struct Caso {
        const char* cabeceras;
        TLongitudHTTP tipo;
        // Compared for Valida rows alone; the 0 in the other rows is a filler.
        uint64_t longitud;
    };
    // 18446744073709551616 is 2^64, one more than uint64_t holds: a sum left to wrap would give 0
    // and pass for a valid length. A header with an empty value is Erronea, not Ninguna.
    const Caso casos[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 1234\r\n\r\n", TLongitudHTTP::Valida, 1234},
        {"HTTP/1.1 200 OK\r\ncontent-length:0\r\n\r\n", TLongitudHTTP::Valida, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length:  77  \r\n\r\n", TLongitudHTTP::Valida, 77},
        {"HTTP/1.1 200 OK\r\n\r\n", TLongitudHTTP::Ninguna, 0},
        {"HTTP/1.1 200 OK\r\nX-Note: Content-Length: 5\r\n\r\n", TLongitudHTTP::Ninguna, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", TLongitudHTTP::Erronea, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551616\r\n\r\n", TLongitudHTTP::Erronea, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\n", TLongitudHTTP::Erronea, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 12 34\r\n\r\n", TLongitudHTTP::Erronea, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length:\r\n\r\n", TLongitudHTTP::Erronea, 0},
    };
    for (const Caso& c : casos) {
        // No row expects 99, so a length reported as valid but never stored fails, even where the
        // expected value is 0.
        uint64_t n = 99;
        EXPECT_EQ(Longitud_HTTP(c.cabeceras, n), c.tipo) << c.cabeceras;
        if (c.tipo == TLongitudHTTP::Valida) {
            EXPECT_EQ(n, c.longitud) << c.cabeceras;
        }
    }
    EXPECT_TRUE(Es_Chunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n"));
    EXPECT_FALSE(Es_Chunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n"));
}

// The suggested name keeps its last plain component; the content type loses its blanks.
TEST(CabecerasHTTP, SuggestedNameAndContentType)
{
    // Both kinds of slash separate components. An unclosed quote runs to the end of its line,
    // while an unquoted name, a control character, ".." or a trailing slash gives an empty name.
    const std::pair<const char*, const char*> casos[] = {
        {"Content-Disposition: attachment; filename=\"mapa.png\"", "mapa.png"},
        {"Content-Disposition: attachment; filename=\"mapa sin cierre", "mapa sin cierre"},
        {"Content-Disposition: attachment; filename=\"../../x\"", "x"},
        {"Content-Disposition: attachment; filename=\"C:\\\\Windows\\\\win.ini\"", "win.ini"},
        {"Content-Disposition: attachment; filename=\"/etc/\"", ""},
        {"Content-Disposition: attachment; filename=\"..\"", ""},
        {"Content-Disposition: attachment; filename=\"a\tb\"", ""},
        {"Content-Disposition: attachment; filename=plain.png", ""},
        {"Content-Type: text/plain", ""},
    };
    for (const auto& [cabecera, nombre] : casos) {
        const std::string todo = std::string("HTTP/1.1 200 OK\r\n") + cabecera + "\r\n\r\n";
        EXPECT_STREQ(Nombre_Sugerido(todo.c_str()).c_str(), nombre) << cabecera;
    }
    DString tipo;
    EXPECT_TRUE(Valor_Cabecera("HTTP/1.1 200 OK\r\nContent-Type:   image/png  \r\n\r\n", "Content-Type:", tipo));
    EXPECT_STREQ(tipo.c_str(), "image/png");
    EXPECT_FALSE(Valor_Cabecera("HTTP/1.1 200 OK\r\n\r\n", "Content-Type:", tipo));
}

// Chunked bodies, whole and fed byte by byte; what breaks the form is refused.
TEST(CabecerasHTTP, ChunkDecoding)
{
    struct Caso {
        const char* nombre;
        std::string entrada;
        bool valido;
        // Separate from valido: a body cut short breaks no rule, so only Terminado tells it from a
        // whole one.
        bool terminado;
        // Also checked after a refusal: with size 3 and "abcd", "abc" is already delivered when
        // the "d" is met where the line end belongs.
        std::string cuerpo;
    };
    // 1F is 31, the number of q's. The 16-digit size is 2^60, which uint64_t could hold, so the
    // limit on sizes lies below the type's own.
    const Caso casos[] = {
        {"two chunks", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", true, true, "hello world"},
        {"hex sizes and an extension", "A;name=v\r\n0123456789\r\n0\r\n\r\n", true, true, "0123456789"},
        {"upper-case hex", "1F\r\n" + std::string(31, 'q') + "\r\n0\r\n\r\n", true, true, std::string(31, 'q')},
        {"trailers", "3\r\nabc\r\n0\r\nX-Sum: 1\r\n\r\n", true, true, "abc"},
        {"bare line feeds", "3\nabc\n0\n\n", true, true, "abc"},
        {"cut short", "5\r\nhel", true, false, "hel"},
        {"a size of zz", "zz\r\nhello\r\n0\r\n\r\n", false, false, ""},
        {"no size", "\r\nhello\r\n", false, false, ""},
        {"a chunk longer than its size", "3\r\nabcd\r\n0\r\n\r\n", false, false, "abc"},
        {"a size of 16 hex digits", "1000000000000000\r\nx", false, false, ""},
        {"an endless extension", "1;" + std::string(5000, 'e') + "\r\n", false, false, ""},
        {"endless trailers", "0\r\n" + std::string(20000, 't'), false, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TDecodificadorChunked entero;
        std::string cuerpo;
        EXPECT_EQ(entero.Decodifica(c.entrada.data(), c.entrada.size(), cuerpo), c.valido);
        EXPECT_EQ(entero.Terminado(), c.terminado);
        EXPECT_EQ(cuerpo, c.cuerpo);
        // Single bytes split the input at every point, such as between the two digits of "1F" or
        // between "\r" and "\n".
        TDecodificadorChunked pieza;
        std::string otro;
        bool ok = true;
        // The call stands before "&& ok" so that feeding goes on after a refusal; the bytes that
        // follow, such as "hello" after the size zz, must add nothing to the body.
        for (const char b : c.entrada) ok = pieza.Decodifica(&b, 1, otro) && ok;
        EXPECT_EQ(ok, c.valido);
        EXPECT_EQ(otro, c.cuerpo);
    }
}

}  // namespace
