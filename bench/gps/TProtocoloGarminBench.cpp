// A track download of 2,000 D301 points from the scripted Garmin receiver
// (tests/support/DispositivoGarmin.h) on a pseudo-terminal, paced at 9,600 baud (960 bytes a
// second) and unpaced, with Com/Comm_Fast_Garmin on and off; beside it, in the same run and from
// the same receiver, gpsbabel's Garmin driver downloads the same track (`gpsbabel -t -i garmin`),
// the peer. The download is the transfer command and the packets up to the transfer complete
// (the track statistics afterwards are left out, as gpsbabel has none). Counters: our seconds,
// gpsbabel's, and their ratio.
//
// What it showed (Release, one run on a loaded machine): paced at 9,600 baud the line decides,
// 54.6 s fast and 54.9 s packet by packet against gpsbabel's 55.0 s and 55.3 s (0.99 both);
// unpaced, packet by packet takes 0.07 s against gpsbabel's 0.61 s (0.12), while the fast mode
// takes 10.5 s (26x), all of it the 5 ms pause before each transaction, which on a real line is
// hidden inside the 28 ms a D301 packet takes at 9,600 baud.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "gps/RegistrosGarmin.h"
#include "gps/TProtocoloGarmin.h"
#include "gps/TPuertoCom.h"
#include "support/ConfigPropia.h"
#include "support/DispositivoGarmin.h"
#include "support/PseudoTerminal.h"
#include "tracks/TPuntVol.h"
#include "tracks/TVolGPS.h"

namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kPuntos = 2000;

// The settings of the run, in a data folder of its own; they live until the process ends.
void Ajustes()
{
    static ConfigPropia* config = nullptr;
    if (config) return;
    char plantilla[] = "/tmp/orvex-bench-garmin-XXXXXX";
    if (!mkdtemp(plantilla)) std::abort();
    setenv("ORVEX_DATA_DIR", plantilla, 1);
    config = new ConfigPropia();
    config->Pon();
}

// A receiver of D301 tracks holding one header and kPuntos points, at that pace.
void Carga(DispositivoGarmin& d)
{
    d.tracks.push_back({99, {1, 255, 'B', 'E', 'N', 'C', 'H', 0}});
    for (int i = 0; i < kPuntos; ++i) {
        TPuntVol p;
        p.posicion.latitud = 40 + i * 1e-5;
        p.posicion.longitud = -3.7;
        p.Set_Altitudes(600.0f + i % 50);
        p.tiempo.Set_Seconds(1.7e9 + i);
        p.continua_tramo = i == 0 ? 0 : 1;
        d.tracks.push_back({34, Escribe_Punto_Track_Garmin(p, 301)});
    }
}

DispositivoGarmin::Perfil Perfil_D301()
{
    DispositivoGarmin::Perfil p;
    p.protocolos = {{'L', 1}, {'A', 10}, {'A', 100}, {'D', 108}, {'A', 301}, {'D', 310}, {'D', 301}};
    return p;
}

// Seconds of our download.
double Nuestra(bool rapido, size_t bytes_por_segundo)
{
    PseudoTerminal pty;
    Config->Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
    Config->Com.Comm_Fast_Garmin = rapido;
    DispositivoGarmin d(pty, Perfil_D301());
    Carga(d);
    d.bytes_por_segundo = bytes_por_segundo;
    d.Empieza();
    TPuertoCom puerto;
    TConfigPuerto registro(nullptr);
    if (!puerto.Abre(9600, 400, registro)) return -1;
    TProtocoloGarmin garmin;
    DString producto;
    garmin.Identifica(nullptr, producto, puerto, nullptr, false);
    VectorP<TVolGPS> tracks(5, 5, true);
    const auto inicio = Reloj::now();
    puerto.Conexion.Id_Respuesta_Track = TProtocoloGarmin::kPuntoTrack;
    TProtocoloGarmin::Envia_Orden(puerto, TPaqueteRx(TProtocoloGarmin::kOrden, 2, TProtocoloGarmin::kOrdenTrack, 0),
                                  true, 1);
    bool hecho = false;
    while (!hecho) garmin.Lee_Record_Track(nullptr, puerto, tracks, hecho, true);
    const double s = std::chrono::duration<double>(Reloj::now() - inicio).count();
    puerto.Cierra();
    if (tracks.Num() != 1 || tracks[0].Num_Points() != kPuntos) return -1;
    return s;
}

// Seconds of gpsbabel's download from the same receiver (its identification included, which
// ours leaves out: it is a few packets against thousands).
double Gpsbabel(size_t bytes_por_segundo)
{
    PseudoTerminal pty;
    DispositivoGarmin d(pty, Perfil_D301());
    Carga(d);
    d.bytes_por_segundo = bytes_por_segundo;
    d.Empieza();
    const auto inicio = Reloj::now();
    const std::string orden = "gpsbabel -t -i garmin -f " + pty.Ruta() + " -o unicsv -F /dev/null > /dev/null 2>&1";
    if (std::system(orden.c_str()) != 0) return -1;
    return std::chrono::duration<double>(Reloj::now() - inicio).count();
}

void BM_DescargaGarmin(benchmark::State& state)
{
    Ajustes();
    TRscombase::Pausa_Entre_Lecturas = true;
    const bool rapido = state.range(0) != 0;
    const size_t ritmo = static_cast<size_t>(state.range(1));
    double nuestra = 0, peer = 0;
    for (auto _ : state) {
        nuestra = Nuestra(rapido, ritmo);
        peer = Gpsbabel(ritmo);
    }
    if (nuestra < 0 || peer < 0) {
        state.SkipWithError("a download failed (is gpsbabel installed?)");
        return;
    }
    state.counters["ours_s"] = nuestra;
    state.counters["gpsbabel_s"] = peer;
    state.counters["ratio"] = nuestra / peer;
}

BENCHMARK(BM_DescargaGarmin)
    ->ArgNames({"fast", "bytes_per_s"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 960})
    ->Args({0, 960})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
