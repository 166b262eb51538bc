/*
 * Walks the blocks of a GIF stream up to its first image descriptor, then expands that image's LZW
 * codes line by line into a newly created bitmap. Lee_GIF_Fichero resets the state, opens the
 * stream and calls Decodifica_GIF, which gathers the colour table and transparency before
 * Decodifica_Imagen makes the target. Bytes climb through three layers, the file buffer, the data
 * sub-blocks and the bit reader, and all of them keep their position in TDecodificadorGIF. One
 * object therefore serves one file at a time, and once parsing has begun the stream must be read
 * through Lee_Byte_GIF alone.
 */
#include "graphics/DecodificadorGIF.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/CodePage.h"
#include "graphics/DibIG.h"
#include "graphics/LimitesImagen.h"
#include "platform/files/Stream.h"

namespace {

constexpr int kCabeceraGIF = 13;     // signature, version, logical screen descriptor
constexpr int kDescriptorImagen = 9;
constexpr int kExtension = 0x21;     // "!"
constexpr int kImagen = 0x2C;        // ","
constexpr int kControlGrafico = 0xF9;
constexpr int kMaxColores = 256;
constexpr int kBlanco = 0xFFFFFF;
constexpr int kBitsMinCodigo = 3;    // bits of the shortest code (code size 2)
constexpr int kPasadas = 4;
constexpr int kInicioPasada[kPasadas] = {0, 4, 2, 1};
constexpr int kPasoPasada[kPasadas] = {8, 8, 4, 2};

// Reads n bytes through the buffer; false when the file ends first.
bool Lee_Bytes(TDecodificadorGIF& d, FILE* f, uint8_t* out, int n)
{
    for (int i = 0; i < n; ++i) {
        const int c = Lee_Byte_GIF(d, f);
        if (c < 0) return false;
        out[i] = uint8_t(c);
    }
    return true;
}

// Skips the data sub-blocks of an extension, up to the terminator or the end of the file.
void Salta_SubBloques(TDecodificadorGIF& d, FILE* f)
{
    for (;;) {
        const int n = Lee_Byte_GIF(d, f);
        // A length of 0 is the terminator and -1 the end of the file; both stop the skipping, and
        // the caller meets the end of the file at its own next read.
        if (n <= 0) return;
        for (int i = 0; i < n; ++i)
            if (Lee_Byte_GIF(d, f) < 0) return;
    }
}

// Bytes of the file not yet read.
int64_t Bytes_Por_Leer(const TDecodificadorGIF& d) { return d.restantes + (d.bytes_buffer - d.pos_buffer); }

// Decodes the image whose descriptor was read; false when it cannot be made or is incomplete.
bool Decodifica_Imagen(TDecodificadorGIF& d, FILE* f, const uint8_t* tabla, int tam_tabla, bool con_tabla,
                       int ancho, int alto, uint8_t empaquetado)
{
    if (ancho < 1 || alto < 1 || ancho > kLadoMaxImagen || alto > kLadoMaxImagen) return false;
    // Each code of at least three bits gives at most a table's length of pixels.
    const int64_t max_pixels = Bytes_Por_Leer(d) * 8 / kBitsMinCodigo * kTablaLZW;
    // Refuses a size the rest of the file cannot fill, before memory is taken for it: 30 bytes
    // left allow 30 * 8 / 3 * 4096 = 327680 pixels.
    if (int64_t(ancho) * alto > max_pixels) return false;
    // Table lengths are powers of two: 2 gives 1 bit, 4 to 16 give 4 bits, 32 to 256 give 8.
    // Without a table the length announced in the file header still decides.
    const int depth = tam_tabla < 3 ? 1 : tam_tabla < 17 ? 4 : 8;
    int entradas[kMaxColores];
    int cuenta = 0;
    if (con_tabla) {
        for (int i = 0; i < tam_tabla; ++i) entradas[i] = tabla[3 * i] << 16 | tabla[3 * i + 1] << 8 | tabla[3 * i + 2];
        cuenta = tam_tabla;
        // An announced transparent index stretches the table to 256 entries padded with white; a
        // table that is already full and has no white gives up its last colour for it.
        if (d.indice_transparente >= 0) {
            for (int i = tam_tabla; i < kMaxColores; ++i) entradas[i] = kBlanco;
            if (tam_tabla == kMaxColores) {
                bool hay_blanco = false;
                for (int i = 0; i < kMaxColores; ++i) hay_blanco = hay_blanco || entradas[i] == kBlanco;
                if (!hay_blanco) entradas[kMaxColores - 1] = kBlanco;
            }
            cuenta = kMaxColores;
        }
    }
    TDibIG& img = *d.imagen;
    // Needed before Crea, which keeps an image of equal size and depth together with its old
    // colour table.
    img.Deletea();
    if (!img.Crea(ancho, alto, depth, cuenta, cuenta > 0 ? entradas : nullptr)) return false;
    std::memset(img.GetBits(), 0, img.BitsSize());
    d.bytes_fila = TDibIG::ScanBytes(ancho, depth);
    TEscritorFilasGIF escritor;
    escritor.decodificador = &d;
    escritor.fila = alto - 1;
    // The target is bottom-up, so the first decoded line belongs in the last stored row.
    escritor.puntero = static_cast<uint8_t*>(img.GetBits()) + int64_t(d.bytes_fila) * escritor.fila;
    d.entrelazado = (empaquetado & 0x40) != 0;
    d.linea_actual = 0;
    d.paso_linea = kPasoPasada[0];
    d.pasada = 0;
    d.alto_imagen = alto;
    d.filas_escritas = 0;
    const int r = Decodifica_LZW(d, f, escritor, ancho);
    // Other negative results go on to the row count. Surplus data after the last row, for one,
    // ends with kGifFueraImagen although every row is stored, and that image is accepted.
    if (r == kGifTamCodigoMalo || r == kGifSinMemoria) return false;
    // A damaged stream keeps what it stored; one that ends before the last row is refused.
    return d.filas_escritas >= alto;
}

}  // namespace

