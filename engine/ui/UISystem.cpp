/*
 * Builds one flat list of graphics with their screen rectangles, which drawing and hit testing
 * both read. Layout orders the root canvases and Walk appends each tree's graphics back to front.
 * BeginFrame hit tests that list to send presses, drags and releases to controls, then lets the
 * keys move the focus; BeginGUI updates the controls, lays out again and records the drawing.
 * Canvases and controls are held as raw pointers, so they must unregister before they die.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace ls {

namespace {
template <class T>
void Remove(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

// Half-open, so neighbours sharing an edge never both catch a point and empty rectangles catch none.
bool Inside(const Rect& r, Vector2 p) {
    return r.Contains(p);
}

Vector2 ScreenDown(Vector2 bottomLeft) {
    // Input counts y up from the bottom, the layout down from the top: with a height of 1080, y 80
    // becomes 1000.
    return {bottomLeft.x, static_cast<float>(Screen::height()) - bottomLeft.y};
}
}  // namespace

UISystem::UISystem(World& world) : world_(world) {
    // -1 marks a free slot; the zeros the array starts with would read as slots taken by finger 0.
    fingerIds_.fill(-1);
}
UISystem::~UISystem() = default;

UISystem* UISystem::Get() {
    World* w = World::TryGet();
    return w ? w->GetSubsystem<UISystem>() : nullptr;
}

void UISystem::Register(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UISystem::Unregister(Canvas* c) {
    Remove(canvases_, c);
    Remove(drawOrder_, c);
}
void UISystem::Register(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end())
        selectables_.push_back(s);
}
void UISystem::Unregister(Selectable* s) {
    Remove(selectables_, s);
}

void UISystem::SceneUnloading() {
    // Objects going away take their presses with them; handles would read as none, but a stale layout
    // must not be hit-tested before the next one.
    elements_.clear();
}

void UISystem::Layout() {
    // Root canvases (no canvas above them) by sorting order, then enlistment order; insertion keeps it
    // stable without allocating.
    drawOrder_.clear();
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (Transform* t = c->transform()->parent(); t && !nested; t = t->parent())
            if (Canvas* outer = t->gameObject()->GetComponent<Canvas>(); outer && outer->isActiveAndEnabled())
                nested = true;
        if (nested) continue;
        drawOrder_.push_back(c);
        // Stops at the first canvas of equal or lower order: a 0 arriving after 0 and 5 lands
        // between them.
        for (size_t j = drawOrder_.size() - 1; j > 0 && drawOrder_[j - 1]->sortingOrder > c->sortingOrder;
             --j)
            std::swap(drawOrder_[j - 1], drawOrder_[j]);
    }
    elements_.clear();
    const float screenH = static_cast<float>(Screen::height());
    for (Canvas* c : drawOrder_)
        Walk(c->transform(), c->canvasRect(), Affine{}, c->scaleFactor(), screenH, true);
}

// Looks the type up by its address and casts only the first time. Walk and HandlerFor rely on the
// answer for their static_casts.
UISystem::Kind UISystem::KindOf(const Component* c) const {
    const ComponentType* t = &c->type();
    for (const auto& [type, kind] : kinds_)
        if (type == t) return kind;
    Kind k = dynamic_cast<const RectTransform*>(c) ? Kind::Rect
             : dynamic_cast<const Graphic*>(c)     ? Kind::Graphic
             : dynamic_cast<const Selectable*>(c)  ? Kind::Control
                                                   : Kind::Other;
    kinds_.emplace_back(t, k);
    return k;
}

void UISystem::Walk(Transform* t, const Rect& parentLocal, const Affine& m, float scale, float screenH,
                    bool root) {
    GameObject* go = t->gameObject();
    // Skips the whole subtree, so rectangles below an inactive object keep the numbers of their
    // last layout.
    if (!go->activeInHierarchy()) return;
    RectTransform* rt = nullptr;
    bool hasGraphic = false;
    for (const auto& comp : go->components()) {
        const Kind k = KindOf(comp.get());
        if (k == Kind::Rect && !rt) rt = static_cast<RectTransform*>(comp.get());
        hasGraphic |= k == Kind::Graphic;
    }
    // A root takes the canvas rectangle as it is; an object without a RectTransform hands its
    // parent's rectangle on to its children.
    Rect local = root || !rt ? parentLocal : rt->Place(parentLocal);
    Affine mine = m;
    if (!root) {
        // Scaling about the pivot: p -> P + s (p - P), composed under the parent's mapping.
        const Vector3& s = t->localScale();
        if (s.x != 1 || s.y != 1) {
            const Vector2 pv = rt ? rt->pivot : Vector2{0.5f, 0.5f};
            const Vector2 P{local.x + local.width * pv.x, local.y + local.height * pv.y};
            // Under an unscaled parent, P.x = 100 and s.x = 2 give an offset of -100: 100 stays at
            // 100 and 110 goes to 120.
            mine.offset = m.Apply({P.x - s.x * P.x, P.y - s.y * P.y});
            mine.scale = {m.scale.x * s.x, m.scale.y * s.y};
        }
    }
    // A rectangle squeezed below nothing by its margins shows nothing (instead of turning inside out).
    const Vector2 lo = mine.Apply({local.x, local.y});
    const Vector2 hi =
        mine.Apply({local.x + std::max(0.0f, local.width), local.y + std::max(0.0f, local.height)});
    // A negative scale swaps the corners, so the smaller one becomes the origin and the size is
    // made positive.
    const Rect canvas(std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                      std::abs(hi.y - lo.y));
    // The upper edge in canvas units becomes the screen y: at height 1080 and scale 2, y 100 with
    // height 50 gives 1080 - 300 = 780, 100 pixels tall.
    const Rect screen(canvas.x * scale, screenH - canvas.yMax() * scale, canvas.width * scale,
                      canvas.height * scale);
    if (rt) {
        rt->localSize_ = {local.width, local.height};
        rt->canvasRect_ = canvas;
        rt->screenRect_ = screen;
    }
    // Needs a second pass, since the rectangle is known only after the scan. An object's own
    // graphics go in before its children's, so the children are drawn over them.
    if (hasGraphic)
        for (const auto& comp : go->components())
            if (KindOf(comp.get()) == Kind::Graphic)
                if (auto* g = static_cast<Graphic*>(comp.get()); g->isActiveAndEnabled())
                    elements_.push_back({g, Ref<Graphic>(g), screen, scale});
    // Children are placed in the unscaled rectangle; the scaling travels separately in the
    // mapping, so it isn't applied twice.
    for (Transform* child : t->children()) Walk(child, local, mine, scale, screenH, false);
}

int UISystem::HitIndex(Vector2 p) const {
    // Goes from the end, since the last drawn lies on top. Liveness, layer and enabled state are
    // read now, because they may have changed since the layout.
    for (size_t i = elements_.size(); i-- > 0;) {
        const Element& e = elements_[i];
        Graphic* g = e.handle.get();
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || g->gameObject()->layer() != LayerMask::kUI)
            continue;
        if (Inside(e.screen, p)) return static_cast<int>(i);
    }
    return -1;
}

Graphic* UISystem::HitTest(Vector2 p) const {
    const int i = HitIndex(p);
    return i < 0 ? nullptr : elements_[i].handle.get();
}

Selectable* UISystem::currentSelected() const {
    return selected_.get();
}

Graphic* UISystem::Raycast(Vector2 bottomLeft) const {
    return HitTest(ScreenDown(bottomLeft));
}

Selectable* UISystem::HandlerFor(Graphic* g) const {
    if (!g) return nullptr;
    // A disabled control is passed over and the climb goes on. IsInteractable isn't asked here, so
    // an enabled control that refuses input still takes the press.
    for (Transform* t = g->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (KindOf(comp.get()) == Kind::Control)
                if (auto* s = static_cast<Selectable*>(comp.get()); s->isActiveAndEnabled()) return s;
    return nullptr;
}

PointerEventData UISystem::EventFor(const Pointer& p, int id) const {
    PointerEventData e;
    e.pointerId = id;
    e.position = p.position;
    e.pressPosition = p.pressPosition;
    return e;
}

void UISystem::Press(Pointer& p, int id, Vector2 at) {
    // A press arriving while the pointer is still down first ends the old one, so the old
    // control's pressCount_ goes down again.
    if (p.down) Release(p, id, at, false);
    p.down = true;
    p.position = p.pressPosition = at;
    Selectable* s = HandlerFor(HitTest(at));
    p.pressed.reset(s);
    if (!s) return;
    selected_.reset(s);
    // A pointer takes over from the keys: the focus follows the press, unshown.
    SetFocus(nullptr);
    // Set directly, because SetFocus(s) would show it; the first navigation key then starts from
    // this control.
    focus_.reset(s);
    // A count, not a flag, since several fingers can hold one control.
    ++s->pressCount_;
    s->OnPointerDown(EventFor(p, id));
}

void UISystem::Drag(Pointer& p, int id, Vector2 at) {
    if (!p.down || (at.x == p.position.x && at.y == p.position.y)) return;
    p.position = at;
    if (Selectable* s = p.pressed.get()) s->OnDrag(EventFor(p, id));
}

void UISystem::Release(Pointer& p, int id, Vector2 at, bool click) {
    if (!p.down) return;
    p.down = false;
    p.position = at;
    Selectable* s = p.pressed.get();
    p.pressed.reset();
    if (!s) return;
    if (s->pressCount_ > 0) --s->pressCount_;
    const PointerEventData e = EventFor(p, id);
    s->OnPointerUp(e);
    // Checked after OnPointerUp, which may have disabled the control. Sliding off before letting
    // go gives no click.
    if (click && s->isActiveAndEnabled() && HandlerFor(HitTest(at)) == s) s->OnPointerClick(e);
}

void UISystem::BeginFrame() {
    if (world_.held()) {
        // Pointers and the keys that move the focus go to what holds the game; whatever they held lets go
        // without a click.
        Release(mouse_, -1, mouse_.position, false);
        for (size_t k = 0; k < fingers_.size(); ++k)
            if (fingerIds_[k] != -1) {
                Release(fingers_[k], fingerIds_[k], fingers_[k].position, false);
                fingerIds_[k] = -1;
            }
        return;
    }
    // Pointers go first, so a press on a control hides the focus before Navigate looks at it.
    RoutePointers();
    Navigate();
}

void UISystem::RoutePointers() {
    const int touches = Input::touchCount();
    const bool mouseActive = Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) ||
                             Input::GetMouseButtonUp(0) || Input::mousePositionDelta().x != 0 ||
                             Input::mousePositionDelta().y != 0;
    bool fingersDown = false;
    for (const Pointer& f : fingers_) fingersDown |= f.down;
    // An idle frame skips the layout. A pointer still down keeps the routing going, so a finger
    // that vanished is released even with no touches left.
    if (touches == 0 && !mouseActive && !mouse_.down && !fingersDown) return;
    Layout();

    const Vector3 mp = Input::mousePosition();
    const Vector2 mouse = ScreenDown({mp.x, mp.y});
    // In this order, a press and release reported in one frame still make a click.
    if (Input::GetMouseButtonDown(0)) Press(mouse_, -1, mouse);
    if (Input::GetMouseButton(0)) Drag(mouse_, -1, mouse);
    if (Input::GetMouseButtonUp(0)) Release(mouse_, -1, mouse, true);
    // A still mouse keeps its hover, but with nothing hovered, as after the control was destroyed,
    // the test runs again.
    if (Input::mousePositionDelta().x != 0 || Input::mousePositionDelta().y != 0 || !hovered_) {
        Selectable* over = HandlerFor(HitTest(mouse));
        if (over != hovered_.get()) {
            if (Selectable* old = hovered_.get()) old->hovered_ = false;
            hovered_.reset(over);
            if (over) over->hovered_ = true;
        }
    }

    for (Pointer& f : fingers_) f.seen = false;
    for (int i = 0; i < touches; ++i) {
        const Touch& t = Input::GetTouch(i);
        int slot = -1, freeSlot = -1;
        for (int k = 0; k < static_cast<int>(fingers_.size()); ++k) {
            if (fingerIds_[k] == t.fingerId) slot = k;
            if (freeSlot < 0 && fingerIds_[k] == -1) freeSlot = k;
        }
        if (slot < 0) {
            if (freeSlot < 0) continue;  // more fingers than slots: the extra ones do not reach the UI
            slot = freeSlot;
            fingerIds_[slot] = t.fingerId;
        }
        Pointer& f = fingers_[slot];
        f.seen = true;
        const Vector2 at = ScreenDown(t.position);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(f, t.fingerId, at);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Drag(f, t.fingerId, at);
                break;
            case TouchPhase::Ended:
                Release(f, t.fingerId, at, true);
                break;
            case TouchPhase::Canceled:
                Release(f, t.fingerId, at, false);
                break;
        }
        // Frees the slot after an end or a cancel, and also for a finger first seen already
        // moving: without a Began, Drag ignores it. A finger pressed on empty space is down too
        // and keeps its slot.
        if (!f.down) fingerIds_[slot] = -1;
    }
    // A finger gone without an end releases what it held, without a click.
    for (size_t k = 0; k < fingers_.size(); ++k)
        if (fingerIds_[k] != -1 && !fingers_[k].seen) {
            Release(fingers_[k], fingerIds_[k], fingers_[k].position, false);
            fingerIds_[k] = -1;
        }
}

void UISystem::BeginGUI() {
    for (Selectable* s : selectables_) {
        // Comes before the layout, since visuals may move anchors, as Slider's do, and the
        // rectangles must follow in the same frame.
        s->UpdateVisuals();
        if (Graphic* g = s->targetGraphic.get()) g->CrossFadeColor(s->stateColor());
    }
    Layout();
    list_.Clear();
    for (const Element& e : elements_) e.graphic->Draw(list_, e.screen, e.scale);
    // Added last, so the outline lies over the canvases.
    DrawFocus();
    list_.Finish();
}

namespace {
// Right after input (so controls react in the frame of the press) and, for drawing, before the
// immediate-mode pass (510), whose service draws the canvases under its own commands.
const bool registered =
    RegisterSubsystem({"ui", -900, [](World& w) { return std::make_unique<UISystem>(w); }});
}  // namespace

}  // namespace ls
