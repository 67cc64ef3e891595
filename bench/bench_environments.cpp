// The gameplay scene in each of the five environments (argument: Desert, DesertNight, Tropical, Volcanic,
// African), headless: loading a play up to its first frames with the navigation mesh of the new ground
// baked afresh (`cached:0`, an empty cache folder each time) or read from the cache (`cached:1`), and the
// process's resident memory once the play is loaded. Run one benchmark per process for the memory figure:
// `build/debug/bench/bench_environments --benchmark_filter='BM_EnvironmentPlayLoad/2/1'`.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"
#include "tests/support/EnvironmentPlay.h"

using namespace ls;

namespace {

double ResidentMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

void BM_EnvironmentPlayLoad(benchmark::State& state) {
    const int env = static_cast<int>(state.range(0));
    const bool cached = state.range(1) != 0;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "longshot-bench-navigation";
    double bakeSeconds = 0, polygons = 0;
    int runs = 0;
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        if (!cached) std::filesystem::remove_all(folder);
        state.ResumeTiming();
        World world;
        NavigationWorld* nav = NavigationWorld::Get();
        if (nav) nav->cacheFolder = folder.string();
        if (!ls::testing::LoadEnvironmentPlay(world, env, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (nav) {
            if (cached && !nav->lastBake().fromCache) {  // the first load of a cached run fills the cache
                state.SkipWithError("the navigation mesh was not read from the cache");
                return;
            }
            bakeSeconds += nav->lastBake().seconds;
            polygons = nav->lastBake().polygons;
        }
        ++runs;
        state.counters["rss_MB"] = ResidentMegabytes("VmRSS:");
    }
    state.counters["nav_ms"] = runs ? 1000.0 * bakeSeconds / runs : 0;
    state.counters["polygons"] = polygons;
    state.counters["peak_rss_MB"] = ResidentMegabytes("VmHWM:");
    static const char* names[] = {"Desert", "DesertNight", "Tropical", "Volcanic", "African"};
    state.SetLabel(std::string(names[env]) + (cached ? ", navigation from the cache" : ", navigation baked"));
}

// The cached runs fill the cache in a set-up load first, so every timed load reads it.
void FillCache(const benchmark::State& state) {
    if (state.range(1) == 0) return;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "longshot-bench-navigation";
    std::filesystem::remove_all(folder);
    World world;
    if (NavigationWorld* nav = NavigationWorld::Get()) nav->cacheFolder = folder.string();
    std::string error;
    ls::testing::LoadEnvironmentPlay(world, static_cast<int>(state.range(0)), error);
}

BENCHMARK(BM_EnvironmentPlayLoad)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"env", "cached"})
    ->Setup(FillCache)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
