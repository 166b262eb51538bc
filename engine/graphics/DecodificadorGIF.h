// The GIF reader: the first image of a GIF87a/89a file (global or local colour table, the
// transparency index of a graphic control extension, interlaced rows, LZW codes of up to 12
// bits) into a TDibIG of 1, 4 or 8 bits, stored bottom-up.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/DString.h"

class TDibIG;

// Bytes of the file buffer.
constexpr int kBufferGIF = 16384;
// Entries of each LZW table: codes of up to 12 bits.
constexpr int kTablaLZW = 4096;
// Bytes of a data sub-block at most.
constexpr int kSubBloqueGIF = 255;
// The largest LZW code size byte a GIF may hold, and the smallest.
constexpr int kMinTamCodigoGIF = 2;
constexpr int kMaxTamCodigoGIF = 9;
// Results of Decodifica_LZW besides 0 and those of Escribe_Linea_GIF.
constexpr int kGifTamCodigoMalo = -20;     // code size outside 2 to 9
constexpr int kGifSinMemoria = -10;        // no line buffer
constexpr int kGifFinDatos = -30;          // the data ended before the end code
constexpr int kGifCodigoMalo = -40;        // a chain of codes longer than the table
// Result of Escribe_Linea_GIF for a line outside the image.
constexpr int kGifFueraImagen = -1;

// The state of one decoding, made fresh for each file.
struct TDecodificadorGIF {
    TDibIG* imagen = nullptr;        // target
    int bytes_fila = 0;              // bytes per stored row of the target
    int indice_transparente = -1;    // -1: none announced
    uint8_t buffer[kBufferGIF] = {};  // file buffer
    int pos_buffer = 0;              // next byte in it
    int bytes_buffer = 0;            // bytes the last refill brought (0: empty)
    bool fin_fichero = false;        // a refill found the end of the file
    int64_t restantes = 0;           // bytes of the file not yet taken into the buffer
    uint16_t retardo = 0;            // delay of the last graphic control extension (kept)
    // Interlace state.
    bool entrelazado = false;
    int linea_actual = 0;
    int paso_linea = 8;
    int alto_imagen = 0;
    int pasada = 0;
    int filas_escritas = 0;          // whole lines stored inside the image
    // LZW tables and codes.
    uint8_t sufijo[kTablaLZW] = {};
    uint8_t pila[kTablaLZW] = {};
    uint16_t prefijo[kTablaLZW] = {};
    int tam_codigo = 0;              // current code size in bits
    int codigo_clear = 0;
    int codigo_fin = 0;
    int primer_libre = 0;
    int siguiente_libre = 0;
    int tope = 0;
    int codigos_malos = 0;           // codes above the next free slot (not reported)
    // Sub-block reader.
    int bytes_bloque = 0;            // bytes left in the current data sub-block
    int bits_byte = 0;               // bits left in the current byte
    int byte_actual = 0;
    uint8_t bloque[kSubBloqueGIF + 1] = {};
    int pos_bloque = 0;
};

// The row writer: where the next decoded line goes.
struct TEscritorFilasGIF {
    int columna = 0;                 // always 0
    int fila = 0;                    // current stored row
    uint8_t* puntero = nullptr;      // first byte of that row
    TDecodificadorGIF* decodificador = nullptr;
};

// Opens path and decodes its first image into imagen; false with "Error opening gif:", "Error 2
// opening gif" or "Error 3 opening gif" directly followed by the path.
bool Lee_GIF_Fichero(TDecodificadorGIF& d, const char* path, TDibIG* imagen, DString& error);
// Parses the blocks of the open file and decodes its first image; false for a file that is not
// a GIF, is cut short, holds no image, or whose image data end before its last row.
bool Decodifica_GIF(TDecodificadorGIF& d, FILE* file);
// Decodes one image's LZW data in lines of ancho_linea pixels: 0, or a negative kGif* result.
int Decodifica_LZW(TDecodificadorGIF& d, FILE* file, TEscritorFilasGIF& escritor, int ancho_linea);
// Stores one decoded line of cuenta indices (packed in place for 1 and 4 bits); 0, or
// kGifFueraImagen when the line falls outside the image.
int Escribe_Linea_GIF(TDecodificadorGIF& d, TEscritorFilasGIF& escritor, uint8_t* linea, int cuenta);
// The next code, or -1 when the data sub-blocks or the file have ended.
int Lee_Codigo_LZW(TDecodificadorGIF& d, FILE* file);
// Resets the code tables for a code size.
void Inicia_LZW(TDecodificadorGIF& d, int tam_codigo);
// The next byte of the file (0 to 255), or -1 past its end.
int Lee_Byte_GIF(TDecodificadorGIF& d, FILE* file);
