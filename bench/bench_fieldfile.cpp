// Loading a field file of 1,000,000 points (100 planes of 100 x 100, 56 MB of point arrays)
// headless: "&Öffnen" as LoadFDRDatei runs it, from the file to the shown first plane. The
// progress window's short pause at its end counts in the real time only.
//
// BM_LoadFieldFile opens the file again and again in one program (warm: each open finds the
// memory the last one gave back); its CPU time is the figure to compare. BM_LoadFieldFileCold
// opens it once in a fresh program each time (this program started anew with --open-once FILE),
// where every page the open needs is touched for the first time; its time is that program's
// open alone (manual time), its counters that open's CPU time and page faults. Both count the
// minor page faults of an open ("faults").
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "BenchField.h"
#include "tests/support/HeadlessViewer.h"
#include "viewer/FeldorU.h"

using namespace FeldorU;

namespace {

TFormFeldor* form = nullptr;
std::string fieldFile;

struct Usage {
    double cpuSeconds;
    long minorFaults;
};

Usage Now() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return {seconds(r.ru_utime) + seconds(r.ru_stime), r.ru_minflt};
}

void BM_LoadFieldFile(benchmark::State& state) {
    DebugMode = false;
    long faults = 0;
    for (auto _ : state) {
        const Usage before = Now();
        form->LoadFDRDatei(fieldFile);
        faults += Now().minorFaults - before.minorFaults;
        benchmark::DoNotOptimize(tE.data());
    }
    state.counters["points"] = PointCount();
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_LoadFieldFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One open in a fresh program; prints "real_s cpu_s faults points".
int OpenOnce(const std::string& file) {
    HeadlessViewer viewer;
    viewer.StartUp();
    DebugMode = false;
    const Usage before = Now();
    const auto start = std::chrono::steady_clock::now();
    viewer.form->LoadFDRDatei(file);
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - start;
    const Usage after = Now();
    std::printf("%.6f %.6f %ld %d\n", real.count(), after.cpuSeconds - before.cpuSeconds,
                after.minorFaults - before.minorFaults, PointCount());
    return 0;
}

void BM_LoadFieldFileCold(benchmark::State& state) {
    const std::string command =
        std::filesystem::read_symlink("/proc/self/exe").string() + " --open-once " + fieldFile;
    double cpu = 0, faults = 0, points = 0;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        double real = 0, cpuOnce = 0;
        long faultsOnce = 0;
        int pointsOnce = 0;
        const bool read = child && std::fscanf(child, "%lf %lf %ld %d", &real, &cpuOnce,
                                               &faultsOnce, &pointsOnce) == 4;
        if (child) pclose(child);
        if (!read) {
            state.SkipWithError("the fresh program did not open the file");
            return;
        }
        state.SetIterationTime(real);
        cpu += cpuOnce;
        faults += static_cast<double>(faultsOnce);
        points = pointsOnce;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
    state.counters["faults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
    state.counters["points"] = points;
}

BENCHMARK(BM_LoadFieldFileCold)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--open-once") == 0) return OpenOnce(argv[2]);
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
