/*
 * Tracks one pointer from press to release and turns its offset from the press point into a stick
 * value. Set is the single place that writes the value, both axes and the knob, keeping them in
 * step.
 */
#include "engine/ui/OnScreenStick.h"

#include "engine/ui/RectTransform.h"

namespace ls {

void OnScreenStick::OnEnable() {
    Selectable::OnEnable();
    x_ = std::make_unique<VirtualAxis>(horizontalAxis);
    y_ = std::make_unique<VirtualAxis>(verticalAxis);
    pointer_ = -2;
}

void OnScreenStick::OnDisable() {
    Selectable::OnDisable();
    // Centres the axes while they still exist; after the resets Set could only move the knob.
    Set({});
    x_.reset();
    y_.reset();
    pointer_ = -2;
}

float OnScreenStick::PixelsPerUnit() const {
    const auto* rt = GetComponent<RectTransform>();
    // Before the first layout the width is 0, so this falls back to one pixel per unit.
    if (!rt || rt->rect().width <= 0) return 1;
    return rt->screenRect().width / rt->rect().width;
}

void OnScreenStick::OnPointerDown(const PointerEventData& e) {
    if (pointer_ != -2 || !IsInteractable()) return;
    pointer_ = e.pointerId;
    origin_ = e.position;
    Set({});
}

void OnScreenStick::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    // With range 60 at 2 pixels per unit, full push takes 120 pixels; a 60-pixel drag right gives
    // x 0.5 and puts the knob at 30 units.
    const float range = movementRange * PixelsPerUnit();
    if (range <= 0) return;
    // Screen y grows downward; the stick's y is up.
    Vector2 v((e.position.x - origin_.x) / range, (origin_.y - e.position.y) / range);
    // Limits the push to a circle, so diagonals are no stronger than straight pushes.
    if (v.magnitude() > 1) v = v.normalized();
    Set(v);
}

void OnScreenStick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = -2;
    Set({});
}

void OnScreenStick::Set(Vector2 v) {
    value_ = v;
    if (x_) x_->Update(v.x);
    if (y_) y_->Update(v.y);
    if (RectTransform* k = knob.get()) k->anchoredPosition = v * movementRange;
}

LS_COMPONENT(OnScreenStick);

}  // namespace ls
