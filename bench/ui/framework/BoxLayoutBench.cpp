// Relayout of a box tree 8 deep and 4 wide (65,536 leaves), by layout mode, beside a bare walk
// over the same nodes that only stores each node's bounds: the ratio is what measuring and placing
// cost over visiting the nodes.
#include <benchmark/benchmark.h>

#include "../../../tests/ui/framework/RecordingEngine.h"
#include "ui/framework/TPDAUIEngineElementBox.h"

namespace {

constexpr int kDepth = 8;
constexpr int kWidth = 4;

// A box of that mode holding kWidth children down to the depth; leaves ask for 6 by 4.
void Llena(TPDAUIEngineElementBox& box, int32_t mode, int depth)
{
    box.layout = mode;
    box.padding.inner = 1;
    for (int i = 0; i < kWidth; ++i) {
        if (depth == 1) {
            auto* hoja = new TPDAUIEngineElement;
            hoja->minimumWidth = 6;
            hoja->minimumHeight = 4;
            hoja->flex = i & 1;
            box.AddElement(hoja, nullptr, nullptr);
        } else {
            auto* hijo = new TPDAUIEngineElementBox;
            hijo->flex = 1;
            box.AddElement(hijo, nullptr, nullptr);
            Llena(*hijo, mode, depth - 1);
        }
    }
}

void BM_Relayout(benchmark::State& state)
{
    RecordingEngine engine;
    TPDAUIEngineElementBox raiz;
    Llena(raiz, int32_t(state.range(0)), kDepth);
    raiz.SetBounds(0, 0, 1 << 16, 1 << 16);
    for (auto _ : state) {
        raiz.Relayout();
        benchmark::DoNotOptimize(raiz.children[0].width);
    }
    state.SetLabel(TPDAUIEngineElementBox::kLayoutNames[state.range(0)]);
}
BENCHMARK(BM_Relayout)
    ->Arg(TPDAUIEngineElementBox::kVertical)
    ->Arg(TPDAUIEngineElementBox::kHorizontal)
    ->Arg(TPDAUIEngineElementBox::kFlow)
    ->Arg(TPDAUIEngineElementBox::kTable)
    ->Unit(benchmark::kMillisecond);

// The peer: every node of the same tree, listed once beforehand, given its bounds again with the
// element's own SetBounds: the floor of visiting the nodes, with no measuring or placing.
void BM_TreeWalk(benchmark::State& state)
{
    RecordingEngine engine;
    TPDAUIEngineElementBox raiz;
    Llena(raiz, TPDAUIEngineElementBox::kVertical, kDepth);
    raiz.SetBounds(0, 0, 1 << 16, 1 << 16);
    VectorP<TPDAUIEngineElement> nodos(100000, 1000);
    raiz.CollectElements(nodos, false);
    for (auto _ : state) {
        for (int i = 0; i < nodos.Num(); ++i) {
            TPDAUIEngineElement& e = nodos[i];
            e.TPDAUIEngineElement::SetBounds(e.left, e.top, e.width, e.height);
        }
        benchmark::DoNotOptimize(nodos[0].width);
    }
    state.counters["nodes"] = double(nodos.Num() + 1);
}
BENCHMARK(BM_TreeWalk)->Unit(benchmark::kMillisecond);

}  // namespace
