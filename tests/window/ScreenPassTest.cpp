// The 2D pass as the backend draws it: tinted and cut-out images, radial fills, text.
#include "engine/render/Font.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/Texture2D.h"
#include "window/WindowFixture.h"

using namespace ls;
using namespace ls::testing;

namespace {

// Renders small hand-built draw lists through a GL backend and judges them by single pixels read
// back from the frame. The fixture gives each test a fresh backend with one sample, on top of what
// WindowTest sets up. A test fills its commands first, passes the list to Draw, which runs one
// whole frame, and then looks points up through TopDown, so expected positions use the same
// coordinates as the rects.
class ScreenPassTest : public WindowTest {
protected:
    static constexpr int W = 200, H = 100;
    std::unique_ptr<GLRenderBackend> backend;

    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp only returns from that function; without this check the backend
        // would still be created for a test already marked as skipped.
        if (IsSkipped()) return;
        GLBackendOptions o;
        o.samples = 1;
        std::string error;
        backend = GLRenderBackend::Create(o, error);
        ASSERT_NE(backend, nullptr) << error;
    }
    // Draws `list` over black; the picture has its origin at the bottom left, the list at the top left.
    Picture Draw(ScreenDrawList& list) {
        list.Finish();
        backend->BeginFrame(W, H);
        backend->DrawScreen(list);
        backend->EndFrame();
        Picture p;
        // Not ASSERT: the fatal macros compile only in functions that return void.
        EXPECT_TRUE(backend->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }
    // A point given top-down, as the list places things.
    static Color TopDown(const Picture& p, int x, int y) { return p.At(x, H - 1 - y); }
};

TEST_F(ScreenPassTest, ImagesAreTintedCutByTheirUvRectAndDrawnByDepth) {
    // Left half red, right half green.
    Texture2D halves(2, 1, Color::red());
    halves.SetPixel(1, 0, Color::green());
    // Linear filtering would blend the two texels: at x 65 the cut rect samples u of about 0.57,
    // between the texel centres 0.25 and 0.75, and would pick up about a third red.
    halves.filterMode = FilterMode::Point;
    ScreenDrawList list;
    ScreenDrawCommand& tinted = list.Add(ScreenDrawKind::Texture, Rect(10, 10, 40, 20));
    tinted.tint = Color(0, 0, 1, 1);  // white texture (none given) times blue
    ScreenDrawCommand& cut = list.Add(ScreenDrawKind::Texture, Rect(60, 10, 40, 20));
    cut.texture = &halves;
    cut.uv = Rect(0.5f, 0, 0.5f, 1);  // only the green half, stretched
    // Drawn second but deeper: the blue rect must stay on top where they overlap.
    ScreenDrawCommand& under = list.Add(ScreenDrawKind::Texture, Rect(40, 15, 30, 10));
    under.texture = &halves;
    under.depth = 5;
    const Picture p = Draw(list);
    EXPECT_TRUE(Near(TopDown(p, 20, 20), Color::blue())) << Str(TopDown(p, 20, 20));
    EXPECT_TRUE(Near(TopDown(p, 45, 20), Color::blue())) << "lower depth draws on top";
    EXPECT_TRUE(Near(TopDown(p, 65, 12), Color::green())) << Str(TopDown(p, 65, 12));
    EXPECT_TRUE(Near(TopDown(p, 95, 28), Color::green())) << Str(TopDown(p, 95, 28));
    EXPECT_TRUE(Near(TopDown(p, 5, 5), Color::black()));
    EXPECT_TRUE(Near(TopDown(p, 20, 40), Color::black())) << "y grows downwards";
}

TEST_F(ScreenPassTest, RadialFillsCoverTheirShareOfTheTurn) {
    struct Case {
        float amount;
        int origin;  // 0 bottom, 1 right, 2 top, 3 left
        bool clockwise;
        std::vector<std::pair<int, int>> filled, empty;  // offsets from the rect's centre, y down
    };
    // Half a turn clockwise from the bottom sweeps the left side, anticlockwise the right; a
    // quarter clockwise from the top is the upper right. The corners of the full case lie about 42
    // pixels from the centre, outside the inscribed circle of 40, so the fill must be cut by angle
    // and not to a disc.
    const Case cases[] = {
        {1.0f, 0, true, {{-30, -30}, {30, 30}, {30, -30}, {-30, 30}}, {}},
        {0.5f, 0, true, {{-30, 0}, {-30, -30}, {-30, 30}}, {{30, 0}, {30, -30}}},
        {0.5f, 0, false, {{30, 0}}, {{-30, 0}}},
        {0.25f, 2, true, {{20, -30}}, {{-20, -30}, {20, 30}, {-30, 20}}},
        {0.0f, 0, true, {}, {{-30, 0}, {30, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.amount << " from " << c.origin << (c.clockwise ? " cw" : " ccw"));
        ScreenDrawList list;
        ScreenDrawCommand& cmd = list.Add(ScreenDrawKind::Texture, Rect(60, 10, 80, 80));
        cmd.radial360 = true;
        cmd.fillAmount = c.amount;
        cmd.fillOrigin = c.origin;
        cmd.fillClockwise = c.clockwise;
        const Picture p = Draw(list);
        for (auto [dx, dy] : c.filled)
            EXPECT_TRUE(Near(TopDown(p, 100 + dx, 50 + dy), Color::white())) << dx << "," << dy;
        for (auto [dx, dy] : c.empty)
            EXPECT_TRUE(Near(TopDown(p, 100 + dx, 50 + dy), Color::black())) << dx << "," << dy;
    }
}

TEST_F(ScreenPassTest, TextIsDrawnInItsColourInsideItsBox) {
    ScreenDrawList list;
    ScreenDrawCommand& label =
        list.Add(ScreenDrawKind::Label, Rect(10, 10, 180, 40), "Longshot <color=red>88</color>");
    label.fontSize = 24;
    label.textColor = Color::white();
    label.richText = true;
    const Picture p = Draw(list);
    int white = 0, red = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Color c = TopDown(p, x, y);
            const bool inBox = x >= 10 && x < 190 && y >= 10 && y < 50;
            // Skips the background and faint glyph edges, so they count neither as text nor as
            // spill outside the box.
            if (c.r + c.g + c.b < 0.3f) continue;
            if (!inBox) ++outside;
            if (c.r > 0.6f && c.g > 0.6f && c.b > 0.6f) ++white;
            if (Reddish(c)) ++red;
        }
    EXPECT_GT(white, 60) << "glyphs of \"Longshot\"";
    EXPECT_GT(red, 20) << "the <color=red> run";
    EXPECT_EQ(outside, 0);
}

}  // namespace
