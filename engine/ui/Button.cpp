/*
 * Pointer clicks and submits both end in onClick, and both are dropped while not interactable.
 */
#include "engine/ui/Button.h"

namespace ls {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit() {
    if (IsInteractable()) onClick.Invoke();
}

LS_COMPONENT(Button);

}  // namespace ls
