/*
 * Measures a string with the active font and records it as one label command in the screen draw
 * list.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/ScreenDraw.h"

namespace ls {

float Text::preferredWidth() const {
    return activeFont().Measure(text, fontSize, supportRichText).x;
}
float Text::preferredHeight() const {
    return activeFont().Measure(text, fontSize, supportRichText).y;
}

void Text::Draw(ScreenDrawList& list, const Rect& screenRect, float scale) const {
    if (text.empty() || fontSize <= 0) return;
    ScreenDrawCommand& c = list.Add(ScreenDrawKind::Label, screenRect, text);
    c.font = &activeFont();
    // Whole pixels, at least 1 however small the scale: size 14 at scale 1.5 gives 21.
    c.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    c.textColor = drawColor();
    c.alignment = alignment;
    c.wordWrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    c.richText = supportRichText;
}

LS_COMPONENT(Text);

}  // namespace ls
