// DString appends and floating output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "base/DString.h"

namespace {

// Builds a text of state.range(0) appends of a short word; every append measures the text first.
void BM_DStringAppendWords(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DString d;
        for (int i = 0; i < n; ++i) d << "word ";
        benchmark::DoNotOptimize(d.c_str());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DStringAppendWords)->Arg(16)->Arg(256)->Arg(4096);

// Short records as the file writers build them: text, a number and a separator, then reuse.
void BM_DStringAppendRecord(benchmark::State& state) {
    DString d;
    int i = 0;
    for (auto _ : state) {
        d = "";
        d << "WPT," << i++ << ',' << "name" << ',' << 12345u;
        benchmark::DoNotOptimize(d.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DStringAppendRecord);

std::vector<double> Values() {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> v(-100000.0, 100000.0);
    std::vector<double> r(1024);
    for (double& x : r) x = v(rng);
    return r;
}

// operator<<(double) at the precision given by state.range(0), into a reused buffer.
void BM_DStringDouble(benchmark::State& state) {
    const std::vector<double> values = Values();
    DString d;
    d.SetPrecision_Floats(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        d = "";
        d << values[i++ & 1023];
        benchmark::DoNotOptimize(d.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DStringDouble)->Arg(1)->Arg(6);

// The C library's rounded "%.*f" for comparison.
void BM_SnprintfDouble(benchmark::State& state) {
    const std::vector<double> values = Values();
    const int p = static_cast<int>(state.range(0));
    char buf[64];
    size_t i = 0;
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%.*f", p, values[i++ & 1023]);
        benchmark::DoNotOptimize(buf);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SnprintfDouble)->Arg(1)->Arg(6);

}  // namespace
