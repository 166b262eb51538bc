// NMEA sentences per second: the plain-NMEA gpsd captures of the shared test data (every line past
// the "#" header begins with "$" and is printable) joined and repeated to about 50 MB, read from
// bytes in memory into position records by the NMEA receiver's dispatcher
// (TProtocolo_Terminal::Trata_Sentencia_NMEA: framing and checksum, then each type's rule), on the
// receiver's own datum and with a datum shift; beside it gpsd's decoder, gpsdecode, as a process
// over the same bytes in a file. The counters give sentences per second of each and our speed over
// gpsdecode's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/TConfigPuertos.h"
#include "bench/geodesy/DatumsEnviados.h"
#include "gps/TDatosGPSActual.h"
#include "gps/TErrorPr.h"
#include "gps/TEstadoConexion.h"
#include "gps/TProtocoloNMEA.h"

namespace {

constexpr size_t kTamanyo = 50u << 20;

std::string Datos()
{
    const char* dir = std::getenv("ORVEX_TESTDATA_DIR");
    return std::string(dir && *dir ? dir : ORVEX_TESTDATA_DIR) + "/gpsd";
}

// The sentences of a plain-NMEA capture with their line ends; empty for any other capture.
std::string Sentencias(const std::filesystem::path& fichero)
{
    std::ifstream in(fichero, std::ios::binary);
    std::string out;
    bool cabecera = true;
    for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
        if (l.empty() || (cabecera && l[0] == '#')) continue;
        cabecera = false;
        if (l[0] != '$') return "";
        for (unsigned char c : l)
            if (c < 32 || c > 126) return "";
        out += l + "\r\n";
    }
    return out;
}

// The captures joined and repeated to about 50 MB; empty without the test data.
const std::string& Bytes()
{
    static const std::string bytes = [] {
        std::vector<std::filesystem::path> ficheros;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Datos(), ec))
            if (e.path().extension() == ".log") ficheros.push_back(e.path());
        std::sort(ficheros.begin(), ficheros.end());
        std::string una;
        for (const auto& f : ficheros) una += Sentencias(f);
        std::string todo;
        while (!una.empty() && todo.size() < kTamanyo) todo += una;
        return todo;
    }();
    return bytes;
}

size_t Num_Sentencias(const std::string& bytes)
{
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Reads every line of bytes into one record through the receiver's dispatcher, each record
// completed starting a new request's count; the number of records completed.
size_t Lee_Todo(const std::string& bytes, const TConfigPuerto& puerto)
{
    static const TProtocoloNMEA receptor;
    TDatosGPSActual record;
    TEstadoConexion conexion;
    DString anterior;
    int sin_posicion = 0;
    size_t completos = 0;
    std::string linea;
    for (size_t i = 0; i < bytes.size();) {
        size_t fin = bytes.find('\n', i);
        if (fin == std::string::npos) fin = bytes.size();
        linea.assign(bytes, i, fin - i + 1);
        i = fin + 1;
        TErrorPr error;
        if (receptor.Trata_Sentencia_NMEA(linea.c_str(), record, sin_posicion, anterior, &puerto, conexion, error)) {
            ++completos;
            sin_posicion = 0;
            anterior = "";
        }
    }
    return completos;
}

// Seconds gpsdecode takes over the file; negative when it cannot run.
double Gpsdecode(const std::string& fichero)
{
    const std::string orden = "gpsdecode < '" + fichero + "' > /dev/null 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(orden.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    return rc == 0 ? std::chrono::duration<double>(t1 - t0).count() : -1;
}

// Ours and gpsdecode in turn; argument 1 reads the coordinates on another datum than the current.
void BM_Sentencias_vs_gpsdecode(benchmark::State& state)
{
    const std::string& bytes = Bytes();
    if (bytes.empty()) {
        state.SkipWithError("the gpsd captures of the shared test data are missing");
        return;
    }
    Carga_Datums_Enviados();
    TConfigPuerto puerto(nullptr);
    puerto.Activo = false;
    puerto.Datum = state.range(0) != 0 && Lista_Datums->Num() > 1 ? 1 : -1;
    const std::string fichero = "/tmp/orvex_bench_sentencias_" + std::to_string(::getpid()) + ".log";
    {
        std::ofstream out(fichero, std::ios::binary);
        out << bytes;
    }
    const double n = static_cast<double>(Num_Sentencias(bytes));
    double nuestro = 0, suyo = 0;
    bool con_gpsdecode = true;
    size_t completos = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        completos = Lee_Todo(bytes, puerto);
        nuestro += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(completos);
        state.PauseTiming();
        const double g = Gpsdecode(fichero);
        if (g < 0) con_gpsdecode = false;
        suyo += g;
        state.ResumeTiming();
    }
    std::remove(fichero.c_str());
    const double vueltas = static_cast<double>(state.iterations());
    state.counters["sentences"] = n;
    state.counters["records"] = static_cast<double>(completos);
    state.counters["ours_per_s"] = n * vueltas / nuestro;
    if (con_gpsdecode) {
        state.counters["gpsdecode_per_s"] = n * vueltas / suyo;
        state.counters["ratio"] = suyo / nuestro;  // above 1: ours is faster
    }
}
BENCHMARK(BM_Sentencias_vs_gpsdecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
