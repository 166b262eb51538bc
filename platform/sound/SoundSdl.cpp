// PlaySound over SDL2's audio: each sound opens the default playback device in the file's own
// format, queues every sample and waits until the queue has drained.
#include "platform/sound/Sound.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/codepage/Utf8.h"
#include "platform/files/Stream.h"
#include "platform/log/PlatformLog.h"

namespace plat {

namespace {

// Frames per device buffer.
constexpr uint16_t kMarcosBuffer = 1024;
// The longest wait between two looks at the device's queue, in milliseconds.
constexpr int kEsperaMaxima = 20;

void Registra(const char* que, const char16_t* path)
{
    std::string linea("PlaySound: ");
    linea += que;
    if (path) linea += Utf16ToUtf8(path);
    LogLine(linea.c_str());
}

class SalidaSdl final : public SoundOutput {
public:
    bool Play(const WaveSound& sound, const std::atomic<bool>& stop) override
    {
        if (!Inicia()) return false;
        SDL_AudioSpec pedido{};
        pedido.freq = int(sound.sampleRate);
        pedido.format = sound.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        pedido.channels = uint8_t(sound.channels);
        pedido.samples = kMarcosBuffer;
        SDL_AudioSpec obtenido{};
        const SDL_AudioDeviceID dispositivo = SDL_OpenAudioDevice(nullptr, 0, &pedido, &obtenido, 0);
        if (dispositivo == 0) {
            std::string linea("PlaySound: no audio device: ");
            linea += SDL_GetError();
            LogLine(linea.c_str());
            return false;
        }
        bool entero = SDL_QueueAudio(dispositivo, sound.data.data(), uint32_t(sound.data.size())) == 0;
        SDL_PauseAudioDevice(dispositivo, 0);
        // The last buffer the device took is still sounding when the queue is empty.
        const auto cola_vacia = [&] { return stop.load() || SDL_GetQueuedAudioSize(dispositivo) == 0; };
        Espera(cola_vacia, stop);
        if (entero && !stop.load()) {
            const auto fin = std::chrono::steady_clock::now() +
                             std::chrono::milliseconds(1000 * uint32_t(obtenido.samples) / uint32_t(obtenido.freq) + 1);
            Espera([&] { return stop.load() || std::chrono::steady_clock::now() >= fin; }, stop);
        }
        SDL_CloseAudioDevice(dispositivo);
        return entero && !stop.load();
    }

    void Wake() override
    {
        std::lock_guard<std::mutex> guarda(mutex);
        despierta.notify_all();
    }

private:
    // Starts SDL's audio once; false, logged each time, when it has no driver.
    bool Inicia()
    {
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        std::string linea("PlaySound: no audio device: ");
        linea += SDL_GetError();
        LogLine(linea.c_str());
        return false;
    }

    // Waits, waking at least every kEsperaMaxima ms and at every Wake, until hecho answers true.
    template <class F>
    void Espera(F hecho, const std::atomic<bool>& stop)
    {
        std::unique_lock<std::mutex> guarda(mutex);
        while (!hecho()) {
            despierta.wait_for(guarda, std::chrono::milliseconds(kEsperaMaxima), [&] { return stop.load(); });
        }
    }

    std::mutex mutex;
    std::condition_variable despierta;
};

// Never destroyed: the engine's sound thread may still be ending while the library unloads.
SalidaSdl& Salida_Sdl()
{
    static SalidaSdl* const salida = new SalidaSdl;
    return *salida;
}

// The installed output; null: SDL's.
std::atomic<SoundOutput*> instalada{nullptr};
std::atomic<uint32_t> volumen{0xFFFFFFFFu};
// One sound at a time.
std::mutex reproduciendo;
// Guards parar and en_curso.
std::mutex estado;
// Set by StopSound to cut the sound under way.
std::atomic<bool> parar{false};
// The output playing now; null when none plays.
SoundOutput* en_curso = nullptr;

SoundOutput& Salida()
{
    SoundOutput* s = instalada.load();
    return s ? *s : Salida_Sdl();
}

// The file's bytes, at most kMaxWaveFile + 1 of them; false when it cannot be opened or read.
bool Lee_Fichero(const char16_t* path, std::vector<uint8_t>& bytes)
{
    FILE* f = OpenStream(path, "rb");
    if (!f) return false;
    uint8_t bloque[65536];
    bool bien = true;
    for (;;) {
        const size_t n = StreamRead(f, bloque, sizeof bloque);
        bytes.insert(bytes.end(), bloque, bloque + n);
        if (bytes.size() > kMaxWaveFile) break;
        if (n < sizeof bloque) {
            bien = StreamEof(f);
            break;
        }
    }
    CloseStream(f);
    return bien;
}

}  // namespace

bool PlaySound(const char16_t* path)
{
    if (path == nullptr || *path == 0) return false;
    std::vector<uint8_t> bytes;
    if (!Lee_Fichero(path, bytes)) {
        Registra("cannot read ", path);
        return false;
    }
    WaveSound sonido;
    if (!ParseWave(bytes.data(), bytes.size(), sonido)) {
        Registra("not a PCM WAVE file: ", path);
        return false;
    }
    bytes.clear();
    bytes.shrink_to_fit();
    ApplyWaveVolume(sonido, GetWaveVolume());
    std::lock_guard<std::mutex> uno(reproduciendo);
    SoundOutput& salida = Salida();
    {
        std::lock_guard<std::mutex> guarda(estado);
        parar.store(false);
        en_curso = &salida;
    }
    const bool entero = sonido.data.empty() || salida.Play(sonido, parar);
    std::lock_guard<std::mutex> guarda(estado);
    en_curso = nullptr;
    return entero;
}

void StopSound()
{
    std::lock_guard<std::mutex> guarda(estado);
    if (en_curso == nullptr) return;
    parar.store(true);
    en_curso->Wake();
}

uint32_t GetWaveVolume() { return volumen.load(); }

void SetWaveVolume(uint32_t volume) { volumen.store(volume); }

SoundOutput* InstallSoundOutput(SoundOutput* output) { return instalada.exchange(output); }

void ApplyWaveVolume(WaveSound& sound, uint32_t volume)
{
    const uint32_t ganancia[2] = {volume & 0xFFFFu, volume >> 16};
    if (ganancia[0] == 0xFFFFu && ganancia[1] == 0xFFFFu) return;
    const size_t canales = sound.channels ? sound.channels : 1;
    if (sound.bitsPerSample == 16) {
        const size_t n = sound.data.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            uint8_t* p = &sound.data[2 * i];
            const int32_t s = int16_t(uint16_t(p[0] | (p[1] << 8)));
            const int32_t r = int32_t(int64_t(s) * ganancia[(i % canales) & 1] / 0xFFFF);
            p[0] = uint8_t(uint16_t(r) & 0xFF);
            p[1] = uint8_t(uint16_t(r) >> 8);
        }
    } else if (sound.bitsPerSample == 8) {
        for (size_t i = 0; i < sound.data.size(); ++i) {
            const int32_t s = int32_t(sound.data[i]) - 128;
            sound.data[i] = uint8_t(s * int32_t(ganancia[(i % canales) & 1]) / 0xFFFF + 128);
        }
    }
}

}  // namespace plat
