// Sound files: the first byte chooses the reader. Even: the WAVE reader over an exact-size copy;
// a file it takes holds whole frames of its format, and the volume applied keeps its size. Odd:
// the rest is an OGG file decoded by Ogg_a_Wav; whatever it writes is a WAVE file the reader
// takes whole (its sizes are the file's), and a decode it reports whole left a header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"
#include "core/Ogg_a_Wav.h"
#include "platform/sound/Sound.h"
#include "platform/sound/Wave.h"

namespace {

void Comprueba_Wave(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> copia(data, data + size);
    plat::WaveSound s;
    if (!plat::ParseWave(copia.data(), copia.size(), s)) return;
    const size_t marco = size_t(s.channels) * s.bitsPerSample / 8;
    if (marco == 0 || s.data.size() % marco != 0 || s.data.size() > size) std::abort();
    const size_t antes = s.data.size();
    plat::ApplyWaveVolume(s, uint32_t(size) * 2654435761u);
    if (s.data.size() != antes) std::abort();
}

void Comprueba_Ogg(const uint8_t* data, size_t size)
{
    const TStringNomFitx ogg = fuzz::Escribe("in.ogg", data, size);
    const TStringNomFitx wav = fuzz::Nombre("out.wav");
    const bool entero = Ogg_a_Wav(ogg.c_str(), wav.c_str());
    std::ifstream in(fuzz::Carpeta_Host() + "/out.wav", std::ios::binary);
    const std::vector<uint8_t> escrito((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (entero && escrito.size() < size_t(kCabeceraWav)) std::abort();
    if (escrito.size() >= size_t(kCabeceraWav)) {
        plat::WaveSound s;
        if (!plat::ParseWave(escrito.data(), escrito.size(), s)) std::abort();
        if (s.bitsPerSample != 16 || s.data.size() + kCabeceraWav != escrito.size()) std::abort();
    }
    fuzz::Comprueba_Escrito({"data/in.ogg", "data/out.wav", "data/velantis_log.txt"}, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    if (size < 1 || size > 1000000) return 0;
    if (data[0] & 1) Comprueba_Ogg(data + 1, size - 1);
    else Comprueba_Wave(data + 1, size - 1);
    fuzz::Vacia();
    return 0;
}
