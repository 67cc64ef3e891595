/*
 * Computes rectangles from anchors, pivot and offsets, and tests points against the screen
 * rectangle stored by the last layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/render/Screen.h"

namespace ls {

Rect RectTransform::Place(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos,
                          Vector2 delta) {
    const float ax0 = parent.x + parent.width * aMin.x, ay0 = parent.y + parent.height * aMin.y;
    const float ax1 = parent.x + parent.width * aMax.x, ay1 = parent.y + parent.height * aMax.y;
    // Separated anchors stretch with the parent; when they meet, the size is delta alone.
    const float w = ax1 - ax0 + delta.x, h = ay1 - ay0 + delta.y;
    // The pivot sits at the anchor box's point at the pivot's fractions, moved by anchoredPosition.
    const float px = ax0 + (ax1 - ax0) * pivot.x + pos.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + pos.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    // Flips y to match the stored rectangle, whose origin is at the top left.
    const Vector2 down{p.x, static_cast<float>(Screen::height()) - p.y};
    return screenRect_.Contains(down);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // Offsets the centre pivot for uneven margins. In a 200-wide parent, left 10 and right 30 give
    // width 160 and offset -10: the pivot lands at 90 and the left edge at 10.
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

LS_COMPONENT(RectTransform);

}  // namespace ls
