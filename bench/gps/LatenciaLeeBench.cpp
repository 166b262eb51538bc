// The latency of the serial port's Lee: a receiver on a pseudo-terminal (tests/support/Hablador.h)
// writes a GGA sentence at a baud rate's pace once a period, and the time from its last byte to
// the Lee call that returns it is measured; Lee reads as the NMEA receiver calls it (100 ms, at
// most 1,000 bytes), with and without the half-time-out pause between reads
// (TRscombase::Pausa_Entre_Lecturas) and at two read intervals. Beside it, in the same run and on
// the same pair, a bare loop of poll and read on the slave takes the same sentences (the peer).
// Counters: median and 95th percentile of both in ms, their ratios, and how far our median lies
// above the peer's in read intervals.
//
// What it showed: Lee reads on until its time-out, so a sentence waits for the end of the 100 ms
// call it arrived in (medians 9 to 98 ms, 95th percentiles 33 to 100 ms, against the bare loop's
// 0.01 to 1 ms and at most 4.4 ms), with the pause and without it alike; the pause moves neither
// figure beyond the scatter of where a sentence falls in the call, so it stays.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/TConfig.h"
#include "gps/TPuertoCom.h"
#include "support/ConfigPropia.h"
#include "support/Hablador.h"
#include "support/PseudoTerminal.h"

namespace {

using Reloj = std::chrono::steady_clock;

const std::string kGGA = "$GPGGA,113258,3238.9148,N,10822.4466,W,2,08,1.1,1577.4,M,-24.6,M,,*4D\r\n";
// How the NMEA receiver calls Lee.
constexpr int kEsperaLee = 100;
constexpr int kMaximoLee = 1000;

// The settings of the run, in a data folder of its own; they live until the process ends, after
// the engine's own globals are gone.
TConfig& Ajustes()
{
    static ConfigPropia* config = nullptr;
    if (!config) {
        char plantilla[] = "/tmp/orvex-bench-serial-XXXXXX";
        if (!mkdtemp(plantilla)) std::abort();
        setenv("ORVEX_DATA_DIR", plantilla, 1);
        config = new ConfigPropia();
        config->Pon();
    }
    return *Config;
}

// Sentences of the talker: each GGA, then the rest of its period in silence.
void Guion(Hablador& h, int baudios, int hz, int n)
{
    const int linea_ms = static_cast<int>(kGGA.size() * 10 * 1000 / static_cast<size_t>(baudios));
    for (int i = 0; i < n; ++i) h.Envia(kGGA).Silencio(std::max(1, 1000 / hz - linea_ms));
}

// When each line of lectura was complete: every line end found in the text read so far.
void Anota_Lineas(const std::string& leido, size_t& vistos, std::vector<Reloj::time_point>& llegadas)
{
    for (size_t i = leido.find('\n', vistos); i != std::string::npos; i = leido.find('\n', i + 1)) {
        llegadas.push_back(Reloj::now());
        vistos = i + 1;
    }
}

// Milliseconds from each sentence's last byte to its arrival.
std::vector<double> Latencias(const std::vector<Reloj::time_point>& fines, const std::vector<Reloj::time_point>& llegadas)
{
    std::vector<double> ms;
    for (size_t i = 0; i < std::min(fines.size(), llegadas.size()); ++i)
        ms.push_back(std::chrono::duration<double, std::milli>(llegadas[i] - fines[i]).count());
    std::sort(ms.begin(), ms.end());
    return ms;
}

double Percentil(const std::vector<double>& v, double p)
{
    if (v.empty()) return 0;
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Plays n sentences and takes them with lee, which appends what it read to its text (false: it
// failed): the latencies in order.
std::vector<double> Mide(PseudoTerminal& pty, int baudios, int hz, int n, const std::function<bool(std::string&)>& lee)
{
    Hablador h(pty, baudios);
    Guion(h, baudios, hz, n);
    h.Empieza();
    std::string leido;
    size_t vistos = 0;
    std::vector<Reloj::time_point> llegadas;
    const Reloj::time_point limite = Reloj::now() + std::chrono::seconds(n / hz + 5);
    while (static_cast<int>(llegadas.size()) < n && Reloj::now() < limite) {
        if (!lee(leido)) break;
        Anota_Lineas(leido, vistos, llegadas);
    }
    h.Para();
    return Latencias(h.Fines(), llegadas);
}

// The engine's Lee, as the NMEA receiver calls it.
std::vector<double> Con_Lee(PseudoTerminal& pty, int baudios, int hz, int n, bool pausa, int intervalo)
{
    TRscombase::Pausa_Entre_Lecturas = pausa;
    TRscombase puerto;
    if (!puerto.Abre(400, baudios, false)) return {};
    puerto.SetIntervalo(intervalo);
    std::vector<double> ms =
        Mide(pty, baudios, hz, n, [&](std::string& leido) { return puerto.Lee(kEsperaLee, leido, kMaximoLee, false) >= 0; });
    TRscombase::Pausa_Entre_Lecturas = true;
    return ms;
}

// The peer: poll and read on the same slave, nothing else.
std::vector<double> Bucle_Simple(PseudoTerminal& pty, int baudios, int hz, int n)
{
    const int fd = ::open(pty.Ruta().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct termios t;
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    std::vector<double> ms = Mide(pty, baudios, hz, n, [fd](std::string& leido) {
        struct pollfd p = {fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) return true;
        char buf[1024];
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r > 0) leido.append(buf, static_cast<size_t>(r));
        return true;
    });
    ::close(fd);
    return ms;
}

// Arguments: baud rate, sentences a second, pause (1) or not (0), read interval (ms).
void BM_LatenciaLee(benchmark::State& state)
{
    const int baudios = static_cast<int>(state.range(0));
    const int hz = static_cast<int>(state.range(1));
    const bool pausa = state.range(2) != 0;
    const int intervalo = static_cast<int>(state.range(3));
    const int n = hz == 1 ? 20 : 60;
    PseudoTerminal pty;
    Ajustes().Puertos.Serial_Devices_Extra = pty.Ruta().c_str();
    std::vector<double> lee, simple;
    for (auto _ : state) {
        lee = Con_Lee(pty, baudios, hz, n, pausa, intervalo);
        simple = Bucle_Simple(pty, baudios, hz, n);
    }
    if (lee.empty() || simple.empty()) {
        state.SkipWithError("no sentence came through");
        return;
    }
    const double l50 = Percentil(lee, 0.5), l95 = Percentil(lee, 0.95);
    const double s50 = Percentil(simple, 0.5), s95 = Percentil(simple, 0.95);
    state.counters["lee_p50_ms"] = l50;
    state.counters["lee_p95_ms"] = l95;
    state.counters["bare_p50_ms"] = s50;
    state.counters["bare_p95_ms"] = s95;
    state.counters["ratio_p50"] = s50 > 0 ? l50 / s50 : 0;
    state.counters["ratio_p95"] = s95 > 0 ? l95 / s95 : 0;
    state.counters["p50_over_bare_in_intervals"] = (l50 - s50) / intervalo;
}

BENCHMARK(BM_LatenciaLee)
    ->ArgNames({"baud", "hz", "pause", "interval"})
    ->ArgsProduct({{4800, 115200}, {1, 10}, {1, 0}, {40, 100}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
