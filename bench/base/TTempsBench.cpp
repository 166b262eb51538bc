// Seconds since 1970 to calendar fields and back, as every track point does.
#include <benchmark/benchmark.h>

#include "base/TTemps.h"

namespace {

constexpr int kRoundTrips = 1000000;

void BM_TTemps_SetGetSeconds(benchmark::State& state)
{
    TTemps t;
    for (auto _ : state) {
        double sum = 0;
        double s = 1236236889.75;  // 2009-03-05 07:08:09.750
        for (int i = 0; i < kRoundTrips; ++i) {
            t.Set_Seconds(s);
            sum += t.Get_Seconds();
            s += 3607.125;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRoundTrips);
}
BENCHMARK(BM_TTemps_SetGetSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
