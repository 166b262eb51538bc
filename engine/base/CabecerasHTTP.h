// The pieces of an HTTP answer that the HTTP client reads itself: the status line, header values,
// the file name a server suggests and the decoding of a chunked body. Each reads text from the
// network, so each bounds what it keeps and refuses what it cannot read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/DString.h"

// The status code of the answer whose header block is cabeceras ("HTTP/1.1 200 OK" first); -1
// when the first line is no status line.
int Estado_HTTP(const char* cabeceras);

// The value of the first header line of cabeceras that begins with nombre (told without regard to
// case, the colon included: "Content-Type:"), blanks removed at both ends; false when no line has
// it.
bool Valor_Cabecera(const char* cabeceras, const char* nombre, DString& valor);

// How a header block announces its body's length.
enum class TLongitudHTTP {
    Ninguna,  // no Content-Length: the body ends when the peer closes
    Valida,   // a decimal length
    Erronea,  // a Content-Length that is no decimal number within 2^62
};
// The Content-Length of cabeceras into longitud.
TLongitudHTTP Longitud_HTTP(const char* cabeceras, uint64_t& longitud);

// True when cabeceras says the body comes in chunks (Transfer-Encoding: chunked).
bool Es_Chunked(const char* cabeceras);

// The file name the headers suggest: the text after the first filename=" up to the next double
// quote (the rest of its line when none), cut to its last component; empty when there is none or
// that component is no plain name (empty, ".", "..", or holding a control character).
DString Nombre_Sugerido(const char* cabeceras);

// The decoder of a chunked body, fed the bytes as they arrive.
class TDecodificadorChunked {
public:
    // A size line or a trailer line may hold at most this many bytes.
    static constexpr size_t kMaxLinea = 4096;
    // The trailers may hold at most this many bytes.
    static constexpr size_t kMaxTrailers = 16 * 1024;

    // Decodes n bytes of datos, appending the body's bytes to salida; false from the first byte
    // that breaks the chunked form on. Bytes after the end are ignored.
    bool Decodifica(const char* datos, size_t n, std::string& salida);
    // True once the last chunk and the trailers have arrived.
    bool Terminado() const { return estado == kHecho; }

private:
    // The size line has ended: its chunk's bytes come next, or the trailers after the last.
    void Fin_Tamanyo();
    // A chunk has ended: the next size line comes.
    void Siguiente_Chunk();

    enum Estado { kTamanyo, kExtension, kFinTamanyo, kDatos, kFinDatosCR, kFinDatosLF, kTrailer, kHecho, kError };
    Estado estado = kTamanyo;
    uint64_t restantes = 0;  // bytes of the current chunk still to come
    int cifras = 0;          // hex digits of the current size
    size_t linea = 0;        // bytes of the current size or trailer line
    size_t trailers = 0;     // bytes of all the trailers
};
