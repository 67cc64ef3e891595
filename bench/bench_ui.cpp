// Per-frame cost of the retained UI: laying out and recording a canvas of 200 elements (the work done before
// every immediate-mode pass), routing a finger dragging a slider over it, laying out its texts into glyph
// quads as a window backend does, and a whole headless frame with that canvas. Baseline: the same 200
// rectangles and texts recorded through the immediate-mode pass, which does no layout.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/support/AllocationCounter.h"

LS_DEFINE_ALLOCATION_COUNTER

using namespace ls;

namespace {

RectTransform* Element(const char* name, Transform* parent, Vector2 pos, Vector2 size,
                       Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name, parent);
    go->setLayer(LayerMask::kUI);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// A level-selection screen: 10 panels of 10 buttons, each button an image with a text child (200 graphics
// under 110 rectangles), plus a zoom slider. Returns the slider.
Slider* BuildCanvas() {
    GameObject* root = GameObject::Create("Canvas");
    root->setLayer(LayerMask::kUI);
    root->AddComponent<Canvas>();
    root->AddComponent<RectTransform>();
    for (int p = 0; p < 10; ++p) {
        RectTransform* panel = Element("Panel", root->transform(), {0, 0}, {-40, 60}, {0, 0});
        panel->anchorMax = {1, 0};
        panel->anchoredPosition = {0, 40.0f + 64.0f * static_cast<float>(p)};
        for (int b = 0; b < 10; ++b) {
            RectTransform* br = Element("Level", panel->transform(),
                                        {60.0f + 120.0f * static_cast<float>(b), 0}, {110, 56}, {0, 0.5f});
            br->gameObject()->AddComponent<Image>();
            br->gameObject()->AddComponent<Button>();
            Text* t =
                Element("Label", br->transform(), {0, 0}, {110, 56})->gameObject()->AddComponent<Text>();
            char label[32];
            std::snprintf(label, sizeof label, "Level <color=yellow>%d</color>", p * 10 + b + 1);
            t->text = label;
            t->fontSize = 18;
            t->alignment = TextAnchor::MiddleCenter;
        }
    }
    RectTransform* sr = Element("Zoom", root->transform(), {-60, 0}, {30, 400}, {1, 0.5f});
    sr->gameObject()->AddComponent<Image>();
    RectTransform* fill = Element("Fill", sr->transform(), {0, 0}, {0, 0});
    fill->gameObject()->AddComponent<Image>();
    Slider* s = sr->gameObject()->AddComponent<Slider>();
    s->direction = SliderDirection::BottomToTop;
    s->fillRect = fill;
    s->maxValue = 3;
    return s;
}

void Report(benchmark::State& state, const ls::testing::AllocationScope& a) {
    state.counters["allocs/frame"] = static_cast<double>(a.count()) / static_cast<double>(state.iterations());
}

void BM_CanvasLayoutAndDraw200(benchmark::State& state) {
    World world;
    BuildCanvas();
    world.RunFrames(3);
    UISystem* ui = UISystem::Get();
    ls::testing::AllocationScope allocations;
    for (auto _ : state) {
        ui->BeginGUI();
        benchmark::DoNotOptimize(ui->drawList().size());
    }
    Report(state, allocations);
    state.counters["commands"] = static_cast<double>(ui->drawList().size());
}
BENCHMARK(BM_CanvasLayoutAndDraw200);

void BM_CanvasRoutingFingerOnSlider(benchmark::State& state) {
    World world;
    BuildCanvas();
    world.RunFrames(2);
    InputInjector::TouchBegan(0, {1280 - 60, 200});
    world.Frame();
    UISystem* ui = UISystem::Get();
    long i = 0;
    ls::testing::AllocationScope allocations;
    for (auto _ : state) {
        InputInjector::TouchMoved(0, {1280 - 60, 200.0f + static_cast<float>(i++ % 300)});
        world.Frame();  // input, routing, layout and drawing of the whole frame
        benchmark::DoNotOptimize(ui->drawList().size());
    }
    Report(state, allocations);
}
BENCHMARK(BM_CanvasRoutingFingerOnSlider);

void BM_CanvasFrameIdle(benchmark::State& state) {
    World world;
    BuildCanvas();
    world.RunFrames(3);
    ls::testing::AllocationScope allocations;
    for (auto _ : state) world.Frame();
    Report(state, allocations);
}
BENCHMARK(BM_CanvasFrameIdle);

// The same canvas played with the keys: a whole idle frame while the focus shows (one hit test for the
// focused control, four outline commands), and a whole frame with an arrow key pressed (every control's
// reachability, then the step).
void BM_CanvasFrameFocusShown(benchmark::State& state) {
    World world;
    BuildCanvas();
    World::Get().FindObjectOfType<Canvas>()->navigation = true;
    world.RunFrames(2);
    InputInjector::KeyDown(KeyCode::DownArrow);
    world.Frame();
    InputInjector::KeyUp(KeyCode::DownArrow);
    world.RunFrames(2);
    if (!UISystem::Get()->focusShown()) state.SkipWithError("no focus shown");
    ls::testing::AllocationScope allocations;
    for (auto _ : state) world.Frame();
    Report(state, allocations);
}
BENCHMARK(BM_CanvasFrameFocusShown);

void BM_CanvasFrameArrowKey(benchmark::State& state) {
    World world;
    BuildCanvas();
    World::Get().FindObjectOfType<Canvas>()->navigation = true;
    world.RunFrames(2);
    long i = 0;
    ls::testing::AllocationScope allocations;
    for (auto _ : state) {
        // Down on even frames, released on odd ones: every other frame moves the focus.
        InputInjector::Key((i / 20) % 2 ? KeyCode::UpArrow : KeyCode::DownArrow, i % 2 == 0);
        ++i;
        world.Frame();
    }
    Report(state, allocations);
}
BENCHMARK(BM_CanvasFrameArrowKey);

void BM_EmptyFrame(benchmark::State& state) {
    // Baseline for the frame: the same world without a canvas.
    World world;
    world.RunFrames(3);
    for (auto _ : state) world.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_TextLayoutOfCanvas(benchmark::State& state) {
    // What a window backend adds: glyph quads for every text command of the canvas.
    World world;
    BuildCanvas();
    world.RunFrames(3);
    const ScreenDrawList& list = UISystem::Get()->drawList();
    TextLayout layout;
    long glyphs = 0;
    for (int warm = 0; warm < 2; ++warm)
        for (const ScreenDrawCommand& c : list.commands())
            if (c.kind == ScreenDrawKind::Label) Font::LayoutCommand(c, layout);
    ls::testing::AllocationScope allocations;
    for (auto _ : state) {
        glyphs = 0;
        for (const ScreenDrawCommand& c : list.commands())
            if (c.kind == ScreenDrawKind::Label) {
                Font::LayoutCommand(c, layout);
                glyphs += static_cast<long>(layout.quads.size());
            }
        benchmark::DoNotOptimize(glyphs);
    }
    Report(state, allocations);
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_TextLayoutOfCanvas);

// Records the same 100 images and 100 labels through the immediate-mode pass.
class ImmediateScreen : public Behaviour {
public:
    void OnGUI() override {
        for (int p = 0; p < 10; ++p)
            for (int b = 0; b < 10; ++b) {
                const Rect r(25.0f + 120.0f * static_cast<float>(b),
                             720.0f - 98 - 64.0f * static_cast<float>(p), 110, 56);
                GUI::DrawTexture(r, Texture2D::whiteTexture());
                std::snprintf(label_, sizeof label_, "Level <color=yellow>%d</color>", p * 10 + b + 1);
                GUI::Label(r, label_);
            }
    }

private:
    char label_[32] = {};
};

void BM_ImmediatePass200(benchmark::State& state) {
    World world;
    GameObject::Create("HUD")->AddComponent<ImmediateScreen>();
    world.RunFrames(3);
    GuiSystem* gui = GuiSystem::Get();
    auto* painter = World::Get().FindObjectOfType<ImmediateScreen>();
    ls::testing::AllocationScope allocations;
    for (auto _ : state) {
        gui->BeginGUI();
        painter->OnGUI();
        gui->EndGUI();
        benchmark::DoNotOptimize(gui->lastFrame().size());
    }
    Report(state, allocations);
}
BENCHMARK(BM_ImmediatePass200);

}  // namespace

BENCHMARK_MAIN();
