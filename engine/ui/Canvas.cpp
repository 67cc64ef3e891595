/*
 * Converts the screen size into canvas units and keeps the canvas registered with the UI system
 * while enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"

namespace ls {

float Canvas::ScaleFor(Vector2 ref, float match, int w, int h) {
    // A zero or negative size gives scale 1, which keeps the logarithms finite and the division in
    // canvasRect valid.
    if (ref.x <= 0 || ref.y <= 0 || w <= 0 || h <= 0) return 1;
    const float m = Mathf::Clamp01(match);
    // Blending the logarithms keeps a screen twice as wide and half as high at scale 1 for match 0.5.
    const float lw = std::log2(static_cast<float>(w) / ref.x);
    const float lh = std::log2(static_cast<float>(h) / ref.y);
    // A 2560 x 720 screen against 1280 x 720 has lw 1 and lh 0, so match 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const {
    return ScaleFor(referenceResolution, matchWidthOrHeight, Screen::width(), Screen::height());
}

Rect Canvas::canvasRect() const {
    const float s = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::OnEnable() {
    if (UISystem* ui = UISystem::Get()) ui->Register(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = UISystem::Get()) ui->Unregister(this);
}

LS_COMPONENT(Canvas);

}  // namespace ls