int Lee_Byte_GIF(TDecodificadorGIF& d, FILE* f)
{
    if (d.pos_buffer >= d.bytes_buffer) {
        if (d.fin_fichero) return -1;
        const size_t n = plat::StreamRead(f, d.buffer, kBufferGIF);
        // Held at 0 because the size may never have been obtained, and the stream may bring more
        // than it announced.
        d.restantes = d.restantes > int64_t(n) ? d.restantes - int64_t(n) : 0;
        d.bytes_buffer = int(n);
        d.pos_buffer = 0;
        if (n == 0) {
            // Remembered so that later calls answer -1 without touching the stream again.
            d.fin_fichero = true;
            return -1;
        }
    }
    return d.buffer[d.pos_buffer++];
}

// For tam 8 the clear code is 256, the end code 257 and the first free slot 258; codes start at 9
// bits and tope, the slot count at which they must widen, is 512. The sub-block and bit positions
// are reset too, so this must run before the first code is read.
void Inicia_LZW(TDecodificadorGIF& d, int tam)
{
    d.codigo_clear = 1 << tam;
    d.codigo_fin = d.codigo_clear + 1;
    d.primer_libre = d.siguiente_libre = d.codigo_clear + 2;
    d.tam_codigo = tam + 1;
    d.tope = 1 << (tam + 1);
    d.bytes_bloque = 0;
    d.bits_byte = 0;
    d.pos_bloque = 0;
    std::memset(d.sufijo, 0, sizeof d.sufijo);
    std::memset(d.pila, 0, sizeof d.pila);
    std::memset(d.prefijo, 0, sizeof d.prefijo);
}

