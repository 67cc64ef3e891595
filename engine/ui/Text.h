#pragma once
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace ls {

enum class HorizontalWrapMode { Wrap, Overflow };
template <>
struct EnumNames<HorizontalWrapMode> {
    static constexpr std::array<const char*, 2> names{"Wrap", "Overflow"};
};

// A text in the rectangle: its font (the default DejaVu Sans when none), size in canvas units, colour and
// alignment; lines wrap at the rectangle's width unless horizontalOverflow is Overflow. With
// supportRichText, `<color=...>` tags colour runs of it (see Font::Layout).
class Text final : public Graphic {
public:
    std::shared_ptr<Font> font;
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    template <class B>
    static void Describe(B& b) {
        Graphic::Describe(b);
        b.Field("font", &Text::font);
        b.Field("text", &Text::text);
        b.Field("fontSize", &Text::fontSize);
        b.Field("alignment", &Text::alignment);
        b.Field("supportRichText", &Text::supportRichText);
        b.Field("horizontalOverflow", &Text::horizontalOverflow);
    }

    const Font& activeFont() const { return font ? *font : *Font::Default(); }
    // The size the text takes on one line, in canvas units (tags not counted).
    float preferredWidth() const;
    float preferredHeight() const;

    void Draw(ScreenDrawList& list, const Rect& screenRect, float scale) const override;
};

}  // namespace ls
