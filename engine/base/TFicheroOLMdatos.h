// The token file over a memory buffer (TFicheroOLMdatos): every reader and writer of the token
// file works on data held in memory, or builds a file image there and hands the buffer on.
#pragma once

#include <cstdint>

#include "base/TFicheroOLM.h"

// A token file whose bytes live in a buffer. The stream, handle, window and cache of the base
// stay idle and the write observer is not called. Owned buffers are allocated with new char[]
// and freed with delete[].
class TFicheroOLMdatos : public TFicheroOLM {
public:
    // An owned, growable buffer of 1,000 bytes holding nothing; every growth adds reserve bytes.
    TFicheroOLMdatos(int flags, int32_t reserve);
    // Reads length bytes at data, which stay the caller's; writing to it throws.
    TFicheroOLMdatos(int flags, const void* data, int32_t length);
    // Frees an owned buffer.
    ~TFicheroOLMdatos() override;

    // The byte at the position (0-255), advancing; at the end 0, and the position passes the
    // end once so that eof turns true.
    int fgetc_dir() override;
    // Takes a position from 0 up to the length; any other is ignored.
    void Posicionate(int32_t pos) override;
    // The position.
    int32_t PosActual() override;
    // The length.
    uint32_t FileSize() override;
    // True once a read has passed the end.
    bool eof() override;
    // Writes n bytes at the position, growing an owned buffer; throws when a buffer that is not
    // owned would have to grow. The monitor and piece size are ignored.
    bool PonTokenBin(const void* data, int32_t n, TMonitorProc* monitor = nullptr,
                     int32_t piece = -1) override;
    // Reads n bytes; false, and n zero bytes, when they are not all there.
    bool LeeTokenBin(void* data, int32_t n, TMonitorProc* monitor = nullptr, int32_t piece = -1) override;

    // Puts length bytes at data under the file, position 0, capacity 0; with owns set the file
    // frees them and may grow them. An owned buffer held before is freed.
    void Set_Datos_Lectura(const void* data, int32_t length, bool owns);
    // Hands the buffer and its length to the caller, who then owns it; the file is left empty.
    char* Cierra_Retornando_Ptr(int32_t& length);
    // The buffer at the position.
    const char* cPtr() const { return buffer + posicion; }
    // The length of the data.
    int32_t Len() const { return longitud; }
    // The bytes after the position; 0 once a read has passed the end.
    int32_t LenQueda() const { return posicion < longitud ? longitud - posicion : 0; }
    // Back to position 0.
    void Rebobina() { posicion = 0; }
    // Moves the position by n, kept within 0 and the length.
    void Skip(int32_t n);
    using TFicheroOLM::Skip;

private:
    // Makes room for k bytes: throws "Error, en TFicheroOLMdatos::ActuLenMax" for a buffer that
    // is not owned, and a DString with the sizes when the growth fails.
    void ActuLenMax(int64_t k);
    // Frees an owned buffer and forgets it.
    void Libera();

protected:
    int32_t capacidad;  // bytes allocated; 0 for a buffer that is only read
    int32_t longitud;   // bytes of valid data
    int32_t posicion;   // next byte to read or write
    char* buffer;
    bool propio;        // freed by the destructor, may be grown
    int32_t reserva;    // extra bytes added at every growth
};
