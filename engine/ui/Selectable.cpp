/*
 * Holds the state shared by controls and picks their tint from it; the UI system, a friend, has
 * access to the press, hover and focus fields.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/UISystem.h"

namespace ls {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic.reset(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    if (UISystem* ui = UISystem::Get()) ui->Register(this);
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled while held does not come back pressed or highlighted.
    pressCount_ = 0;
    hovered_ = false;
    focused_ = false;
    if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(Color::white());
    if (UISystem* ui = UISystem::Get()) ui->Unregister(this);
}

Color Selectable::stateColor() const {
    // The first match wins: disabled hides a press, and a press hides hover or focus.
    Color c = !interactable          ? colors.disabledColor
              : pressCount_ > 0      ? colors.pressedColor
              : hovered_ || focused_ ? colors.highlightedColor
                                     : colors.normalColor;
    return c * colors.colorMultiplier;
}

}  // namespace ls
