/*
 * Places a touch zone from its anchor and the screen size, and answers per-frame questions about
 * the fingers in it. The press and release queries look at touch phases alone, while the two drag
 * queries share ForEachInside, which remembers finger ids from one call to the next. Each query
 * first returns the knob to its rest point, so Draw shows what the last query left.
 */
#include "game/player/TouchScreenValKit.h"

#include <algorithm>

#include "engine/input/CnInputManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

namespace ls {

namespace {
bool Finished(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
}  // namespace

void TouchScreenValKit::Initial() {
    const int W = Screen::width(), H = Screen::height();
    // The halves are integer divisions: a width of 1081 gives 540.
    const float halfW = static_cast<float>(W / 2), halfH = static_cast<float>(H / 2);
    const float w = ButtonArea.width, h = ButtonArea.height, bx = ButtonArea.x, by = ButtonArea.y;
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    float x = AreaTouch.x, y = AreaTouch.y;
    switch (Position) {
        case TouchPosition::Top:
            x = bx + halfW - w * 0.5f, y = by;
            break;
        case TouchPosition::Middle:
            x = bx + halfW - w * 0.5f, y = by + halfH - h * 0.5f;
            break;
        case TouchPosition::Bottom:
            x = bx + halfW - w * 0.5f, y = fh - h + by;
            break;
        case TouchPosition::TopLeft:
            x = bx, y = by;
            break;
        case TouchPosition::TopRight:
            // Right and bottom anchors measure from the far edge, so a negative offset moves the
            // zone inward: on a 1920 wide screen, width 200 and x -20 put the left edge at 1700.
            x = fw - w + bx, y = by;
            break;
        case TouchPosition::MiddleLeft:
            x = bx, y = by + halfH - h * 0.5f;
            break;
        case TouchPosition::MiddleRight:
            x = fw - w + bx, y = by + halfH - h * 0.5f;
            break;
        case TouchPosition::BottomLeft:
            x = bx, y = fh - h + by;
            break;
        case TouchPosition::BottomRight:
            x = bx + fw - w, y = fh - h + by;
            break;
        default:
            // A value outside the enum keeps the current rectangle and only refreshes the rest
            // point.
            buttonPositionInitial = AreaTouch.center();
            return;
    }
    AreaTouch = Rect(x, y, w, h);
    buttonPositionInitial = AreaTouch.center();
}

bool TouchScreenValKit::Contains(Vector2 p) const {
    if (!valid()) return false;
    // On a 1080 high screen a touch at y 1000 becomes 80, near the top.
    const float y = static_cast<float>(Screen::height()) - p.y;
    return p.x >= AreaTouch.xMin() && p.x <= AreaTouch.xMax() && y >= AreaTouch.yMin() &&
           y <= AreaTouch.yMax();
}

void TouchScreenValKit::Update() {
    // A finger lifted anywhere on the screen clears the flag, not just one inside the zone.
    for (int i = 0; i < CnInputManager::touchCount(); ++i)
        if (Finished(CnInputManager::GetTouch(i).phase)) IsPressed = false;
    Initial();
}

bool TouchScreenValKit::OnTouchPress() {
    buttonPosition = buttonPositionInitial;
    bool result = false;
    for (int i = 0; i < CnInputManager::touchCount(); ++i) {
        const Touch& t = CnInputManager::GetTouch(i);
        // Stationary counts too, so a finger held still answers true on every call, while a moving
        // one does not.
        if ((t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary) && Contains(t.position)) {
            IsPressed = true;
            result = true;
        }
        if (t.phase == TouchPhase::Moved || Finished(t.phase)) IsPressed = false;
    }
    return result;
}

bool TouchScreenValKit::OnTouchRelease() {
    buttonPosition = buttonPositionInitial;
    bool result = false;
    for (int i = 0; i < CnInputManager::touchCount(); ++i) {
        const Touch& t = CnInputManager::GetTouch(i);
        // Only the place of lifting matters; the finger may have come down outside.
        if (Finished(t.phase) && Contains(t.position)) {
            IsPressed = true;
            result = true;
        } else if (!Finished(t.phase)) {
            IsPressed = false;
        }
    }
    return result;
}

// The ids found inside replace the old list at the end, so a finger that leaves the zone and comes
// back counts as new.
template <class F>
void TouchScreenValKit::ForEachInside(F each) {
    std::array<int, kMaxFingers> seen{};
    int seenCount = 0;
    const float H = static_cast<float>(Screen::height());
    for (int i = 0; i < CnInputManager::touchCount(); ++i) {
        const Touch& t = CnInputManager::GetTouch(i);
        if (!Contains(t.position)) continue;
        const Vector2 p(t.position.x, H - t.position.y);
        const bool known = std::find(fingers_.begin(), fingers_.begin() + fingerCount_, t.fingerId) !=
                           fingers_.begin() + fingerCount_;
        // A lifted finger is not remembered, so a later touch reusing its id starts afresh.
        if (!Finished(t.phase) && seenCount < kMaxFingers)
            seen[static_cast<size_t>(seenCount++)] = t.fingerId;
        // A finger new to the zone, come down here or slid in, starts its drag where it is now.
        each(p, t.phase == TouchPhase::Began || !known);
        IsPressed = true;
    }
    fingers_ = seen;
    fingerCount_ = seenCount;
}

// Adds up the fingers' offsets from the shared reference, flips y to point up and returns a unit
// vector: 30 pixels right and 40 up gives (0.6, 0.8).
Vector2 TouchScreenValKit::OnTouchDirection(bool fixdrag) {
    buttonPosition = buttonPositionInitial;
    Vector2 sum;
    ForEachInside([&](Vector2 p, bool start) {
        controllerPositionNext = p;
        if (start) {
            controllerPositionTemp = buttonPosition = p;
            return;
        }
        const Vector2 d = p - controllerPositionTemp;
        sum += Vector2(d.x, -d.y);
        if (fixdrag) controllerPositionTemp += d * 0.5f;
        buttonPosition = p;
    });
    // A near-zero sum has no usable direction, so it returns zero.
    return sum.magnitude() < 0.00001f ? Vector2() : sum.normalized();
}

// Returns the offset in pixels, y down, of the last dragging finger in the list; fingers are not
// summed.
Vector2 TouchScreenValKit::OnDragDirection(bool fixdrag) {
    buttonPosition = buttonPositionInitial;
    Vector2 result;
    ForEachInside([&](Vector2 p, bool start) {
        controllerPositionNext = p;
        if (start) {
            controllerPositionTemp = buttonPosition = p;
            return;
        }
        const Vector2 d = p - controllerPositionTemp;
        result = d;
        // The reference closes half the gap on each call, so the drag eases out: a finger that
        // stops 16 pixels ahead yields 16, then 8, then 4.
        if (fixdrag) controllerPositionTemp += d * 0.5f;
        buttonPosition = p;
    });
    return result;
}

void TouchScreenValKit::Draw() {
    // Runs before drawing so that a finger lifted this frame no longer enlarges the knob.
    Update();
    if (ImgBG) GUI::DrawTexture(AreaTouch, ImgBG);
    if (ImgButton) {
        // The knob is half the zone's width, and half as large again while pressed: a width of 200
        // gives 100 or 150.
        const float s = AreaTouch.width * 0.5f * (IsPressed ? 1.5f : 1.0f);
        GUI::DrawTexture(Rect(buttonPosition.x - s * 0.5f, buttonPosition.y - s * 0.5f, s, s), ImgButton);
    }
}

}  // namespace ls
