// Loading the engine's language tables: a two-language idioma.def of 6,000 entries parsed (the
// cache written after it), and the same tables read from idioma.fst.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/TIdiomaDefGPS.h"
#include "platform/codepage/Utf8.h"
#include "platform/files/Mounts.h"

namespace {

// Total over all the tables: 17 in "Windows" plus the 5,983 that Texto_Idioma spreads. Both
// benchmarks report it as items per iteration, so it must stay equal to what the text really
// holds.
constexpr int kEntradas = 6000;
// Sections E to X share the entries after the 17 of "Windows".
constexpr int kSecciones = 20;

// Texto_Idioma uses the index as the section number: 0 and 1 are written by hand, 2 and 3 get a
// header with numero=0, and 4 to 23 are the kSecciones filled ones. Adding a title means changing
// that loop's bounds and kSecciones too.
const char* const kTitulos[] = {
    "Idiomas", "Windows", "Printer", "Macros", "DivazAZA", "Competicion", "Opciones", "Menu",
    "Vuelos", "Rutas", "Mapas", "Balizas", "Comunicaciones", "Relieves", "Race", "OLC",
    "TrackServer", "MovingMap", "Graphs", "OrvexPocketComm", "Layers", "3D", "Fotos", "Video"};
// The length must match the literal 17 in numero=17 and in the computation of resto.
const char* const kClaves[] = {
    "&Aceptar", "&Cancelar", "&Nuevo", "&Modificar", "&Cerrar", "&Copiar", "&Eliminar", "&Si", "&No",
    "&Siguiente", "&Atras", "&Terminar", "&Parar", "&Explorar", "&Agregar", "&Quitar", "SelectUnselect"};

// The language file: every entry a comment, an English and a Spanish text of some 40 characters.
std::string Texto_Idioma()
{
    std::string s = "[Idiomas]\r\n\"English|eng|1252|1\"\r\n\"Espa\xC3\xB1ol|esp|1252|1\"\r\nFINIDIOMA\r\n";
    s += "[Windows]\r\nnumero=17\r\n";
    for (const char* clave : kClaves) s += std::string(clave) + "=\r\n\"" + clave + "\"\r\n\"" + clave + "\"\r\nFINIDIOMA\r\n";
    const int resto = kEntradas - 17;
    for (int k = 2; k < 24; ++k) {
        s += "[" + std::string(kTitulos[k]) + "]\r\n";
        if (k < 4) {
            s += "numero=0\r\n";
            continue;
        }
        // The remainder goes one by one to the first sections: 5983 / 20 is 299 with 3 left over,
        // so k = 4, 5 and 6 get 300 entries and the other 17 get 299, which adds up to 5,983
        // again.
        const int n = resto / kSecciones + (k - 4 < resto % kSecciones ? 1 : 0);
        s += "numero=" + std::to_string(n) + "\r\n";
        for (int i = 0; i < n; ++i) {
            const std::string id = std::to_string(k) + "." + std::to_string(i);
            // Unlike those of "Windows", these entries have no key line; the id inside the texts
            // keeps them all different.
            s += "; entry " + id + "\r\n\"The waypoint " + id + " could not be saved\"\r\n\"No se pudo guardar el punto " +
                 id + " en la tarjeta\"\r\nFINIDIOMA\r\n";
        }
    }
    return s;
}

// A temporary program folder holding the language file, for the life of the benchmark program.
class Carpeta {
public:
    Carpeta()
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char plantilla[] = "/tmp/orvex-idioma-bench-XXXXXX";
        if (!mkdtemp(plantilla)) std::abort();
        top = plantilla;
        std::filesystem::create_directory(top + "/data");
        std::filesystem::create_directory(top + "/root");
        plat::SetMounts({{u"\\OrvexSkyrel", top + "/data", "", false}, {u"\\", top + "/root", "", false}});
        const std::u16string wide = plat::Utf8ToUtf16(Texto_Idioma());
        std::string bytes = "\xFF\xFE";
        // Low byte first, to agree with the FF FE mark: U+00F1 becomes F1 00.
        for (char16_t u : wide) bytes += static_cast<char>(u & 0xFF), bytes += static_cast<char>(u >> 8);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // any load.
        std::ofstream(top + "/data/idioma.def", std::ios::binary) << bytes;
    }
    ~Carpeta()
    {
        plat::ResetMounts();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(top, ec);
    }
    std::string Cache() const { return top + "/data/idioma.fst"; }
    std::string Idioma() const { return top + "/data/idioma.def"; }

private:
    std::string top;
};

Carpeta& Programa()
{
    // Built on first use and shared, so a cache written by one benchmark is still there for the
    // other.
    static Carpeta carpeta;
    return carpeta;
}

void Carga(benchmark::State& state)
{
    // A new object per load, so no table is carried over; its construction and destruction count
    // in the measured time.
    TIdiomaDefGPS tablas;
    DString error;
    if (!tablas.Init2(1, error, 0)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(tablas.Video[0]);
}

void BM_Idioma_Parse(benchmark::State& state)
{
    Carpeta& c = Programa();
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, every pass after the first would find the cache that the previous one
        // wrote. On a first pass with no cache the call just fails, which is harmless.
        std::remove(c.Cache().c_str());
        state.ResumeTiming();
        Carga(state);
    }
    state.counters["def_bytes"] = double(std::filesystem::file_size(c.Idioma()));
    state.counters["fst_bytes"] = double(std::filesystem::file_size(c.Cache()));
    state.SetItemsProcessed(state.iterations() * kEntradas);
}
BENCHMARK(BM_Idioma_Parse)->Unit(benchmark::kMillisecond);

void BM_Idioma_Cache(benchmark::State& state)
{
    Carpeta& c = Programa();
    // When this benchmark runs alone, no parse has left a cache; this load before the timed loop
    // creates it.
    if (!std::filesystem::exists(c.Cache())) Carga(state);
    for (auto _ : state) Carga(state);
    state.counters["fst_bytes"] = double(std::filesystem::file_size(c.Cache()));
    state.SetItemsProcessed(state.iterations() * kEntradas);
}
BENCHMARK(BM_Idioma_Cache)->Unit(benchmark::kMillisecond);

}  // namespace
