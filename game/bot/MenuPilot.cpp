/*
 * Turns a button's label into an injected mouse click spread over two calls. Click resolves the
 * label through Find, moves the pointer and presses; the next Step releases, with pressed_
 * carrying the state between them. Find presses nothing, so callers can also use it to probe for a
 * panel.
 */
#include "game/bot/MenuPilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace ls {

namespace {
// The centre of a button's rectangle in input pixels (bottom-left origin), when it has a size.
bool Centre(const Button& b, Vector2& at) {
    const RectTransform* rt = b.GetComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->screenRect();  // top-left origin
    if (r.width <= 0 || r.height <= 0) return false;
    // Flips y: on a 1080-high screen, a rectangle at y 100 and 40 high has its middle 120 from the
    // top, so 960 from the bottom.
    at = Vector2(r.x + r.width * 0.5f, static_cast<float>(Screen::height()) - (r.y + r.height * 0.5f));
    return true;
}

bool Says(const Button& b, const std::string& label) {
    // The whole text must match, so "Next" does not find a "Next Wave" button.
    for (const Text* t : b.gameObject()->GetComponentsInChildren<Text>())
        if (t->isActiveAndEnabled() && t->text == label) return true;
    return false;
}

// What the pointer would reach at `at` is the button or a part of it.
bool OnTop(const Button& b, Vector2 at) {
    UISystem* ui = UISystem::Get();
    const Graphic* hit = ui ? ui->Raycast(at) : nullptr;
    if (!hit) return false;
    for (const Transform* t = hit->transform(); t; t = t->parent())
        if (t == b.transform()) return true;
    return false;
}
}  // namespace

Button* MenuPilot::Find(const std::string& label) {
    for (Button* b : World::Get().FindObjectsOfType<Button>()) {
        Vector2 at;
        if (!b->isActiveAndEnabled() || !b->interactable || !Says(*b, label) || !Centre(*b, at)) continue;
        if (OnTop(*b, at)) return b;
    }
    return nullptr;
}

bool MenuPilot::Click(const std::string& label) {
    // One press at a time: refused until Step has released the last.
    if (pressed_) return false;
    Button* b = Find(label);
    Vector2 at;
    if (!b || !Centre(*b, at)) return false;
    InputInjector::MoveMouse(at);
    InputInjector::MouseButton(0, true);
    pressed_ = true;
    return true;
}

// Still true on the releasing call, so SniperBot waits one more frame before acting.
bool MenuPilot::Step() {
    if (!pressed_) return false;
    InputInjector::MouseButton(0, false);
    pressed_ = false;
    return true;
}

}  // namespace ls