namespace {

// The next byte of the data sub-blocks, or -1 at their terminator or the end of the file.
int Byte_Datos(TDecodificadorGIF& d, FILE* f)
{
    if (d.bytes_bloque == 0) {
        const int n = Lee_Byte_GIF(d, f);
        // The terminator is consumed here, so a further call would take the byte after it for a
        // new length. Callers have to stop at the first -1.
        if (n <= 0) return -1;
        for (int i = 0; i < n; ++i) {
            const int c = Lee_Byte_GIF(d, f);
            // A sub-block cut short by the end of the file is dropped whole, including the bytes
            // already copied.
            if (c < 0) return -1;
            d.bloque[i] = uint8_t(c);
        }
        d.bytes_bloque = n;
        d.pos_bloque = 0;
    }
    --d.bytes_bloque;
    return d.bloque[d.pos_bloque++];
}

}  // namespace

// Codes are packed from the lowest bit up and may straddle bytes. With 9-bit codes the bytes 00 03
// give 0x300, whose low 9 bits are 256; the 7 bits left in the second byte begin the next code.
int Lee_Codigo_LZW(TDecodificadorGIF& d, FILE* f)
{
    if (d.bits_byte == 0) {
        const int b = Byte_Datos(d, f);
        if (b < 0) return -1;
        d.byte_actual = b;
        d.bits_byte = 8;
    }
    uint32_t valor = uint32_t(d.byte_actual) >> (8 - d.bits_byte);
    int tengo = d.bits_byte;
    while (tengo < d.tam_codigo) {
        const int b = Byte_Datos(d, f);
        if (b < 0) return -1;
        d.byte_actual = b;
        valor |= uint32_t(b) << tengo;
        tengo += 8;
    }
    // The loop stops as soon as there are enough bits, so the surplus is below 8 and lies wholly
    // in byte_actual.
    d.bits_byte = tengo - d.tam_codigo;
    return int(valor & ((1u << d.tam_codigo) - 1));
}

int Escribe_Linea_GIF(TDecodificadorGIF& d, TEscritorFilasGIF& e, uint8_t* linea, int cuenta)
{
    TDibIG& img = *d.imagen;
    const int ancho = img.Width();
    const int depth = img.Bits_Per_Pixel();
    if (depth == 1) {
        // Byte i / 8 <= i is written only after index i was read.
        for (int i = 0; i < ancho; ++i) {
            const bool uno = (linea[i] & 1) != 0;
            if (i % 8 == 0) linea[i / 8] = 0;
            // The leftmost pixel takes the highest bit: indices 1 0 1 1 0 0 0 0 pack to 0xB0.
            if (uno) linea[i / 8] |= uint8_t(0x80 >> (i % 8));
        }
    } else if (depth == 4) {
        for (int i = 0; i < ancho; ++i) {
            const uint8_t v = linea[i] & 0x0F;
            // The even pixel takes the high half, so indices 5 and 10 become 0x5A. v is read first
            // because the target byte may be the one just read.
            linea[i / 2] = i % 2 == 0 ? uint8_t(v << 4) : uint8_t(linea[i / 2] | v);
        }
    }
    // Bounded by both the line and the stored row: a width of 10 copies 10 of the row's 12 bytes
    // at 8 bits, and all 4 at 1 bit.
    const int n = cuenta < d.bytes_fila ? cuenta : d.bytes_fila;
    uint8_t* base = static_cast<uint8_t*>(img.GetBits());
    const bool completa = cuenta >= ancho;
    if (!d.entrelazado) {
        if (e.fila < 0 || e.fila >= d.alto_imagen) return kGifFueraImagen;
        std::memcpy(e.puntero, linea, size_t(n));
        if (completa) ++d.filas_escritas;
        --e.fila;
        // Past row 0 the pointer becomes null; the row test above returns before it could be used.
        e.puntero = e.fila >= 0 ? base + int64_t(d.bytes_fila) * e.fila : nullptr;
        return 0;
    }
    if (d.pasada >= kPasadas) return kGifFueraImagen;  // every pass is done
    const int fila = d.alto_imagen - d.linea_actual - 1;
    if (fila >= 0 && fila < d.alto_imagen) {
        std::memcpy(base + int64_t(d.bytes_fila) * fila, linea, size_t(n));
        if (completa) ++d.filas_escritas;
    }
    d.linea_actual += d.paso_linea;
    // The next pass starts once the line reaches or passes the height; passes with no row are
    // skipped.
    while (d.pasada < kPasadas && d.linea_actual >= d.alto_imagen) {
        if (++d.pasada >= kPasadas) break;
        d.paso_linea = kPasoPasada[d.pasada];
        d.linea_actual = kInicioPasada[d.pasada];
    }
    return 0;
}

