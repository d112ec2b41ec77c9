// The check a new field passes before it takes the place of the field shown
// (CheckFieldCanBeShown), on fields of 5,000, 10,000 and 20,000 points each at its own stored
// height, all within a few millimetres, so that the plane list shows them as one plane. The time
// should grow with the number of points, not with its square.
#include <benchmark/benchmark.h>

#include "viewer/FeldorU.h"
#include "viewer/FieldChecks.h"

namespace {

void BM_CheckOnePlaneOfDistinctHeights(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    DoubleArray x, y, z, e;
    for (int i = 0; i < n; ++i) {
        x.push_back((i % 100) * 0.5);
        y.push_back((i / 100) * 0.5);
        z.push_back(10.0 + (i - n / 2) * 1e-7);  // 10,0 m in the plane list
        e.push_back(1.0);
    }
    const DoubleArray* const values[4] = {&e, &e, &e, &e};
    for (auto _ : state) {
        const FeldorU::FieldFault fault = FeldorU::CheckFieldCanBeShown(x, y, z, values, 100);
        if (!fault.Reason.empty()) state.SkipWithError(fault.Reason.c_str());
        benchmark::DoNotOptimize(fault);
    }
}
BENCHMARK(BM_CheckOnePlaneOfDistinctHeights)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
