#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace ls::testing {

// A headless world with one canvas, helpers to build UI objects on the UI layer, and pointer gestures
// that go through injected input, as a device would.
class UiFixture : public ::testing::Test {
protected:
    explicit UiFixture(WorldOptions options = {}) : world(options) {
        GameObject* go = GameObject::Create("Canvas");
        go->setLayer(LayerMask::kUI);
        canvas = go->AddComponent<Canvas>();
        go->AddComponent<RectTransform>();
    }

    World world;
    Canvas* canvas = nullptr;

    // An object with a rectangle: centred on its anchor point by default.
    RectTransform* Element(const char* name, Transform* parent, Vector2 position, Vector2 size,
                           Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvas->transform());
        go->setLayer(LayerMask::kUI);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    Image* MakeImage(const char* name, Vector2 position, Vector2 size, Transform* parent = nullptr) {
        return Element(name, parent, position, size)->gameObject()->AddComponent<Image>();
    }
    Button* MakeButton(const char* name, Vector2 position, Vector2 size, int* clicks = nullptr) {
        Image* img = MakeImage(name, position, size);
        Button* b = img->gameObject()->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Canvas positions at the reference size are screen pixels from the bottom left; the canvas centre is
    // (640, 360).
    static Vector2 Centre(Vector2 offset = {}) { return {640 + offset.x, 360 + offset.y}; }

    void MousePress(Vector2 at) {
        InputInjector::MoveMouse(at);
        InputInjector::MouseButton(0, true);
        world.Frame();
    }
    void MouseRelease(Vector2 at) {
        InputInjector::MoveMouse(at);
        InputInjector::MouseButton(0, false);
        world.Frame();
    }
    void FingerDown(int id, Vector2 at) {
        InputInjector::TouchBegan(id, at);
        world.Frame();
    }
    void FingerMove(int id, Vector2 at) {
        InputInjector::TouchMoved(id, at);
        world.Frame();
    }
    void FingerUp(int id) {
        InputInjector::TouchEnded(id);
        world.Frame();
    }
    const ScreenDrawList& Drawn() const { return UISystem::Get()->drawList(); }
};

}  // namespace ls::testing