int Decodifica_LZW(TDecodificadorGIF& d, FILE* f, TEscritorFilasGIF& e, int ancho_linea)
{
    const int tam = Lee_Byte_GIF(d, f);
    if (tam < kMinTamCodigoGIF || tam > kMaxTamCodigoGIF) return kGifTamCodigoMalo;
    Inicia_LZW(d, tam);
    std::unique_ptr<uint8_t[]> linea(new (std::nothrow) uint8_t[size_t(ancho_linea) + 1]());
    if (!linea) return kGifSinMemoria;
    int viejo = 0, primero = 0, en_linea = 0, resultado = 0;
    // Puts one pixel into the line; a full line is stored.
    auto pon = [&](uint8_t v) {
        linea[size_t(en_linea++)] = v;
        if (en_linea < ancho_linea) return 0;
        en_linea = 0;
        return Escribe_Linea_GIF(d, e, linea.get(), ancho_linea);
    };
    for (;;) {
        int c = Lee_Codigo_LZW(d, f);
        if (c < 0) return kGifFinDatos;
        if (c == d.codigo_fin) break;
        if (c == d.codigo_clear) {
            // Only the sizes go back; old table entries may stay, since slots from siguiente_libre
            // up are rewritten before a valid code can name them.
            d.tam_codigo = tam + 1;
            d.siguiente_libre = d.primer_libre;
            d.tope = 1 << d.tam_codigo;
            while (c == d.codigo_clear) c = Lee_Codigo_LZW(d, f);
            if (c < 0) return kGifFinDatos;
            if (c == d.codigo_fin) break;
            // Right after a clear only plain indices exist, so a higher code is taken as index 0.
            // No entry is added, as there is no earlier string to extend.
            if (c >= d.siguiente_libre) c = 0;
            viejo = primero = c;
            if ((resultado = pon(uint8_t(c))) < 0) return resultado;
            continue;
        }
        int codigo = c;
        int sp = 0;
        // A code may name the entry about to be made: the previous string plus its own first
        // index. With first free slot 6, codes 1 and 6 give pixels 1, then 1 1. Codes beyond that
        // slot are counted and treated alike.
        if (codigo >= d.siguiente_libre) {
            if (codigo > d.siguiente_libre) ++d.codigos_malos;
            codigo = viejo;
            d.pila[sp++] = uint8_t(primero);
        }
        while (codigo >= d.primer_libre) {
            // An out-of-range code is kept in viejo and can become the prefix of a new entry, so
            // chains may form a loop; this limit ends them and keeps the stack in bounds.
            if (sp >= kTablaLZW - 1) return kGifCodigoMalo;  // a loop of bad codes
            d.pila[sp++] = d.sufijo[codigo];
            codigo = d.prefijo[codigo];
        }
        d.pila[sp++] = uint8_t(codigo);
        // Once all 4096 slots are taken nothing is added, and codes keep using the full table
        // until a clear.
        if (d.siguiente_libre < d.tope) {
            d.sufijo[d.siguiente_libre] = uint8_t(codigo);
            primero = codigo;
            d.prefijo[d.siguiente_libre] = uint16_t(viejo);
            ++d.siguiente_libre;
            viejo = c;
        }
        // Codes widen as soon as the last slot of the current width is filled: after entry 511
        // they are read with 10 bits.
        if (d.siguiente_libre >= d.tope && d.tam_codigo < 12) {
            d.tope <<= 1;
            ++d.tam_codigo;
        }
        // Following prefixes yields the string from its end, so the stack is emptied backwards.
        while (sp > 0)
            if ((resultado = pon(d.pila[--sp])) < 0) return resultado;
    }
    // An incomplete last line is stored but does not count as a written row.
    if (en_linea > 0) return Escribe_Linea_GIF(d, e, linea.get(), en_linea);
    return resultado;
}

