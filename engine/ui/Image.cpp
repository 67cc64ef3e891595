/*
 * Draws the image as one textured rectangle command. The rectangle is first shrunk to the sprite's
 * aspect, then cropped for a partial linear fill, so fill amounts are fractions of the fitted
 * picture. Radial fills leave the rectangle whole and pass their parameters on in the command.
 */
#include "engine/ui/Image.h"

#include "engine/render/ScreenDraw.h"

namespace ls {

void Image::Draw(ScreenDrawList& list, const Rect& screenRect, float) const {
    const Texture2D* tex = sprite ? sprite.get() : Texture2D::whiteTexture().get();
    Rect r = screenRect;
    if (preserveAspect && sprite && tex->width() > 0 && tex->height() > 0 && r.width > 0 && r.height > 0) {
        const float aspect = static_cast<float>(tex->width()) / static_cast<float>(tex->height());
        // A square sprite in a 200 x 100 rectangle has aspect 1 against 2, so the width becomes
        // 100 and x moves by 50 to centre it.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    Rect uv(0, 0, 1, 1);
    const bool filled = type == ImageType::Filled;
    const float amount = Mathf::Clamp01(fillAmount);
    if (filled && amount <= 0) return;
    bool radial = false;
    // A full fill skips the cropping and draws like a simple image, whatever the method.
    if (filled && amount < 1) {
        switch (fillMethod) {
            case FillMethod::Horizontal:
                if (fillOrigin == 1) {  // from the right
                    // Must run before the width shrinks. With width 200 and amount 0.25, x moves
                    // by 150, the width becomes 50 and u covers 0.75 to 1: the picture is cut, not
                    // squeezed.
                    r.x += r.width * (1 - amount);
                    uv.x = 1 - amount;
                }
                r.width *= amount;
                uv.width = amount;
                break;
            case FillMethod::Vertical:
                // Screen rows run down, texture rows up: the bottom of the rect is v = 0.
                if (fillOrigin == 1) {  // from the top
                    uv.y = 1 - amount;
                } else {
                    // Moving the top edge down keeps the bottom edge fixed while v still starts at
                    // 0.
                    r.y += r.height * (1 - amount);
                }
                r.height *= amount;
                uv.height = amount;
                break;
            default:
                radial = true;
                break;
        }
    }
    ScreenDrawCommand& c = list.Add(ScreenDrawKind::Texture, r);
    c.texture = tex;
    c.uv = uv;
    c.tint = drawColor();
    if (radial) {
        c.radial360 = true;
        c.fillAmount = amount;
        c.fillOrigin = fillOrigin;
        c.fillClockwise = fillClockwise;
    }
}

LS_COMPONENT(Image);

}  // namespace ls
