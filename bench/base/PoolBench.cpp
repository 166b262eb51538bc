// DStringTmp churn: temporary strings made, filled as a sentence parser fills them and
// destroyed, with their buffers recycled through the engine's pool; the plain DString beside it.
#include <benchmark/benchmark.h>

#include "base/DString.h"
#include "base/TPoolDString.h"

namespace {

// One field of an NMEA sentence, as the parsers gather it.
template <class S>
void Churn(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        S field;
        field << "$GPRMC," << i++ << ",A,4807.038,N";
        benchmark::DoNotOptimize(field.c_str());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DStringTmpChurn(benchmark::State& state) { Churn<DStringTmp>(state); }
BENCHMARK(BM_DStringTmpChurn)->Threads(1)->Threads(8)->UseRealTime();

void BM_DStringChurn(benchmark::State& state) { Churn<DString>(state); }
BENCHMARK(BM_DStringChurn)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
