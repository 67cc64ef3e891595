/*
 * Draws one texture centred on the screen at its own pixel size, unless a shot camera has the
 * view.
 */
#include "game/weapons/CrosshairKit.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "game/bulletcam/BulletCam.h"

namespace ls {

void CrosshairKit::OnGUI() {
    if (!CrosshairImg || ShotCameraHasView()) return;
    const float w = static_cast<float>(CrosshairImg->width()), h = static_cast<float>(CrosshairImg->height());
    GUI::color = Color(1, 1, 1, 0.8f);
    GUI::DrawTexture(Rect(Screen::width() * 0.5f - w * 0.5f, Screen::height() * 0.5f - h * 0.5f, w, h),
                     CrosshairImg);
    // The colour is shared GUI state, so it goes back to opaque white for whatever draws next.
    GUI::color = Color(1, 1, 1, 1);
}

LS_COMPONENT(CrosshairKit);

}  // namespace ls
