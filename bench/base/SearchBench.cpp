// The address search: one prepared pattern over a million street names, against naive folded
// searches (a folded, upper-cased copy of each name, and the on-the-fly strstrpos).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/BMString.h"
#include "base/DString.h"

namespace {

constexpr int kNombres = 1000000;
// Upper case and without accents, because BM_NaiveFoldedCopy folds only the names and then
// compares with this text as it is.
constexpr const char* kPatron = "SAN JOSE";

// Names of 20 to 40 bytes: words of mixed case with accented letters, hyphens and apostrophes.
const std::vector<DString>& Nombres() {
    // Built on the first call, which each benchmark makes before its timed loop. The fixed seed
    // and the plain use of rng() give the same names on every run.
    static const std::vector<DString> nombres = [] {
        // Accented letters are single bytes (E9 is é in Latin-1). The pattern can arise from
        // "san", " " and "Jos\xE9" drawn in a row.
        const char* silabas[] = {"san", "Jos\xE9", "ma", "ri", "Cal", "le", "\xD1o", "ga", "Ro",
                                 "sal", "de", "l'", "Av", "en", "-", " ", "Pe", "dro", "Ju\xE1n"};
        std::mt19937 rng(12345);
        std::vector<DString> v;
        v.reserve(kNombres);
        for (int i = 0; i < kNombres; ++i) {
            // rng() % 21 gives 0 to 20, hence 20 to 40 bytes.
            const size_t largo = 20 + rng() % 21;
            std::string s;
            while (s.size() < largo) s += silabas[rng() % (sizeof(silabas) / sizeof(silabas[0]))];
            // The last syllable may overshoot: 19 bytes plus "san" make 22, cut back to 20. With
            // one byte per letter the cut cannot split a character.
            s.resize(largo);
            v.emplace_back(s.c_str());
        }
        return v;
    }();
    return nombres;
}

void BM_SearchPreparedPattern(benchmark::State& state) {
    const std::vector<DString>& nombres = Nombres();
    for (auto _ : state) {
        // Prepared inside the timed loop, so its cost is included, but only once per million
        // names.
        const BMString patron(kPatron);
        int encontrados = 0;
        // The result is a position, so >= 0 also counts a match at the very start of a name.
        for (const DString& n : nombres) encontrados += n.search(patron) >= 0;
        benchmark::DoNotOptimize(encontrados);
    }
    state.SetItemsProcessed(state.iterations() * kNombres);
}
BENCHMARK(BM_SearchPreparedPattern)->Unit(benchmark::kMillisecond);

void BM_NaiveFoldedCopy(benchmark::State& state) {
    const std::vector<DString>& nombres = Nombres();
    for (auto _ : state) {
        int encontrados = 0;
        for (const DString& n : nombres) {
            // The two folding calls change the string in place and the names are shared and const,
            // so each name needs its own copy; that copy is part of what is measured.
            DString copia(n);
            copia.SimplificaAcentosEnyesEtc();
            copia.A_Mayusculas(false);
            encontrados += copia.strstr(kPatron) >= 0;
        }
        benchmark::DoNotOptimize(encontrados);
    }
    state.SetItemsProcessed(state.iterations() * kNombres);
}
BENCHMARK(BM_NaiveFoldedCopy)->Unit(benchmark::kMillisecond);

void BM_NaiveFoldedStrstrpos(benchmark::State& state) {
    const std::vector<DString>& nombres = Nombres();
    for (auto _ : state) {
        int encontrados = 0;
        // Works on the name itself, without the copy made in BM_NaiveFoldedCopy, so the difference
        // between the two shows what copying and folding beforehand costs.
        for (const DString& n : nombres) encontrados += n.strstrpos(kPatron, 0, false, true, true) >= 0;
        benchmark::DoNotOptimize(encontrados);
    }
    state.SetItemsProcessed(state.iterations() * kNombres);
}
BENCHMARK(BM_NaiveFoldedStrstrpos)->Unit(benchmark::kMillisecond);

}  // namespace
