// Loading a field file of 1,000,000 points (100 planes of 100 x 100, 56 MB of point arrays)
// headless: "&Öffnen" as LoadFDRDatei runs it, from the file to the shown first plane. The
// progress window's short pause at its end counts in the real time only; the CPU time is the
// figure to compare.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchField.h"
#include "tests/support/HeadlessViewer.h"
#include "viewer/FeldorU.h"

using namespace FeldorU;

namespace {

TFormFeldor* form = nullptr;
std::string fieldFile;

void BM_LoadFieldFile(benchmark::State& state) {
    DebugMode = false;
    for (auto _ : state) {
        form->LoadFDRDatei(fieldFile);
        benchmark::DoNotOptimize(tE.data());
    }
    state.counters["points"] = PointCount();
}

BENCHMARK(BM_LoadFieldFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    HeadlessViewer viewer;
    viewer.StartUp();
    form = viewer.form;
    fieldFile = viewer.dir + "/feld.fdr";
    FillDipoleField(100, 100, 100, -25, -25, 0.5);
    form->SaveFDRDatei(fieldFile);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
