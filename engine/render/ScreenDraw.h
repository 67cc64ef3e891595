#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/reflect/Codec.h"

namespace ls {

class Texture2D;
class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};

enum class ScreenDrawKind { Texture, Label, TextArea };

// One 2D drawing operation in screen pixels with the origin at the top left and y down.
struct ScreenDrawCommand {
    ScreenDrawKind kind = ScreenDrawKind::Texture;
    Rect rect;
    const Texture2D* texture = nullptr;
    // Part of the texture shown (v = 0 at its bottom row; the rect's top edge shows uv.yMax()).
    Rect uv{0, 0, 1, 1};
    // Radial fill: only `fillAmount` of the full turn is drawn, starting at `fillOrigin` (0 bottom,
    // 1 right, 2 top, 3 left) and running clockwise or not. Plain textures have radial360 false.
    bool radial360 = false;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    std::string_view text;  // valid until the list is next cleared
    Color tint = Color::white();
    Color textColor = Color::white();
    int fontSize = 0;  // 0: the default size
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    const Font* font = nullptr;  // text commands; null: Font::Default()
    bool richText = false;       // read <color=...> tags (Font::Layout)
    int depth = 0;               // lower depth draws on top

private:
    friend class ScreenDrawList;
    uint32_t textOffset_ = 0, textLength_ = 0;
};

// The 2D drawing of one frame, in the order it was asked for. Storage is kept between frames, so a steady
// pass does not allocate.
class ScreenDrawList {
public:
    void Clear();
    ScreenDrawCommand& Add(ScreenDrawKind kind, const Rect& rect, std::string_view text = {});
    // Fixes the text views and the drawing order; call once all commands are in.
    void Finish();

    const std::vector<ScreenDrawCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    const ScreenDrawCommand& operator[](size_t i) const { return commands_[i]; }
    // Indices into commands(): greater depth first, asking order among equal depths.
    const std::vector<uint32_t>& drawOrder() const { return order_; }

private:
    std::vector<ScreenDrawCommand> commands_;
    std::string text_;
    std::vector<uint32_t> order_;
};

}  // namespace ls
