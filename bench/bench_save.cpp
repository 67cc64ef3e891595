// Save and load of the progress record, through the file system, against raw file I/O of the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SaveFileCodec.h"

namespace {

// A record with progress in every field, as a player would have after some play.
ls::GameData Played() {
    ls::GameData d;
    d.balance = 123456;
    d.Diamonds = 78;
    d.levelsUnlocked = 17;
    d.survivalRecord = 345.25f;
    for (int i = 0; i < 5; ++i) d.carData[i] = {i, i, 1, 2, 3, 1, 2, 3, 1, i < 3};
    return d;
}

// One data folder under /tmp for the whole run.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        ls::DataFolder::SetPath(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};
Folder& TheFolder() {
    static Folder f;
    return f;
}

void BM_SaveData(benchmark::State& state) {
    TheFolder();
    const ls::GameData data = Played();
    for (auto _ : state) ls::SaveAndLoadManager::SaveData(data);
}
BENCHMARK(BM_SaveData);

void BM_LoadData(benchmark::State& state) {
    TheFolder();
    ls::SaveAndLoadManager::SaveData(Played());
    for (auto _ : state) benchmark::DoNotOptimize(ls::SaveAndLoadManager::LoadData());
}
BENCHMARK(BM_LoadData);

// The cost of also waiting for the disk before the rename (not what the game does).
void BM_SaveDataFlushedToDisk(benchmark::State& state) {
    const auto file = TheFolder().path / "flushed";
    const ls::GameData data = Played();
    for (auto _ : state) ls::WriteFileAtomically(file, ls::EncodeSave(data), ls::Flush::ToDisk);
}
BENCHMARK(BM_SaveDataFlushedToDisk)->Unit(benchmark::kMillisecond);

void BM_EncodeOnly(benchmark::State& state) {
    const ls::GameData data = Played();
    for (auto _ : state) benchmark::DoNotOptimize(ls::EncodeSave(data));
}
BENCHMARK(BM_EncodeOnly);

void BM_DecodeOnly(benchmark::State& state) {
    const auto bytes = ls::EncodeSave(Played());
    for (auto _ : state) benchmark::DoNotOptimize(ls::DecodeSave(bytes));
}
BENCHMARK(BM_DecodeOnly);

// Baselines: the same bytes with plain stdio, no encoding, no temporary file, no rename.
void BM_RawFileWrite(benchmark::State& state) {
    const auto file = TheFolder().path / "raw";
    const auto bytes = ls::EncodeSave(Played());
    for (auto _ : state) {
        FILE* f = std::fopen(file.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
BENCHMARK(BM_RawFileWrite);

void BM_RawFileRead(benchmark::State& state) {
    const auto file = TheFolder().path / "raw";
    const auto bytes = ls::EncodeSave(Played());
    ls::WriteFileAtomically(file, bytes);
    std::vector<std::uint8_t> buffer(bytes.size());
    for (auto _ : state) {
        FILE* f = std::fopen(file.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(BM_RawFileRead);

}  // namespace

BENCHMARK_MAIN();
