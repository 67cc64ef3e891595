#pragma once
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace ls {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<const char*, 4> names{"Simple", "Sliced", "Tiled", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 5> names{"Horizontal", "Vertical", "Radial90", "Radial180",
                                                      "Radial360"};
};

// A picture stretched over the rectangle (plain white without a sprite), tinted by its colour. Filled
// images show only `fillAmount` (0 to 1) of it: horizontal fills grow from the left (fillOrigin 0) or the
// right (1), vertical ones from the bottom (0) or the top (1), radial ones sweep a turn from fillOrigin
// (0 bottom, 1 right, 2 top, 3 left) in the fillClockwise sense. Sliced and tiled images draw as simple
// ones; radial 90 and 180 fills as radial 360. preserveAspect fits the sprite inside the rectangle.
class Image final : public Graphic {
public:
    std::shared_ptr<Texture2D> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    template <class B>
    static void Describe(B& b) {
        Graphic::Describe(b);
        b.Field("sprite", &Image::sprite);
        b.Field("imageType", &Image::type);  // "type" names the component in scene files
        b.Field("fillMethod", &Image::fillMethod);
        b.Field("fillOrigin", &Image::fillOrigin);
        b.Field("fillAmount", &Image::fillAmount);
        b.Field("fillClockwise", &Image::fillClockwise);
        b.Field("preserveAspect", &Image::preserveAspect);
    }

    void Draw(ScreenDrawList& list, const Rect& screenRect, float scale) const override;
};

}  // namespace ls
