/*
 * Turns pointer positions into a number in a range, and that number back into anchors for a fill
 * and a handle. Presses and drags go through FractionAt to setNormalizedValue and then setValue,
 * where clamping, rounding and the change event happen. UpdateVisuals goes the other way, and must
 * run before a layout for the change to show in it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace ls {

float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Clamping compares, and comparisons with NaN fail, so it is replaced first.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    // Compares with the clamped reading, not the raw field: 5 stored under a maximum since lowered
    // to 3 already reads 3, so setting 3 invokes nothing.
    const float before = value();
    value_ = Clamped(v);
    if (value_ != before) onValueChanged.Invoke(MessageArg(value_));
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for a range given backwards too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n));
}

bool Slider::FractionAt(Vector2 p, float& out) const {
    const RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) {
        if (Transform* parent = h->transform()->parent())
            area = parent->gameObject()->GetComponent<RectTransform>();
    } else if (RectTransform* f = fillRect.get()) {
        if (Transform* parent = f->transform()->parent())
            area = parent->gameObject()->GetComponent<RectTransform>();
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return false;
    const Rect& r = area->screenRect();
    float n;
    if (vertical()) {
        if (r.height <= 0) return false;
        n = (r.yMax() - p.y) / r.height;  // screen y runs down; the value grows up
    } else {
        if (r.width <= 0) return false;
        n = (p.x - r.x) / r.width;
    }
    n = Mathf::Clamp01(n);
    out = reversed() ? 1 - n : n;
    return true;
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    grabOffset_ = {};
    if (RectTransform* h = handleRect.get()) {
        const Rect& r = h->screenRect();
        if (r.Contains(e.position)) {
            // OnDrag subtracts this, so the handle's centre sets the value and the handle doesn't
            // jump to the pointer.
            grabOffset_ = e.position - r.center();
            return;  // taken by the handle: the value moves with the drag only
        }
    }
    float n;
    if (FractionAt(e.position, n)) setNormalizedValue(n);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (!IsInteractable()) return;
    float n;
    if (FractionAt(e.position - grabOffset_, n)) setNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool v = vertical(), rev = reversed();
    if (RectTransform* f = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Picks the one edge that moves: right to left at 0.25, the fill spans 0.75 to 1.
        float& a = v ? (rev ? lo.y : hi.y) : (rev ? lo.x : hi.x);
        a = rev ? 1 - n : n;
        f->anchorMin = lo;
        f->anchorMax = hi;
    }
    if (RectTransform* h = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        const float at = rev ? 1 - n : n;
        if (v)
            lo.y = hi.y = at;
        else
            lo.x = hi.x = at;
        h->anchorMin = lo;
        h->anchorMax = hi;
    }
}

LS_COMPONENT(Slider);

}  // namespace ls
