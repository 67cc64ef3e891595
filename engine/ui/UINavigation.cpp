// The keyboard and game-pad half of the UI system: focus, moving it (arrows, d-pad, left stick),
// submitting and cancelling.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace ls {

namespace {
// The pad's d-pad, as the platform numbers its buttons.
constexpr int kPadUp = 11, kPadDown = 12, kPadLeft = 13, kPadRight = 14;

bool Pressed(KeyCode key, int padButton) {
    return Input::GetKeyDown(key) || Input::GetKeyDown(GamepadButtonKey(padButton));
}

// A left-stick axis as a d-pad: a push past half way is one step, and it steps again only once it has come
// back towards the middle (or over to the other side). `held` is the side it is pushed to, -1, 0 or 1.
int StickStep(float v, int& held) {
    constexpr float kPush = 0.5f, kLetGo = 0.3f;
    if (held != 0 && v * static_cast<float>(held) > kLetGo) return 0;
    held = v > kPush ? 1 : v < -kPush ? -1 : 0;
    return held;
}

bool OnNavigationCanvas(const Selectable* s) {
    for (Transform* t = s->transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            if (c->navigation) return true;
    return false;
}

// Reading order: top to bottom, then left to right (screen y runs down).
bool Before(const Rect& a, const Rect& b) {
    const Vector2 ca = a.center(), cb = b.center();
    if (ca.y != cb.y) return ca.y < cb.y;
    return ca.x < cb.x;
}
}  // namespace

Selectable* UISystem::focused() const {
    return focus_.get();
}

void UISystem::SetFocus(Selectable* s) {
    if (Selectable* old = focus_.get()) old->focused_ = false;
    focus_.reset(s);
    focusShown_ = s != nullptr;
    if (s) s->focused_ = true;
}

int UISystem::ReachableDepth(const Selectable* s) const {
    if (!s || !s->IsInteractable() || !OnNavigationCanvas(s)) return -1;
    const auto* rt = s->GetComponent<RectTransform>();
    if (!rt || rt->screenRect().width <= 0 || rt->screenRect().height <= 0) return -1;
    // Reachable as a tap at its centre would be: a dialog or overlay on top hides it.
    const int top = HitIndex(rt->screenRect().center());
    return top >= 0 && HandlerFor(elements_[top].handle.get()) == s ? top : -1;
}

void UISystem::GatherReachable() {
    reachable_.clear();
    for (Selectable* s : selectables_)
        if (const int depth = ReachableDepth(s); depth >= 0)
            reachable_.push_back({s, s->GetComponent<RectTransform>()->screenRect(), depth});
}

const UISystem::Reachable* UISystem::FindReachable(const Selectable* s) const {
    for (const Reachable& r : reachable_)
        if (r.control == s) return &r;
    return nullptr;
}

Selectable* UISystem::FirstReachable() const {
    const Reachable* best = nullptr;
    for (const Reachable& r : reachable_)
        if (!best || Before(r.screen, best->screen)) best = &r;
    return best ? best->control : nullptr;
}

// The nearest control whose centre lies ahead in `direction`, sideways offsets counting double, so the
// neighbour in the same row or column wins over a nearer one off to the side.
Selectable* UISystem::Step(Vector2 direction) const {
    const Reachable* from = FindReachable(focus_.get());
    if (!from) return FirstReachable();
    const Vector2 c = from->screen.center();
    const Reachable* best = nullptr;
    float bestScore = 0;
    for (const Reachable& r : reachable_) {
        if (&r == from) continue;
        const Vector2 v{r.screen.center().x - c.x, r.screen.center().y - c.y};
        const float ahead = v.x * direction.x + v.y * direction.y;
        if (ahead <= 0.5f) continue;
        const float aside = std::fabs(v.x * direction.y - v.y * direction.x);
        const float score = ahead + 2 * aside;
        if (!best || score < bestScore) {
            best = &r;
            bestScore = score;
        }
    }
    return best ? best->control : from->control;
}

Selectable* UISystem::Tab(bool backwards) const {
    const Reachable* from = FindReachable(focus_.get());
    if (!from) return FirstReachable();
    // The next in reading order after the focused one, wrapping round.
    const Reachable* next = nullptr;
    const Reachable* wrap = nullptr;
    for (const Reachable& r : reachable_) {
        if (&r == from) continue;
        const bool after = backwards ? Before(r.screen, from->screen) : Before(from->screen, r.screen);
        if (after && (!next || (backwards ? Before(next->screen, r.screen) : Before(r.screen, next->screen))))
            next = &r;
        if (!wrap || (backwards ? Before(wrap->screen, r.screen) : Before(r.screen, wrap->screen))) wrap = &r;
    }
    const Reachable* to = next ? next : wrap;
    return to ? to->control : from->control;
}

Selectable* UISystem::TopmostCancel() const {
    const Reachable* best = nullptr;
    for (const Reachable& r : reachable_)
        if (r.control->answersCancel() && (!best || r.depth > best->depth)) best = &r;
    return best ? best->control : nullptr;
}

void UISystem::Navigate() {
    const GamepadState& pad = Input::gamepad();
    const int stickX = StickStep(pad.connected ? pad.axis(GamepadAxis::LeftX) : 0.0f, stickHeldX_);
    const int stickY =
        StickStep(pad.connected ? pad.axis(GamepadAxis::LeftY) : 0.0f, stickHeldY_);  // up is +
    const bool up = Pressed(KeyCode::UpArrow, kPadUp) || stickY > 0;
    const bool down = Pressed(KeyCode::DownArrow, kPadDown) || stickY < 0;
    const bool left = Pressed(KeyCode::LeftArrow, kPadLeft) || stickX < 0;
    const bool right = Pressed(KeyCode::RightArrow, kPadRight) || stickX > 0;
    const bool tab = Input::GetKeyDown(KeyCode::Tab);
    // Alt+Enter belongs to the window (full screen), not to the focused control.
    const bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    const bool submit = Input::GetButtonDown("Submit") && !alt;
    const bool cancel = Input::GetButtonDown("Cancel");
    const bool moved = up || down || left || right || tab;
    const bool keys = moved || submit || cancel;
    if (!keys && !focusShown_) return;
    // A play's canvases take no keys: they cost nothing here (the focus shown stays for the next menu).
    bool navigable = false;
    for (const Canvas* c : canvases_) navigable |= c->navigation && c->isActiveAndEnabled();
    if (!navigable) return;
    // A steady frame checks the focused control alone, with one hit test.
    if (!keys && ReachableDepth(focus_.get()) >= 0) return;
    // Keys are rare: lay out now, so a key in a scene's first frame finds its controls.
    if (keys) Layout();
    GatherReachable();

    Selectable* focus = focus_.get();
    const bool reachable = focus && FindReachable(focus);
    // A dialog opened over the focused control, or the control went (with its scene): the focus moves to
    // what is left, once there is something.
    bool refocused = false;
    if (focusShown_ && !reachable) {
        // Back to the control a closed dialog covered, else the first.
        Selectable* was = covered_.get();
        Selectable* to = was && FindReachable(was) ? was : FirstReachable();
        if (to) {
            covered_.reset(to == was ? nullptr : focus);
            SetFocus(to);
            refocused = true;
        }
    }

    if (cancel) {
        if (Selectable* c = TopmostCancel()) {
            c->OnSubmit();
            return;
        }
    }
    if (submit) {
        // Never press a control the focus has only just moved to.
        if (refocused) return;
        if (focusShown_ && focus_ && FindReachable(focus_.get()))
            focus_->OnSubmit();
        else
            SetFocus(reachable ? focus : FirstReachable());
        return;
    }
    if (!moved) return;
    if (!focusShown_) {
        // The first key shows the focus where it was (the last control pressed) or on the first control.
        SetFocus(reachable ? focus : FirstReachable());
        return;
    }
    Selectable* to = nullptr;
    if (tab)
        to = Tab(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
    else
        to = Step({right ? 1.0f : left ? -1.0f : 0.0f, down ? 1.0f : up ? -1.0f : 0.0f});
    if (to) SetFocus(to);
}

void UISystem::DrawFocus() {
    const Selectable* s = focusShown_ ? focus_.get() : nullptr;
    if (!s || !s->isActiveAndEnabled()) return;
    // Only while a tap could reach it (drawn after this frame's layout, so a dialog just opened hides it).
    const int top = ReachableDepth(s);
    if (top < 0) return;
    const auto* rt = s->GetComponent<RectTransform>();
    const float w = std::max(2.0f, focusOutline * elements_[top].scale);
    const Rect r = rt->screenRect();
    const Rect sides[] = {{r.x - w, r.y - w, r.width + 2 * w, w},
                          {r.x - w, r.yMax(), r.width + 2 * w, w},
                          {r.x - w, r.y, w, r.height},
                          {r.xMax(), r.y, w, r.height}};
    for (const Rect& side : sides) {
        ScreenDrawCommand& c = list_.Add(ScreenDrawKind::Texture, side);
        c.texture = Texture2D::whiteTexture().get();
        c.tint = focusColor;
    }
}

}  // namespace ls
