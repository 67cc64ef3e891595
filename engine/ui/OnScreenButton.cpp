/*
 * Counts the pointers holding the control and drives a virtual button that exists only while the
 * component is enabled.
 */
#include "engine/ui/OnScreenButton.h"

namespace ls {

void OnScreenButton::OnEnable() {
    Selectable::OnEnable();
    // A key takes precedence over the name; later changes to either apply at the next enable.
    button_ = key != KeyCode::None ? std::make_unique<VirtualButton>(key)
                                   : std::make_unique<VirtualButton>(buttonName);
    pointers_ = 0;
}

void OnScreenButton::OnDisable() {
    Selectable::OnDisable();
    button_.reset();
    pointers_ = 0;
}

void OnScreenButton::OnPointerDown(const PointerEventData&) {
    if (!button_ || !IsInteractable()) return;
    ++pointers_;
    button_->Press();
}

void OnScreenButton::OnPointerUp(const PointerEventData&) {
    // Ignores a release whose press was refused or cleared by disabling.
    if (!button_ || pointers_ == 0) return;
    if (--pointers_ == 0) button_->Release();
}

LS_COMPONENT(OnScreenButton);

}  // namespace ls
