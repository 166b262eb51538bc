// The HTTP client's readers of an answer: the input's first byte is the piece size for the chunk
// decoder, the rest an answer's header block and body (split at the first empty line). The status
// line, the header values, the announced length and the suggested name are read from the block:
// a name holds no separator, control character, "." or ".." alone. The body goes through the
// chunk decoder whole and in pieces, which agree on validity, end and bytes, never giving more
// bytes than came in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "base/CabecerasHTTP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1 || size > 1000000) return 0;
    const size_t pieza = size_t(data[0] % 64) + 1;
    const std::string todo(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t fin = todo.find("\r\n\r\n");
    const std::string cabeceras = fin == std::string::npos ? todo : todo.substr(0, fin + 4);
    const std::string cuerpo = fin == std::string::npos ? std::string() : todo.substr(fin + 4);

    const int estado = Estado_HTTP(cabeceras.c_str());
    if (estado < -1 || estado > 999) __builtin_trap();
    uint64_t longitud = 0;
    if (Longitud_HTTP(cabeceras.c_str(), longitud) != TLongitudHTTP::Valida && longitud > (uint64_t(1) << 62))
        __builtin_trap();
    Es_Chunked(cabeceras.c_str());
    DString tipo;
    if (Valor_Cabecera(cabeceras.c_str(), "Content-Type:", tipo) && (std::strchr(tipo.c_str(), '\r') || std::strchr(tipo.c_str(), '\n')))
        __builtin_trap();
    const DString nombre = Nombre_Sugerido(cabeceras.c_str());
    const std::string n(nombre.c_str());
    if (n == "." || n == ".." || n.find_first_of("/\\") != std::string::npos) __builtin_trap();
    for (const char c : n)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();

    TDecodificadorChunked entero, piezas;
    std::string a, b;
    const bool ok_a = entero.Decodifica(cuerpo.data(), cuerpo.size(), a);
    bool ok_b = true;
    for (size_t at = 0; at < cuerpo.size() && ok_b; at += pieza)
        ok_b = piezas.Decodifica(cuerpo.data() + at, std::min(pieza, cuerpo.size() - at), b);
    if (ok_a != ok_b || a != b || entero.Terminado() != piezas.Terminado() || a.size() > cuerpo.size())
        __builtin_trap();
    return 0;
}
