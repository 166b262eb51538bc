// The NMEA input of other programs (TVisor_Velantis_Comun::LeeNuevoPunto_NMEA) over a repeated
// gpsd capture: each sentence parsed, each completed position recorded by the own mobile
// (Anyade with a recorded track) and run through the new-point step of a headless 480 x 640
// viewer. Beside it gpsd's own decoder, gpsdecode, reads the same bytes in the same run; the
// counters give microseconds per fix of both and our time over gpsdecode's. The capture's times
// move on by a minute at each repetition (checksums made again), so that every fix is new.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/TConfig.h"
#include "bench/core/Gpsdecode.h"
#include "bench/geodesy/DatumsEnviados.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_VelantisPocket.h"
#include "gps/TMensajeNMEA.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kAncho = 480;
constexpr int kAlto = 640;
constexpr int kRepeticiones = 200;

// The capture, in the shared test data (the environment's ORVEX_TESTDATA_DIR first).
std::string Captura()
{
    const char* dir = std::getenv("ORVEX_TESTDATA_DIR");
    return std::string(dir && *dir ? dir : ORVEX_TESTDATA_DIR) + "/gpsd/garmin15x.log";
}

// The capture's sentences repeated, the time of day of repetition r moved on by r minutes.
std::vector<std::string> Sentencias()
{
    std::ifstream in(Captura());
    std::vector<std::string> base;
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        if (!l.empty() && l[0] == '$' && l.find('*') != std::string::npos) base.push_back(l);
    }
    std::vector<std::string> out;
    for (int r = 0; r < kRepeticiones; ++r)
        for (const std::string& l : base) {
            std::string cuerpo = l.substr(1, l.find('*') - 1);
            if (cuerpo.compare(2, 3, "RMC") == 0 || cuerpo.compare(2, 3, "GGA") == 0) {
                const size_t coma = cuerpo.find(',');
                const int hh = std::atoi(cuerpo.substr(coma + 1, 2).c_str());
                const int mm = std::atoi(cuerpo.substr(coma + 3, 2).c_str()) + r;
                char hora[8];
                std::snprintf(hora, sizeof hora, "%02d%02d", (hh + mm / 60) % 24, mm % 60);
                cuerpo.replace(coma + 1, 4, hora);
            }
            char suma[4];
            std::snprintf(suma, sizeof suma, "%02X", static_cast<unsigned>(TMensajeNMEA::Checksum(cuerpo.c_str(), -1)));
            out.push_back("$" + cuerpo + "*" + suma);
        }
    return out;
}

struct Ventana {
    plat::HWND hwnd = plat::CreateHeadlessWindow(kAncho, kAlto);
    ~Ventana() { plat::DestroyWindow(hwnd); }
};

// The viewer and document over a headless view of the capture's area, the own mobile recording.
struct Escena {
    Escena()
    {
        Carga_Datums_Enviados();
        Config->Windows.Cargar_Ultimos_Objetos = false;
        Config->Tracks.Default_Track_Format = 1;
        doc = std::make_unique<TDatos_Velantis_Pocket>(&visor);
        doc->visor = &visor;
        visor.Set_Documento(doc.get());
        visor.Set_hWnd_Vista(ventana.hwnd);
        TPuntoCoord a, b;
        a.longitud = -108.5;
        a.latitud = 32.5;
        b.longitud = -108.2;
        b.latitud = 32.8;
        visor.Mapa_Vacio_Extension(TRectCoord(a, b), nullptr);
        track = doc->Busca_o_Crea_Track(TStringNomFitx("\\My Documents\\bench_nmea.trk"));
        TLock l(&doc->flota.Lock_Flota(), true);
        doc->flota.Movil(0)->Inicia(0, track);
    }
    Ventana ventana;
    TVisor_VelantisPocket visor;
    std::unique_ptr<TDatos_Velantis_Pocket> doc;
    TVolGPS* track = nullptr;
};

void BM_LeeNuevoPunto_NMEA_vs_gpsdecode(benchmark::State& state)
{
    const std::vector<std::string> lineas = Sentencias();
    if (lineas.empty()) {
        state.SkipWithError("the gpsd capture garmin15x.log is missing");
        return;
    }
    const std::string fichero = "/tmp/orvex_bench_nmea_" + std::to_string(::getpid()) + ".log";
    {
        std::ofstream out(fichero, std::ios::binary);
        for (const std::string& l : lineas) out << l << "\r\n";
    }
    int fixes = 0;
    for (const std::string& l : lineas) fixes += l.compare(3, 3, "RMC") == 0;
    double nuestro = 0, suyo = 0;
    bool con_gpsdecode = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<Escena>();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (const std::string& l : lineas) e->visor.LeeNuevoPunto_NMEA(l.c_str());
        nuestro += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        const double g = Gpsdecode(fichero);
        if (g < 0) con_gpsdecode = false;
        suyo += g;
        e.reset();
        state.ResumeTiming();
    }
    std::remove(fichero.c_str());
    const double n = double(state.iterations()) * fixes;
    state.counters["us_per_fix"] = nuestro / n * 1e6;
    if (con_gpsdecode) {
        state.counters["gpsdecode_us_per_fix"] = suyo / n * 1e6;
        state.counters["ratio"] = nuestro / suyo;
    }
}
BENCHMARK(BM_LeeNuevoPunto_NMEA_vs_gpsdecode)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
