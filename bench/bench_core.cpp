// Per-frame costs of the engine core: hook dispatch, idle components, copies, scene loading, routines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

using namespace ls;

namespace {
class Spinner : public Behaviour {
public:
    float angle = 0;
    float speed = 1;
    void Update() override { angle += speed * Time::deltaTime; }
    template <class B>
    static void Describe(B& b) {
        b.Field("angle", &Spinner::angle);
        b.Field("speed", &Spinner::speed);
    }
};
LS_COMPONENT(Spinner);

class Idle : public Behaviour {
public:
    int value = 0;
};

class Ticker : public Behaviour {
public:
    int ticks = 0;
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

void BM_DispatchUpdate10k(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) GameObject::Create("s")->AddComponent<Spinner>();
    world.Frame();
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DispatchUpdate10k);

void BM_PlainVirtualLoop10k(benchmark::State& state) {
    // The baseline: the same components, called through a plain loop of virtual calls.
    World world;
    std::vector<Behaviour*> list;
    for (int i = 0; i < 10000; ++i) list.push_back(GameObject::Create("s")->AddComponent<Spinner>());
    world.Frame();
    for (auto _ : state) {
        for (Behaviour* b : list) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainVirtualLoop10k);

void BM_EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_Frame10kIdleComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) GameObject::Create("i")->AddComponent<Idle>();
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_Frame10kIdleComponents);

GameObject* BuildTree(int count) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Spinner>();
    std::vector<GameObject*> all{root};
    for (int i = 1; i < count; ++i) {
        GameObject* go = GameObject::Create("part", all[(i - 1) / 3]->transform());
        go->AddComponent<Spinner>()->speed = static_cast<float>(i);
        all.push_back(go);
    }
    return root;
}

void BM_Instantiate40(benchmark::State& state) {
    World world;
    GameObject* tpl = BuildTree(40);
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.push_back(world.Instantiate(tpl));
        if (made.size() == 100) {
            state.PauseTiming();
            for (GameObject* g : made) Destroy(g);
            world.Frame();
            made.clear();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_Instantiate40);

void BM_LoadScene2000(benchmark::State& state) {
    Json doc = Json::object();
    Json objs = Json::array();
    for (int i = 0; i < 2000; ++i) {
        Json o = {{"name", "obj" + std::to_string(i)},
                  {"position", {i % 50, 0, i / 50}},
                  {"rotation", {0, i % 360, 0}},
                  {"components", Json::array({{{"type", "Spinner"}, {"speed", i * 0.5}}})}};
        objs.push_back(o);
    }
    doc["objects"] = objs;
    std::string text = doc.dump();
    World world;
    for (auto _ : state) {
        // Parsing the file text is part of loading.
        Json parsed = Json::parse(text);
        std::string err;
        if (!world.LoadSceneDocument(parsed, "bench.json", err)) state.SkipWithError(err.c_str());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

void BM_StartAndResume10kRoutines(benchmark::State& state) {
    World world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 100; ++i) tickers.push_back(GameObject::Create("t")->AddComponent<Ticker>());
    world.Frame();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) tickers[i % 100]->StartCoroutine(tickers[i % 100]->Loop());
        world.Frame();  // every routine resumes once
        state.PauseTiming();
        for (Ticker* t : tickers) t->StopAllCoroutines();
        world.Frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StartAndResume10kRoutines)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
