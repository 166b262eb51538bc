/*
 * Decodes an Ogg Vorbis file into a WAV file of 16-bit samples. Four small callbacks let
 * vorbisfile read, seek and close the source through the platform streams. The data size is
 * unknown until decoding ends, so a header with size 0 goes out first, the decoded blocks follow,
 * and the finished header then overwrites the first one. A failure after the destino is opened
 * leaves a partial or empty file behind and returns false.
 */
#include "core/Ogg_a_Wav.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>

#include "base/CodePage.h"
#include "platform/crt/BytesLE.h"
#include "platform/files/Stream.h"

namespace {

// Bytes asked of the decoder per read.
constexpr int kTrozo = 1024;
// The header fields the sizes follow: the RIFF size counts the 36 header bytes after it.
constexpr uint32_t kRestoCabecera = 36;
// The largest data size the header's fields hold.
constexpr uint64_t kMaxDatos = UINT32_MAX - kRestoCabecera;

size_t Lee_Ogg(void* ptr, size_t size, size_t nmemb, void* datasource)
{
    // Guards the division below; the result counts whole items, as fread does.
    if (size == 0) return 0;
    return plat::StreamRead(static_cast<FILE*>(datasource), ptr, size * nmemb) / size;
}

// vorbisfile takes -1 as a source that can't seek and then reads it straight through.
int Busca_Ogg(void* datasource, ogg_int64_t offset, int whence)
{
    return plat::StreamSeek(static_cast<FILE*>(datasource), offset, whence) ? 0 : -1;
}

int Cierra_Ogg(void* datasource) { return plat::CloseStream(static_cast<FILE*>(datasource)) ? 0 : EOF; }

long Posicion_Ogg(void* datasource) { return long(plat::StreamTell(static_cast<FILE*>(datasource))); }

using plat::le::Pon16;
using plat::le::Pon32;

// The canonical header of data bytes of 16-bit samples.
void Cabecera(uint8_t (&h)[kCabeceraWav], uint32_t canales, uint32_t frecuencia, uint32_t datos)
{
    const char* const riff = "RIFF";
    for (int i = 0; i < 4; ++i) h[i] = uint8_t(riff[i]);
    Pon32(h + 4, datos + kRestoCabecera);
    const char* const wave = "WAVEfmt ";
    for (int i = 0; i < 8; ++i) h[8 + i] = uint8_t(wave[i]);
    Pon32(h + 16, 16);
    Pon16(h + 20, 1);
    Pon16(h + 22, canales);
    Pon32(h + 24, frecuencia);
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400, with 4 bytes per sample
    // frame in the next field.
    Pon32(h + 28, frecuencia * canales * 2);
    Pon16(h + 32, canales * 16 / 8);
    Pon16(h + 34, 16);
    const char* const data = "data";
    for (int i = 0; i < 4; ++i) h[36 + i] = uint8_t(data[i]);
    Pon32(h + 40, datos);
}

}  // namespace

bool Ogg_a_Wav(const char* src, const char* dst)
{
    FILE* origen = plat::OpenStream(Ancho(src).c_str(), "rb");
    if (!origen) return false;
    FILE* destino = plat::OpenStream(Ancho(dst).c_str(), "wb");
    if (!destino) {
        plat::CloseStream(origen);
        return false;
    }
    OggVorbis_File vf;
    const ov_callbacks llamadas = {Lee_Ogg, Busca_Ogg, Cierra_Ogg, Posicion_Ogg};
    if (ov_open_callbacks(origen, &vf, nullptr, 0, llamadas) < 0) {
        // A failed open leaves the source with the caller, so ov_clear is not used here.
        plat::CloseStream(origen);
        plat::CloseStream(destino);
        return false;
    }
    // From here the stream owns the source and closes it once, in ov_clear.
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        ov_clear(&vf);
        plat::CloseStream(destino);
        return false;
    }
    const uint32_t canales = uint32_t(info->channels);
    const uint32_t frecuencia = uint32_t(info->rate);
    uint8_t cabecera[kCabeceraWav];
    Cabecera(cabecera, canales, frecuencia, 0);
    bool bien = plat::StreamWrite(destino, cabecera, sizeof cabecera) == sizeof cabecera;
    uint64_t datos = 0;
    char trozo[kTrozo];
    int seccion = 0;
    while (bien) {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, as WAV stores them.
        // A read may return fewer bytes than kTrozo; 0 is the end and a negative value is damaged
        // data.
        const long n = ov_read(&vf, trozo, kTrozo, 0, 2, 1, &seccion);
        if (n == 0) break;
        // The sum is 64-bit, so it can't wrap before the comparison with the 32-bit limit.
        if (n < 0 || datos + uint64_t(n) > kMaxDatos) {
            bien = false;
            break;
        }
        bien = plat::StreamWrite(destino, trozo, size_t(n)) == size_t(n);
        if (bien) datos += uint64_t(n);
    }
    // Also runs after a failed loop, with datos counting only the blocks written in full.
    Cabecera(cabecera, canales, frecuencia, uint32_t(datos));
    const bool cabecera_escrita =
        plat::StreamSeek(destino, 0, SEEK_SET) && plat::StreamWrite(destino, cabecera, sizeof cabecera) == sizeof cabecera;
    const bool cerrado = plat::CloseStream(destino);
    ov_clear(&vf);
    return bien && cabecera_escrita && cerrado;
}
