#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/ScreenDraw.h"

namespace ls {

class Texture2D;

// One glyph placed on the screen: `rect` in screen pixels (origin top left, y down), `uv` the glyph's
// part of the font atlas (v = 0 at the atlas's bottom row; the top edge of `rect` shows uv.yMax()).
struct GlyphQuad {
    Rect rect;
    Rect uv;
    Color color;
};

// How a text is laid out: its size in pixels, the box it sits in (screen pixels, y down), where in that
// box, and whether lines break at the box's width and `<color=...>` tags are read.
struct TextSettings {
    int fontSize = 14;
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    Color color = Color::white();
};

// The glyphs of one laid-out text. Keep one and reuse it: its storage stays, so laying out a steady text
// again does not allocate.
struct TextLayout {
    std::vector<GlyphQuad> quads;
    Vector2 size;  // widest line and the height of all lines, in pixels
    int lineCount = 0;

    struct Char {
        uint32_t code;
        Color color;
        float advance;
    };
    struct Line {
        uint32_t begin, end;  // into chars
        float width;
    };
    // Scratch of the layout pass.
    std::vector<Char> chars;
    std::vector<Line> lines;
};

// A TrueType font rasterised once into a glyph atlas (printable ASCII and Latin-1), drawn at any size by
// scaling the atlas glyphs. A font file that cannot be read gives a stand-in whose glyphs are plain boxes,
// so text still shows where it would be.
class Font final : public Asset {
public:
    static constexpr int kDefaultSize = 14;
    static constexpr const char* kDefaultPath = "fonts/DejaVuSans.ttf";

    Font();
    ~Font() override;

    // Reads and rasterises a TrueType file; false with `error` set when it cannot (the font is then a
    // stand-in).
    bool LoadFile(const std::string& fullPath, std::string& error);
    bool LoadMemory(const uint8_t* data, size_t size, std::string& error);
    static std::shared_ptr<Font> MakeStandIn();
    // The shipped DejaVu Sans, loaded on first use; the stand-in when it is missing (said once).
    static const std::shared_ptr<Font>& Default();

    bool isStandIn() const { return standIn_; }
    // White glyphs with their coverage in alpha.
    const Texture2D* atlas() const { return atlas_.get(); }

    // Distance between baselines, and from the top of a line to its baseline, at `fontSize` pixels.
    float LineHeight(int fontSize) const;
    float Ascent(int fontSize) const;

    // Lays out `text` into glyph quads. Lines break at '\n' and, with wordWrap, at the last space that
    // keeps a line within the box (a word longer than the box breaks between letters). With richText,
    // `<color=#RRGGBB>`, `<color=#RRGGBBAA>` or `<color=name>` ... `</color>` colour a run (nesting
    // allowed), `<b>` and `<i>` are accepted and dropped, and a tag that is none of these shows as text.
    void Layout(std::string_view text, const TextSettings& settings, TextLayout& out) const;
    // Width of the widest line and height of all lines, as Layout would place them in a box of
    // `wrapWidth` (0: no wrapping).
    Vector2 Measure(std::string_view text, int fontSize, bool richText = true, float wrapWidth = 0) const;

    // Lays out a Label or TextArea command as a backend draws it: its font (or the default), size (0: the
    // default size), rect, alignment, wrapping, rich text and text colour.
    static void LayoutCommand(const ScreenDrawCommand& command, TextLayout& out);

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // offsets from the pen at the baseline, y down, atlas size
        Rect uv;
        float advance = 0;
        bool present = false;
    };
    const Glyph& GlyphFor(uint32_t code) const;
    void Parse(std::string_view text, const TextSettings& s, TextLayout& out) const;
    void BreakLines(bool wrap, float width, TextLayout& out) const;

    std::shared_ptr<Texture2D> atlas_;
    std::array<Glyph, 256> glyphs_{};
    float bakeSize_ = 32;                                  // pixel height the atlas was rasterised at
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;  // per pixel of size
    bool standIn_ = true;
};

// Reads a rich-text colour value: "#RGB", "#RRGGBB", "#RRGGBBAA" or a name ("red", "blue", "white",
// "black", "green", "yellow", "cyan", "magenta", "orange", "grey", "gray", "lime", "aqua", "navy",
// "brown", "purple", "silver", "teal", "maroon", "olive", "fuchsia", "darkblue", "lightblue").
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace ls
