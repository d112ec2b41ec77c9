// The check a new field passes before it takes the place of the field shown
// (CheckFieldCanBeShown), on fields of 5,000, 10,000 and 20,000 points each at its own stored
// height, all within a few millimetres, so that the plane list shows them as one plane. The time
// should grow with the number of points, not with its square. The plane index of points at
// distinct heights in random order (BM_IndexDistinctHeights) likewise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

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

// The plane index (distinct stored heights in order, each height's points) of Arg points, each
// at its own height, in random order: built once per change of the point set.
void BM_IndexDistinctHeights(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> heights(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) heights[static_cast<std::size_t>(i)] = -40 + 90.0 * i / n;
    std::shuffle(heights.begin(), heights.end(), std::mt19937(7));
    ClearFeld2Dim();
    for (const double z : heights) AppendFieldPoint(0, 0, z, 1, 1, 1, 1);
    for (auto _ : state) {
        PointSetChanged();
        const DoubleArray planes = FieldPlanes(FeldorU::tz, 1);
        if (planes.Length() != n) state.SkipWithError("wrong plane list");
        benchmark::DoNotOptimize(planes.Length());
    }
    ClearFeld2Dim();
}
BENCHMARK(BM_IndexDistinctHeights)->Arg(100000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
