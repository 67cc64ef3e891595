/*
 * Checks text layout, rich-text colours, glyph rasterising and font loading. The layout tests
 * share one fixed-metric font and pass it settings built by a helper, then compare the lines,
 * quads and sizes that Layout writes into a TextLayout. The shipped font is measured and its atlas
 * pixels are summed to show that real shapes were drawn. The loading tests patch single fields of
 * a small valid font in memory, or point the asset root at a temporary folder. That root and the
 * asset cache are shared state, so the test that changes them puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"
#include "support/TempFolder.h"

using namespace ls;

namespace {

// The stand-in font has fixed metrics, so positions can be stated exactly: at size 10 every character
// advances 6 px, a line is 10 px high and the baseline sits 8 px below the line's top.
const std::shared_ptr<Font>& Boxes() {
    // Built on the first call and kept for the rest of the run, so the layout tests work on one
    // font object.
    static const std::shared_ptr<Font> f = Font::MakeStandIn();
    return f;
}

// The box starts at the origin and is 100 px high, ten lines at size 10. Rich text is left at its
// default, so tests that depend on it set it themselves.
TextSettings Box(float width, bool wrap, TextAnchor a = TextAnchor::UpperLeft) {
    TextSettings s;
    s.fontSize = 10;
    s.rect = Rect(0, 0, width, 100);
    s.wordWrap = wrap;
    s.alignment = a;
    return s;
}

// Rebuilds each line from its half-open range of indices into the shared chars array. Codes are
// narrowed to char, so this suits only ASCII text.
std::vector<std::string> Lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) {
        std::string s;
        for (uint32_t k = line.begin; k < line.end; ++k) s += static_cast<char>(l.chars[k].code);
        out.push_back(s);
    }
    return out;
}

// Widths are multiples of the 6 px advance: 30 px holds five characters, so the 12 letters of
// "Longshotting" split 5, 5 and 2. The space at which a line wraps belongs to neither line, and
// empty text still gives one empty line.
TEST(FontLayout, LinesBreakAtSpacesNewlinesAndInsideOverlongWords) {
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Head shot bonus", 60, true, {"Head shot", "bonus"}},  // 10 characters fit in 60 px
        {"Head shot bonus", 60, false, {"Head shot bonus"}},    // no wrapping: one line past the box
        {"Wave 3\nstarts", 600, true, {"Wave 3", "starts"}},
        {"Longshotting", 30, true, {"Longs", "hotti", "ng"}},  // a word wider than the box
        {"<color=red>Head</color> shot bonus", 60, true, {"Head shot", "bonus"}},  // tags take no room
        {"Head shot", 54, true, {"Head shot"}},  // exactly as wide as the box
        {"", 60, true, {""}},
    };
    for (const Case& c : cases) {
        TextLayout l;
        Boxes()->Layout(c.text, Box(c.width, c.wrap), l);
        EXPECT_EQ(Lines(l), c.lines) << c.text << " in " << c.width;
        EXPECT_EQ(l.lineCount, static_cast<int>(c.lines.size()));
    }
}

// The expected values follow from the free space. Centred, x is 100 + (200 - 18) / 2 = 191 and the
// baseline is 50 + (40 - 10) / 2 + 8 = 73. At the lower right, x is 100 + 200 - 18 = 282 and the
// baseline is 50 + 40 - 10 + 8 = 88.
TEST(FontLayout, AlignmentPlacesTheTextBlockInItsBox) {
    struct Case {
        TextAnchor anchor;
        float penX, baseline;  // of the first glyph
    };
    // "abc" is 18 x 10 px in a 200 x 40 box at (100, 50).
    const Case cases[] = {
        {TextAnchor::UpperLeft, 100, 58},  {TextAnchor::MiddleCenter, 191, 73},
        {TextAnchor::LowerRight, 282, 88}, {TextAnchor::UpperRight, 282, 58},
        {TextAnchor::LowerLeft, 100, 88},
    };
    for (const Case& c : cases) {
        TextSettings s = Box(200, true, c.anchor);
        s.rect = Rect(100, 50, 200, 40);
        TextLayout l;
        Boxes()->Layout("abc", s, l);
        // Asserted rather than expected, because the checks below index the quads.
        ASSERT_EQ(l.quads.size(), 3u);
        // Box glyphs start 0.8 px after the pen and rise 7 px above the baseline.
        EXPECT_NEAR(l.quads[0].rect.x, c.penX + 0.8f, 1e-3) << static_cast<int>(c.anchor);
        // Y grows downwards, so the bottom edge of a glyph standing on the baseline is its yMax.
        EXPECT_NEAR(l.quads[0].rect.yMax(), c.baseline, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(l.quads[2].rect.x - l.quads[0].rect.x, 12, 1e-3);
        // The size is that of the text block, three advances by one line, and not that of the box
        // it was placed in.
        EXPECT_EQ(l.size, Vector2(18, 10));
    }
    // Each line of a centred block is centred on its own width; trailing spaces do not count.
    TextLayout l;
    // Without its trailing spaces "ab" is 12 px wide and starts at (100 - 12) / 2 = 44, while
    // "abcd" is 24 px wide and starts at 38. Counting the spaces would move the first line to 35.
    Boxes()->Layout("ab   \nabcd", Box(100, true, TextAnchor::UpperCenter), l);
    // Spaces make no quads, so quad 2 is the first letter of the second line.
    ASSERT_EQ(l.quads.size(), 6u);
    EXPECT_NEAR(l.quads[0].rect.x, 44 + 0.8f, 1e-3);
    EXPECT_NEAR(l.quads[2].rect.x, 38 + 0.8f, 1e-3);
    EXPECT_NEAR(l.quads[2].rect.y - l.quads[0].rect.y, 10, 1e-3);
}

// Spaces draw nothing, so "Head shot" yields 8 glyphs. A closing tag returns to the enclosing
// colour, as the d in the nested case shows. A tag shown as text adds its own characters: with an
// unknown colour name, 12 for the opening tag, 1 for the x and 8 for the closing tag make 21.
TEST(FontLayout, ColourTagsColourTheirRunsAndAnythingElseShowsAsText) {
    const Color w = Color::white(), red(1, 0, 0), blue(0, 0, 1);
    struct Case {
        const char* text;
        bool rich;
        std::vector<Color> colours;  // of each drawn glyph
    };
    const Case cases[] = {
        {"<color=#ff0000>Head shot</color>", true, std::vector<Color>(8, red)},
        {"Hunt the <color=blue>dinos</color>!", true, {w, w, w, w, w, w, w, blue, blue, blue, blue, blue, w}},
        {"a<color=red>b<color=#00ff0080>c</color>d</color>e",
         true,
         {w, red, Color(0, 1, 0, 128 / 255.0f), red, w}},
        {"<color=\"lime\">x</color>y", true, {Color(0, 1, 0), w}},
        {"<color=blue>open", true, std::vector<Color>(4, blue)},  // never closed: to the end
        {"</color>x", true, std::vector<Color>(9, w)},            // nothing to close: shown
        {"<color=nope>x</color>", true, std::vector<Color>(21, w)},
        {"<b>bold</b>", true, std::vector<Color>(4, w)},
        {"<color=red>x</color>", false, std::vector<Color>(20, w)},  // rich text off
    };
    for (const Case& c : cases) {
        TextLayout l;
        TextSettings s = Box(1000, false);
        s.richText = c.rich;
        Boxes()->Layout(c.text, s, l);
        std::vector<Color> got;
        for (const auto& q : l.quads) got.push_back(q.color);
        // Comparing whole vectors checks the glyph count too, so a tag wrongly shown or hidden
        // fails even when the colours agree.
        EXPECT_EQ(got, c.colours) << c.text;
    }
}

// Three hex digits are the short form, so F00 equals ff0000, and eight digits carry alpha last,
// where 80 is 128 / 255. Names match whatever their case. Four digits, non-hex letters and an
// empty value are refused.
TEST(FontLayout, RichTextColourValues) {
    struct Case {
        const char* value;
        bool ok;
        Color colour;
    };
    const Case cases[] = {
        {"#ff8000", true, Color(1, 128 / 255.0f, 0)},
        {"#F00", true, Color(1, 0, 0)},
        {"#00000080", true, Color(0, 0, 0, 128 / 255.0f)},
        {"Red", true, Color(1, 0, 0)},
        {"orange", true, Color(1, 165 / 255.0f, 0)},
        {"#ff00", false, {}},
        {"#gg0000", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Color got;
        EXPECT_EQ(ParseRichTextColor(c.value, got), c.ok) << c.value;
        // After a refusal only the return value is checked; what is left in the output colour is
        // not part of this test.
        if (c.ok) {
            EXPECT_EQ(got, c.colour) << c.value;
        }
    }
}

TEST(Font, ShippedFontRasterisesRealGlyphs) {
    const Font& f = *Font::Default();
    ASSERT_FALSE(f.isStandIn());
    // Proportional: a W is wider than an i, and every printable ASCII and Latin-1 letter has a glyph.
    EXPECT_GT(f.Measure("W", 20).x, 2 * f.Measure("i", 20).x);
    EXPECT_GT(f.Measure("é", 20).x, 0);
    EXPECT_NEAR(f.Measure("a b", 20).y, f.LineHeight(20), 1e-3);
    EXPECT_NEAR(f.Measure("a\nb", 20).y, 2 * f.LineHeight(20), 1e-3);
    // The glyph of a letter covers some of the atlas.
    TextLayout l;
    TextSettings s;
    s.fontSize = 32;
    f.Layout("A", s, l);
    ASSERT_EQ(l.quads.size(), 1u);
    const Texture2D& atlas = *f.atlas();
    // The uv rectangle is in fractions of the atlas, so the loops scale it by the atlas size to
    // get pixel positions.
    const Rect uv = l.quads[0].uv;
    float ink = 0;
    for (int y = static_cast<int>(uv.y * atlas.height()); y < static_cast<int>(uv.yMax() * atlas.height());
         ++y)
        for (int x = static_cast<int>(uv.x * atlas.width()); x < static_cast<int>(uv.xMax() * atlas.width());
             ++x)
            ink += atlas.GetPixel(x, y).a;
    // The summed alpha must pass a fifth of the glyph's rectangle: a 20 x 24 px glyph has 480
    // pixels and needs more than 96. An empty cell fails this.
    EXPECT_GT(ink, 0.2f * uv.width * atlas.width() * uv.height * atlas.height());
}

// tests/fixtures/fonts/tiny.ttf (tools/make-tiny-font.py): glyph 1 a box for 'A' (34 bytes at the start
// of glyf), glyph 2 for 'é' a composite of glyph 1 (18 bytes after it); short locations.
std::vector<uint8_t> TinyFont() {
    // Binary mode and the stream-buffer iterators keep each byte as stored. If the file cannot be
    // opened the vector comes back empty, which the caller asserts against.
    std::ifstream in(std::string(LONGSHOT_FIXTURE_DIR) + "/fonts/tiny.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Finds a table's offset in the font's directory: 16-byte records after a 12-byte header, each
// with its tag first and a big-endian offset at byte 8. Bytes 00 00 01 2C give 300. A missing tag
// gives 0, so callers should name tables that the fixture has.
size_t TableAt(const std::vector<uint8_t>& f, const char* tag) {
    for (size_t rec = 12; rec + 16 <= f.size(); rec += 16)
        if (std::equal(tag, tag + 4, f.begin() + static_cast<long>(rec)))
            return (size_t(f[rec + 8]) << 24) | (size_t(f[rec + 9]) << 16) | (size_t(f[rec + 10]) << 8) |
                   f[rec + 11];
    return 0;
}

TEST(Font, DamagedTablesAreRefusedBeforeTheRasteriserReadsThem) {
    const std::vector<uint8_t> good = TinyFont();
    ASSERT_FALSE(good.empty());
    {
        // The undamaged font has to load first; otherwise the refusals below would prove nothing.
        // The two characters use both the simple glyph and the composite.
        Font f;
        std::string error;
        ASSERT_TRUE(f.LoadMemory(good.data(), good.size(), error)) << error;
        EXPECT_GT(f.Measure("A\xc3\xa9", 20).x, 0);
    }
    // Each case overwrites one 16-bit field at a byte offset within a table. Short locations store
    // half the real offset, so 0x4000 in loca means byte 32768. Offsets of 34 and more in glyf
    // fall in the composite, whose part flags are at 10 and part index at 12; flags of 0x0001
    // clear the bit that marks the arguments as x and y distances.
    struct Case {
        const char* what;
        const char* table;
        size_t at;
        uint16_t value;
        const char* says;
    } cases[] = {
        {"the last glyph ends past glyf", "loca", 6, 0x4000, "outside the glyph table"},
        {"glyph count beyond the locations", "maxp", 4, 60000, "glyph locations cut short"},
        {"no horizontal metrics", "hhea", 34, 0, "no horizontal metrics"},
        {"more metrics than hmtx holds", "hhea", 34, 0x7fff, "horizontal metrics cut short"},
        {"search range that walks off the segments", "cmap", 12 + 8, 0x4000, "bad character map"},
        {"32767 contours in 34 bytes", "glyf", 0, 0x7fff, "cut short"},
        {"a box of 65535 units", "glyf", 6, 0x7fff, "larger than the glyph atlas"},
        {"a composite made of itself", "glyf", 34 + 12, 2, "nest too deep"},
        {"a part placed by matched points", "glyf", 34 + 10, 0x0001, "matched points"},
        {"an outline above its box (yMax 600 of 700)", "glyf", 8, 600, "outline leaves its box"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps one damage from hiding the next.
        std::vector<uint8_t> bytes = good;
        const size_t at = TableAt(bytes, c.table) + c.at;
        if (c.value == 0x7fff && std::string(c.table) == "glyf" && c.at == 6) {  // xMin far left too
            // This writes -32768 into xMin, four bytes before xMax. With xMax at 32767 the box
            // becomes 65535 units wide.
            bytes[at - 4] = 0x80;
            bytes[at - 3] = 0x00;
        }
        // Font fields are big-endian, so the high byte goes first: 600 is stored as 02 58.
        bytes[at] = static_cast<uint8_t>(c.value >> 8);
        bytes[at + 1] = static_cast<uint8_t>(c.value);
        Font f;
        std::string error;
        EXPECT_FALSE(f.LoadMemory(bytes.data(), bytes.size(), error)) << c.what;
        // Matching the message shows that the font was refused for this damage and not for some
        // other reason.
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Font, UnreadableFontFallsBackToBoxesWithOneLine) {
    namespace fs = std::filesystem;
    ls::testing::TempFolder temp;
    const fs::path& dir = temp.path();
    fs::create_directories(dir / "fonts");
    {
        // The inner scope closes the stream, so the bytes are on disk before the font is loaded.
        std::ofstream junk(dir / "fonts" / "Broken.ttf", std::ios::binary);
        const char bytes[] = "true\0\11 junk that claims nine tables";
        // The array size is used because the text holds a zero byte, where a string length would
        // stop after 4. The final terminator is left out.
        junk.write(bytes, sizeof bytes - 1);
    }
    Assets::SetRoot(dir.string());
    // Clearing the cache after moving the root keeps assets loaded under the old root from being
    // served here.
    Assets::ClearCache();
    for (const char* name : {"fonts/Missing.ttf", "fonts/Broken.ttf"}) {
        // A new capture for each name, so the count of one line applies to that font alone.
        LogCapture log;
        std::string error;
        auto f = Assets::Load<Font>(name, error);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->isStandIn());
        ASSERT_EQ(log.lines().size(), 1u) << name;
        EXPECT_NE(log.lines()[0].text.find(name), std::string::npos) << log.lines()[0].text;
        Assets::Load<Font>(name, error);  // cached: not said again
        EXPECT_EQ(log.lines().size(), 1u);
        TextLayout l;
        f->Layout("Wave 3", TextSettings{}, l);
        EXPECT_EQ(l.quads.size(), 5u);  // box glyphs, blank space
    }
    // Root and cache outlive this test, so they are restored before the folder is removed.
    Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR);
    Assets::ClearCache();
    fs::remove_all(dir);
}

}  // namespace
