/*
 * Follows one pointer from press to release and feeds its movement to two virtual axes that live
 * while the component is enabled.
 */
#include "engine/ui/OnScreenLookPad.h"

namespace ls {

void OnScreenLookPad::OnEnable() {
    Selectable::OnEnable();
    x_ = std::make_unique<VirtualAxis>(horizontalAxis, true);
    y_ = std::make_unique<VirtualAxis>(verticalAxis, true);
    pointer_ = -2;
}

void OnScreenLookPad::OnDisable() {
    Selectable::OnDisable();
    x_.reset();
    y_.reset();
    pointer_ = -2;
}

void OnScreenLookPad::OnPointerDown(const PointerEventData& e) {
    // The first finger keeps the pad; -2 means none, since -1 is already the mouse.
    if (pointer_ != -2 || !IsInteractable()) return;
    pointer_ = e.pointerId;
    last_ = e.position;
}

void OnScreenLookPad::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointer_ || !x_) return;
    const Vector2 d = e.position - last_;
    // Moving the reference point makes each drag add only new movement: 10 pixels right at 0.008
    // adds 0.08.
    last_ = e.position;
    x_->Add(d.x * sensitivity);
    y_->Add(-d.y * sensitivity);
}

void OnScreenLookPad::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) pointer_ = -2;
}

LS_COMPONENT(OnScreenLookPad);

}  // namespace ls
