/*
 * Bakes a TrueType font into one glyph atlas and turns text into screen quads that sample it.
 * LoadFile reads the bytes and LoadMemory checks, rasterises and stores them; until that succeeds
 * the constructor's box glyphs stay in use. Layout works in a fixed order: Parse turns bytes into
 * coloured characters with advances, BreakLines splits those into index ranges, then each line is
 * aligned and its glyphs placed. Glyph metrics are held at the baked size and scaled by fontSize /
 * bakeSize_, so one atlas serves every text size.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/render/FontFile.h"
#include "engine/render/Texture2D.h"

namespace ls {

namespace {
constexpr int kAtlasSize = 512;
constexpr int kColorDepth = 8;  // nested <color> runs kept; deeper ones still close correctly

// Returns -1 for a character that is no hex digit, so the caller can refuse the whole colour with
// one sign test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    uint32_t rgb;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

// Folds only A to Z, so the result does not depend on the locale; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed byte reads as itself (Latin-1), so
// text from anywhere shows something rather than nothing.
uint32_t NextCode(std::string_view text, size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // Tells whether byte k after the lead exists and has the form 10xxxxxx. Each branch below asks
    // this before bits() reads the byte, so a sequence cut off by the end of the text falls
    // through to the single-byte case instead of reading past it.
    auto cont = [&](size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    };
    auto bits = [&](size_t k) {
        return static_cast<uint32_t>(static_cast<unsigned char>(text[i + k]) & 0x3F);
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // Two bytes carry 5 + 6 bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9, the same code a lone E9 byte
    // yields through the fallback at the end.
    if ((b0 & 0xE0) == 0xC0 && cont(1)) {
        uint32_t c = ((b0 & 0x1Fu) << 6) | bits(1);
        i += 2;
        return c;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        uint32_t c = ((b0 & 0x0Fu) << 12) | (bits(1) << 6) | bits(2);
        i += 3;
        return c;
    }
    if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        uint32_t c = ((b0 & 0x07u) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        i += 4;
        return c;
    }
    ++i;
    return b0;
}

// Returns the left edge for a line of width w. A line wider than the box overhangs: 120 pixels
// centred in a 100 pixel box at x = 0 start at -10.
float AlignX(TextAnchor a, const Rect& r, float w) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return r.x + (r.width - w) * 0.5f;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return r.x + r.width - w;
        default:
            return r.x;
    }
}

// Aligns the block of lines as a whole: 40 pixels of text in a 100 pixel high box at y = 0 start
// at 30 when centred and at 60 when lower.
float AlignY(TextAnchor a, const Rect& r, float h) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return r.y + (r.height - h) * 0.5f;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return r.y + r.height - h;
        default:
            return r.y;
    }
}
}  // namespace

bool ParseRichTextColor(std::string_view v, Color& out) {
    // The length test keeps a single quote character from counting as both ends of a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        int d[8];
        // Stores at most the eight digits d has room for; a longer value is refused below by its
        // size.
        for (size_t i = 0; i < v.size() && i < 8; ++i)
            if ((d[i] = HexDigit(v[i])) < 0) return false;
        // Dividing by 15 equals doubling the digit: #F80 gives 1, 8 / 15 and 0, the same as
        // #FF8800, where 0x88 / 255 = 136 / 255.
        if (v.size() == 3) {
            out = Color(d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, 1);
            return true;
        }
        if (v.size() == 6 || v.size() == 8) {
            auto byte = [&](int k) { return (d[2 * k] * 16 + d[2 * k + 1]) / 255.0f; };
            out = Color(byte(0), byte(1), byte(2), v.size() == 8 ? byte(3) : 1.0f);
            return true;
        }
        return false;
    }
    for (const NamedColor& n : kNamedColors)
        if (EqualsNoCase(v, n.name)) {
            out = Color(((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f,
                        (n.rgb & 0xFF) / 255.0f, 1);
            return true;
        }
    return false;
}

Font::Font() {
    // Until a file is read: box glyphs of a fixed shape over a white atlas, drawn in full.
    atlas_ = std::make_shared<Texture2D>(4, 4, Color::white());
    // At the initial 32 pixels a box spans x from 2.56 to 16.64 of a 19.2 advance, which leaves a
    // gap between neighbours, and rises 22.4 above the baseline.
    const float size = bakeSize_;
    for (uint32_t c = 0; c < glyphs_.size(); ++c) {
        Glyph& g = glyphs_[c];
        // Control codes stay absent, so GlyphFor replaces them with '?'.
        g.present = c >= 32;
        g.advance = size * 0.6f;
        if (c == 32 || c == 160 || c < 32) continue;  // spaces stay blank
        g.x0 = size * 0.08f;
        g.x1 = size * 0.52f;
        g.y0 = -size * 0.7f;
        g.y1 = 0;
        g.uv = Rect(0, 0, 1, 1);
    }
}

Font::~Font() = default;

std::shared_ptr<Font> Font::MakeStandIn() {
    return std::make_shared<Font>();
}

bool Font::LoadFile(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = fullPath + ": cannot open the font file";
        return false;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!LoadMemory(data.data(), data.size(), error)) {
        error = fullPath + ": " + error;
        return false;
    }
    return true;
}

// The steps that can fail all come before the first write to a member, so a false return leaves
// the earlier glyphs, atlas and metrics as they were.
bool Font::LoadMemory(const uint8_t* data, size_t size, std::string& error) {
    stbtt_fontinfo info;
    // Has to run before stb parses the data, because stb is given no length and follows the
    // offsets it finds. The pixel height and atlas size passed here must be the ones baked with
    // below, since the check compares glyph boxes with them.
    if (!data || !CheckTrueTypeFile(data, size, bakeSize_, kAtlasSize, error)) return false;
    if (!stbtt_InitFont(&info, data, 0)) {
        error = "not a TrueType font";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale for a height of one pixel is 1 / (ascent - descent). With 800 and -200 units it is
    // 0.001, and the stored metrics become 0.8 and -0.2, ready to multiply by a font size.
    const float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);

    std::vector<uint8_t> bitmap(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    // The one pixel of padding keeps packed glyphs apart, so bilinear sampling at a glyph's edge
    // does not pick up its neighbour.
    if (!stbtt_PackBegin(&pack, bitmap.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        error = "cannot start the glyph atlas";
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    // Holds codes 32 to 126 and 160 to 255. CheckTrueTypeFile walks the same codes, so a change to
    // these ranges needs the matching change there.
    stbtt_packedchar ascii[95], latin[96];
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = bakeSize_;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii;
    ranges[1].font_size = bakeSize_;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin;
    const bool packed = stbtt_PackFontRanges(&pack, data, 0, ranges, 2) != 0;
    stbtt_PackEnd(&pack);
    if (!packed) {
        error = "glyphs do not fit the atlas";
        return false;
    }

    // The atlas is white with coverage in alpha; rows flipped to the texture's bottom-first order.
    auto atlas = std::make_shared<Texture2D>(kAtlasSize, kAtlasSize, Color::clear());
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            const uint8_t a = bitmap[static_cast<size_t>(y) * kAtlasSize + x];
            if (a) atlas->SetPixel(x, kAtlasSize - 1 - y, Color(1, 1, 1, a / 255.0f));
        }
    atlas->filterMode = FilterMode::Bilinear;
    atlas->wrapMode = TextureWrapMode::Clamp;

    glyphs_ = {};
    auto take = [&](const stbtt_packedchar* pc, int first, int count) {
        for (int i = 0; i < count; ++i) {
            const stbtt_packedchar& p = pc[i];
            Glyph& g = glyphs_[first + i];
            g.present = true;
            g.advance = p.xadvance;
            g.x0 = p.xoff;
            g.y0 = p.yoff;
            g.x1 = p.xoff2;
            g.y1 = p.yoff2;
            // A glyph in bitmap rows 0 to 32 gets v = 1 - 32 / 512 = 0.9375 and a height of
            // 0.0625: the top strip of the flipped texture.
            const float s = 1.0f / kAtlasSize;
            // Bitmap rows run top down; texture v runs bottom up.
            g.uv = Rect(p.x0 * s, 1.0f - p.y1 * s, (p.x1 - p.x0) * s, (p.y1 - p.y0) * s);
        }
    };
    take(ascii, 32, 95);
    take(latin, 160, 96);
    atlas_ = std::move(atlas);
    ascent_ = ascent * unit;
    descent_ = descent * unit;
    lineGap_ = gap * unit;
    standIn_ = false;
    return true;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        // The asset folder's copy, else the source tree's, so a run (or a test) pointed at another asset
        // folder still has its text.
        std::string first;
        for (const std::string& p :
             {Assets::FullPath(kDefaultPath), std::string(LONGSHOT_DEFAULT_ASSET_DIR) + "/" + kDefaultPath}) {
            auto f = std::make_shared<Font>();
            std::string why;
            if (f->LoadFile(p, why)) {
                // The path is the same whichever of the two folders supplied the file.
                f->path = kDefaultPath;
                return f;
            }
            // Keeps the first folder's reason for the log, since the second is only a fallback.
            if (first.empty()) first = why;
        }
        Debug::LogError(first + "; using stand-in box glyphs");
        return MakeStandIn();
    }();
    return font;
}

float Font::LineHeight(int fontSize) const {
    return (ascent_ - descent_ + lineGap_) * static_cast<float>(fontSize);
}
float Font::Ascent(int fontSize) const {
    return ascent_ * static_cast<float>(fontSize);
}

const Font::Glyph& Font::GlyphFor(uint32_t code) const {
    if (code < glyphs_.size() && glyphs_[code].present) return glyphs_[code];
    return glyphs_['?'];
}

void Font::Parse(std::string_view text, const TextSettings& s, TextLayout& out) const {
    out.chars.clear();
    Color stack[kColorDepth];
    int depth = 0, unkept = 0;  // unkept: runs opened past the stack's depth
    Color current = s.color;
    const float scale = static_cast<float>(s.fontSize) / bakeSize_;
    size_t i = 0;
    while (i < text.size()) {
        if (s.richText && text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool taken = true;
                Color c;
                if (tag.size() > 6 && tag.substr(0, 6) == "color=" && ParseRichTextColor(tag.substr(6), c)) {
                    if (depth < kColorDepth)
                        stack[depth++] = current;
                    else
                        ++unkept;
                    current = c;
                } else if (tag == "/color" && (depth > 0 || unkept > 0)) {
                    if (unkept > 0)
                        --unkept;
                    else
                        current = stack[--depth];
                } else if (tag != "b" && tag != "/b" && tag != "i" && tag != "/i") {
                    // A refused tag, or a </color> with no open run, emits just its '<' as text
                    // and scanning resumes at the next byte. In "<x<b>" the inner <b> is therefore
                    // still read as a tag.
                    taken = false;
                }
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const uint32_t code = NextCode(text, i);
        // Dropped so that CRLF text breaks once and shows no '?' for the carriage return.
        if (code == '\r') continue;
        // A newline stays in the list with zero width because BreakLines looks for it. A tab is
        // worth four spaces wherever it stands, not a jump to a tab stop.
        const float adv =
            code == '\n' ? 0 : (code == '\t' ? GlyphFor(' ').advance * 4 : GlyphFor(code).advance) * scale;
        out.chars.push_back({code, current, adv});
    }
}

// Writes lines as half-open ranges into chars. The newline or space that a line breaks at belongs
// to no line, while a break between letters loses nothing.
void Font::BreakLines(bool wrap, float width, TextLayout& out) const {
    out.lines.clear();
    const auto& ch = out.chars;
    const uint32_t n = static_cast<uint32_t>(ch.size());
    // Trailing blanks do not count towards the width used for size and alignment, though the
    // line's range may still hold them.
    auto trimmedWidth = [&](uint32_t b, uint32_t e) {
        while (e > b && (ch[e - 1].code == ' ' || ch[e - 1].code == '\t')) --e;
        float w = 0;
        for (uint32_t k = b; k < e; ++k) w += ch[k].advance;
        return w;
    };
    uint32_t begin = 0;
    float lineW = 0;
    uint32_t lastSpace = UINT32_MAX;  // index of the last space in the line
    // A tiny tolerance, so text measured at a width fits at that width.
    const float limit = width + 0.01f;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t c = ch[k].code;
        if (c == '\n') {
            out.lines.push_back({begin, k, trimmedWidth(begin, k)});
            begin = k + 1;
            lineW = 0;
            lastSpace = UINT32_MAX;
            continue;
        }
        // A space never triggers a break, so blanks may run past the edge. The k > begin test
        // gives a glyph wider than the box a line of its own instead of putting an empty line
        // before it.
        if (wrap && c != ' ' && lineW + ch[k].advance > limit && k > begin) {
            if (lastSpace != UINT32_MAX && lastSpace >= begin) {
                // Break at the last space: it ends this line and is not drawn.
                out.lines.push_back({begin, lastSpace, trimmedWidth(begin, lastSpace)});
                begin = lastSpace + 1;
            } else {
                out.lines.push_back({begin, k, trimmedWidth(begin, k)});
                begin = k;
            }
            lineW = 0;
            // Adds up again the part of the word that moved down. With 10 pixel letters and spaces
            // in a 45 pixel box, "aa bb" overflows at k = 4: line [0, 2) is closed, begin becomes
            // 3 and lineW restarts at 10 for the first b.
            for (uint32_t m = begin; m < k; ++m) lineW += ch[m].advance;
            lastSpace = UINT32_MAX;
            // Happens when what stayed behind is narrower than the next letter. In a 35 pixel box,
            // an i of 3, a space of 4 and three W of 9 make 34; a fourth W breaks at the space,
            // but the carried 27 + 9 = 36 is still too wide.
            if (k > begin && lineW + ch[k].advance > limit) {
                // The word carried over is itself too wide: it breaks here too.
                out.lines.push_back({begin, k, trimmedWidth(begin, k)});
                begin = k;
                lineW = 0;
            }
        }
        if (c == ' ') lastSpace = k;
        lineW += ch[k].advance;
    }
    // Also runs for empty text and after a final newline, so both yield an empty line that takes
    // up height.
    out.lines.push_back({begin, n, trimmedWidth(begin, n)});
}

void Font::Layout(std::string_view text, const TextSettings& s, TextLayout& out) const {
    out.quads.clear();
    out.size = {};
    out.lineCount = 0;
    // Empties chars and lines as well, so a reused layout keeps nothing of its previous text.
    if (s.fontSize <= 0) {
        out.chars.clear();
        out.lines.clear();
        return;
    }
    const float scale = static_cast<float>(s.fontSize) / bakeSize_;
    Parse(text, s, out);
    BreakLines(s.wordWrap && s.rect.width > 0, s.rect.width, out);

    const float lineH = LineHeight(s.fontSize);
    const float total = lineH * static_cast<float>(out.lines.size());
    float widest = 0;
    for (const auto& l : out.lines) widest = std::max(widest, l.width);
    out.size = {widest, total};
    out.lineCount = static_cast<int>(out.lines.size());

    const float top = AlignY(s.alignment, s.rect, total);
    for (size_t li = 0; li < out.lines.size(); ++li) {
        const TextLayout::Line& line = out.lines[li];
        // Whole pixels keep glyphs crisp at their atlas size.
        float pen = std::round(AlignX(s.alignment, s.rect, line.width));
        // Each baseline is rounded from the unrounded top, so errors do not add up: offsets of 0,
        // 16.4 and 32.8 land on 0, 16 and 33.
        const float baseline = std::round(top + Ascent(s.fontSize) + lineH * static_cast<float>(li));
        for (uint32_t k = line.begin; k < line.end; ++k) {
            const TextLayout::Char& c = out.chars[k];
            if (c.code != ' ' && c.code != '\t' && c.code != 160) {
                const Glyph& g = GlyphFor(c.code);
                // A glyph without area adds no quad but still moves the pen.
                if (g.x1 > g.x0 && g.y1 > g.y0)
                    out.quads.push_back({Rect(pen + g.x0 * scale, baseline + g.y0 * scale,
                                              (g.x1 - g.x0) * scale, (g.y1 - g.y0) * scale),
                                         g.uv, c.color});
            }
            pen += c.advance;
        }
    }
}

// Runs the real layout, so the result agrees with what is drawn. The box has no height because the
// size does not depend on it.
Vector2 Font::Measure(std::string_view text, int fontSize, bool richText, float wrapWidth) const {
    // Measuring needs the same scratch as laying out; one per thread keeps it allocation-free when warm.
    thread_local TextLayout scratch;
    TextSettings s;
    s.fontSize = fontSize;
    s.richText = richText;
    s.wordWrap = wrapWidth > 0;
    s.rect = Rect(0, 0, wrapWidth, 0);
    Layout(text, s, scratch);
    return scratch.size;
}

void Font::LayoutCommand(const ScreenDrawCommand& c, TextLayout& out) {
    const Font* f = c.font ? c.font : Default().get();
    TextSettings s;
    s.fontSize = c.fontSize > 0 ? c.fontSize : kDefaultSize;
    s.rect = c.rect;
    s.alignment = c.alignment;
    s.wordWrap = c.wordWrap;
    s.richText = c.richText;
    s.color = c.textColor;
    f->Layout(c.text, s, out);
}

namespace {
// A font that cannot be read must not stop a scene: one line names it and the box stand-in takes its place.
const bool registered = [] {
    // Registration happens during static initialisation. The loader leaves its error argument
    // untouched, as it returns a font on both paths.
    Assets::RegisterLoader<Font>([](const std::string& fullPath, std::string&) {
        auto f = std::make_shared<Font>();
        std::string why;
        if (!f->LoadFile(fullPath, why)) {
            Debug::LogError(why + "; using stand-in box glyphs");
            return Font::MakeStandIn();
        }
        return f;
    });
    return true;
}();
}  // namespace

}  // namespace ls