bool Decodifica_GIF(TDecodificadorGIF& d, FILE* f)
{
    uint8_t cab[kCabeceraGIF];
    // Four bytes are compared, so both the 87a and the 89a signature pass.
    if (!Lee_Bytes(d, f, cab, kCabeceraGIF) || std::memcmp(cab, "GIF8", 4) != 0) return false;
    uint8_t tabla[3 * kMaxColores];
    int tam_tabla = 1 << ((cab[10] & 7) + 1);
    bool con_tabla = false;
    if (cab[10] & 0x80) {
        if (!Lee_Bytes(d, f, tabla, 3 * tam_tabla)) return false;
        con_tabla = true;
    }
    for (;;) {
        const int c = Lee_Byte_GIF(d, f);
        if (c == kExtension) {
            const int etiqueta = Lee_Byte_GIF(d, f);
            if (etiqueta < 0) return false;
            if (etiqueta == kControlGrafico) {
                uint8_t b[4];
                if (Lee_Byte_GIF(d, f) != 4 || !Lee_Bytes(d, f, b, 4)) return false;
                // A later control block without the flag leaves an earlier index in force.
                if (b[0] & 1) d.indice_transparente = b[3];
                d.retardo = uint16_t(b[1] | b[2] << 8);
            }
            // After a control block this consumes the terminator; for other extensions it skips
            // the whole content.
            Salta_SubBloques(d, f);
        } else if (c == kImagen) {
            uint8_t b[kDescriptorImagen];
            if (!Lee_Bytes(d, f, b, kDescriptorImagen)) return false;
            // A local table overwrites the global one in the same array.
            if (b[8] & 0x80) {
                tam_tabla = 1 << ((b[8] & 7) + 1);
                if (!Lee_Bytes(d, f, tabla, 3 * tam_tabla)) return false;
                con_tabla = true;
            }
            return Decodifica_Imagen(d, f, tabla, tam_tabla, con_tabla, b[4] | b[5] << 8, b[6] | b[7] << 8, b[8]);
        } else {
            return false;  // the end of the file, or a block that is not a GIF's, before any image
        }
    }
}

bool Lee_GIF_Fichero(TDecodificadorGIF& d, const char* path, TDibIG* imagen, DString& error)
{
    // Clears positions, tables and flags left from an earlier file, so the object can be reused.
    d = TDecodificadorGIF();
    d.imagen = imagen;
    d.indice_transparente = -1;
    const DUString nombre = Ancho(path);
    FILE* f = imagen ? plat::OpenStream(nombre.c_str(), "rb") : nullptr;
    if (!f) {
        error = "Error opening gif:";
        error << (path ? path : "");
        return false;
    }
    // Must precede the first read, since each refill subtracts from it. If seeking fails it stays
    // 0 and the size test counts just the buffered bytes.
    if (plat::StreamSeek(f, 0, SEEK_END)) d.restantes = plat::StreamTell(f);
    plat::StreamSeek(f, 0, SEEK_SET);
    bool ok = false;
    try {
        ok = Decodifica_GIF(d, f);
    } catch (...) {
        // An exception thrown while decoding must not leave the stream open; it is turned into a
        // false result here.
        plat::CloseStream(f);
        error = "Error 3 opening gif";
        error << (path ? path : "");
        return false;
    }
    plat::CloseStream(f);
    if (!ok) {
        error = "Error 2 opening gif";
        error << (path ? path : "");
    }
    return ok;
}
