// Switching the map to another plane (LoadPlane + FeldShow2) on a point set of 1,000,000
// points in 10 planes of 100,000 points each (400 x 250 grid points, 0.5 m apart), between
// the two planes of a set of 1000 x 1000 points each (BM_PlaneSwitchLarge), and between two
// planes of 1000 x 1000 points 0.25 m apart, whose map of 0.2 m pixels has pixels that no
// sample reaches (BM_PlaneSwitchQuarterMetre); the map of a few samples far apart at the largest
// size (BM_SparseLargestMap).
// The main window is created headless, as at start-up, with its settings and the locale in a
// temporary directory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchField.h"
#include "foundation/MathLib.h"
#include "tests/support/HeadlessViewer.h"
#include "viewer/FeldorU.h"

using namespace FeldorU;

namespace {

constexpr int kPlanes = 10;
constexpr int kNx = 400;
constexpr int kNy = 250;
constexpr double kStep = 0.5;

TFormFeldor* form = nullptr;

void FillPointSet(int planes, int nx, int ny) {
    FillDipoleField(planes, nx, ny, -0.5 * (nx - 1) * kStep, -0.5 * (ny - 1) * kStep, kStep);
    PowerShow = 750;
    FieldShown = true;
}

// Arg 0: trace lines off; 1: on (the program's default), the script window emptied now and
// then outside the timing.
void BM_PlaneSwitch(benchmark::State& state) {
    FillPointSet(kPlanes, kNx, kNy);
    DebugMode = state.range(0) != 0;
    int plane = 0;
    long long n = 0;
    for (auto _ : state) {
        plane = (plane + 1) % kPlanes;
        CurrentPlane = form->LoadPlane(1 + plane, 0);
        form->FeldShow2();
        benchmark::DoNotOptimize(CurrentPlane->Count());
        if (DebugMode && ++n % 64 == 0) {
            state.PauseTiming();
            FormProgInfo->clear(nullptr);
            state.ResumeTiming();
        }
    }
    if (CurrentPlane->Count() != kNx * kNy) state.SkipWithError("wrong plane size");
    state.counters["points"] = PointCount();
}
BENCHMARK(BM_PlaneSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Switches between the planes at 1 and 2 m, each of Side x Side points, and draws each.
void SwitchPlanes(benchmark::State& state, int side) {
    int plane = 0;
    for (auto _ : state) {
        plane = 1 - plane;
        CurrentPlane = form->LoadPlane(1 + plane, 0);
        form->FeldShow2();
        benchmark::DoNotOptimize(CurrentPlane->Count());
    }
    if (CurrentPlane->Count() != side * side) state.SkipWithError("wrong plane size");
}

// Arg: the side of the square plane.
void BM_PlaneSwitchLarge(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    FillPointSet(2, side, side);
    DebugMode = false;
    SwitchPlanes(state, side);
    state.counters["points"] = PointCount();
}
BENCHMARK(BM_PlaneSwitchLarge)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: the side of the square plane; points 0.25 m apart with coordinates rounded to 0.1 m as
// the readers store them (0, 0.2, 0.5, 0.8, 1.0 ... m): every fifth pixel row and column of
// the map is filled from the nearest sample.
void BM_PlaneSwitchQuarterMetre(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ClearFeld2Dim();
    for (int p = 1; p <= 2; ++p)
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                const double x = static_cast<double>(RoundDigits(1, -0.125 * side + 0.25 * i));
                const double y = static_cast<double>(RoundDigits(1, -0.125 * side + 0.25 * j));
                const double r2 = x * x + y * y + p * p;
                AppendFieldPoint(x, y, p, 400 / r2, 0, 0, 0);
            }
    HasEPlanes = true;
    Power = 100;
    PowerShow = 750;
    FieldShown = true;
    DebugMode = false;
    SwitchPlanes(state, side);
    state.counters["pixels"] = static_cast<double>(form->ImageFeld->Picture()->Bitmap()->Width()) *
                               form->ImageFeld->Picture()->Bitmap()->Height();
}
BENCHMARK(BM_PlaneSwitchQuarterMetre)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of the switch alone: Arg 0 the plane load, 1 the picture of a loaded plane.
void BM_PlaneSwitchLargePart(benchmark::State& state) {
    FillPointSet(2, 1000, 1000);
    DebugMode = false;
    CurrentPlane = form->LoadPlane(1, 0);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            auto p = form->LoadPlane(2, 0);
            benchmark::DoNotOptimize(p->Count());
        } else {
            form->FeldShow2();
        }
    }
}
BENCHMARK(BM_PlaneSwitchLargePart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nine samples up to 819 m apart, two of them 0,1 m apart: a map of 8192 x 8192 pixels that is
// white but for the columns beside the samples, which the gap filling colours.
void BM_SparseLargestMap(benchmark::State& state) {
    auto plane = std::make_unique<TSkalarFeld2>();
    for (const double y : {0.0, 409.5, 819.1})
        for (const double x : {0.0, 409.5, 819.1}) plane->Add(x, y, 10 + x / 100 + y / 50);
    plane->Add(0.1, 0, 10);
    CurrentPlane = std::move(plane);
    Power = 100;
    PowerShow = 750;
    DebugMode = false;
    for (auto _ : state) form->FeldShow2();
    if (form->ImageFeld->Picture()->Bitmap()->Width() != 8192) state.SkipWithError("wrong map size");
}
BENCHMARK(BM_SparseLargestMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    HeadlessViewer viewer;
    viewer.StartUp();
    form = viewer.form;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
