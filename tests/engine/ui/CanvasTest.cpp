/*
 * Checks canvas layout, drawing and touch together: elements are built, a frame runs, and the
 * resulting draw list and click counts are compared. Layout works in reference units with y
 * pointing up, while drawn rectangles are in pixels with y pointing down, so many expected numbers
 * are flipped and scaled. The layout and scale formulas are tested alone first, then through real
 * canvases at several screen sizes. Changes to an element show in the draw list only after the
 * next frame. The final test holds a warmed-up canvas to zero allocations per frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "support/AllocationCounter.h"

using namespace ls;

namespace {

// Counts clicks bound in scene data.
class ClickCounter : public Behaviour {
public:
    int count = 0;
    // Starts outside the slider's range of 0 to 3, so a callback that never came cannot be
    // mistaken for a value.
    float last = -1;
    void Count() { ++count; }
    void Zoom(float v) { last = v; }
    template <class B>
    static void Describe(B& b) {
        // These strings are what the scene JSON gives under "method"; renaming one here breaks the
        // binding there.
        b.Method("Count", &ClickCounter::Count);
        b.Method("Zoom", &ClickCounter::Zoom);
    }
};
LS_COMPONENT(ClickCounter);

// Adds one label through the immediate interface, giving the draw order test something that has to
// come after the canvas.
class Painter : public Behaviour {
public:
    void OnGUI() override { GUI::Label(Rect(0, 0, 100, 20), "over"); }
};

TEST(RectLayout, PlaceFollowsAnchorsPivotPositionAndSize) {
    const Rect parent(0, 0, 1280, 720);
    struct Case {
        const char* what;
        Vector2 aMin, aMax, pivot, pos, size;
        Rect want;
    };
    // The pivot point is placed relative to the anchors, and size is added to the anchor span. For
    // the top right corner the pivot lands at (1260, 700), and 100 x 50 measured back from it
    // starts at (1160, 650). Stretched with size (-40, -20), the 1280 x 720 span shrinks to 1240 x
    // 700, leaving 20 and 10 on each side.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"top right corner, pivot in its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -20},
         {100, 50},
         {1160, 650, 100, 50}},
        {"bottom left, pivot at the centre",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {60, 40},
         {100, 50},
         {10, 15, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
        {"stretched across, fixed height at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 80},
         {0, 640, 1280, 80}},
        {"anchor box from a quarter to a half",
         {0.25f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {10, 0},
         {0, 30},
         {330, 360, 320, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectTransform::Place(parent, c.aMin, c.aMax, c.pivot, c.pos, c.size), c.want) << c.what;
}

TEST(CanvasScale, BlendsWidthAndHeightRatiosByMatch) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The blend is geometric, not an average: at 2560 x 720 the ratios are 2 and 1, and a match of
    // 0.5 gives the square root of 2 rather than 1.5. Match 0 uses only the width and match 1 only
    // the height.
    const Case cases[] = {
        {2560, 720, 0, 2},  {2560, 720, 1, 1},      {2560, 720, 0.5f, std::sqrt(2.0f)},
        {1280, 1440, 0, 1}, {640, 360, 0.3f, 0.5f}, {2560, 720, 2, 1},  // match is clamped to [0, 1]
        {0, 720, 0.5f, 1},  // a screen without a size yet keeps the reference
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor({1280, 720}, c.match, c.w, c.h), c.scale, 1e-5)
            << c.w << "x" << c.h << " " << c.match;
}

struct ScreenCase {
    int width, height;
    float scale;  // with matchWidthOrHeight 0.5
};

class CanvasAtScreenSize : public ls::testing::UiFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The world needs its screen size when the base is constructed, so Options is static: no part
    // of this class exists yet at that point.
    CanvasAtScreenSize() : UiFixture(Options()) {}
    static WorldOptions Options() {
        WorldOptions o;
        o.screenWidth = GetParam().width;
        o.screenHeight = GetParam().height;
        return o;
    }
};

TEST_P(CanvasAtScreenSize, LayoutScalesFromTheReferenceAndTouchesHitWhatIsDrawn) {
    const ScreenCase sc = GetParam();
    const float W = static_cast<float>(sc.width), H = static_cast<float>(sc.height), s = sc.scale;
    // The scale is checked first because all the expected pixels below are computed from it.
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4);
    // A pause button kept 20 units from the top right corner, and a bar stretched along the bottom.
    int clicks = 0;
    Button* pause = MakeButton("Pause", {-20, -20}, {100, 50}, &clicks);
    RectTransform* prt = pause->GetComponent<RectTransform>();
    // Set after creation, so the button's (-20, -20) is now measured from the canvas corner to its
    // own top right corner.
    prt->anchorMin = prt->anchorMax = prt->pivot = {1, 1};
    // The anchors span the bottom edge, so the -40 is a margin taken from the width, 20 on each
    // side, while 30 is a true height. The position puts the bar's centre 10 units above the edge.
    RectTransform* bar = Element("Bar", nullptr, {0, 10}, {-40, 30}, {0, 0}, {1, 0});
    bar->gameObject()->AddComponent<Image>();
    world.Frame();
    // The left edge is the 20 unit margin plus the 100 unit width away from the right side. At
    // 2560 x 1440 the scale is 2, which gives (2320, 40) and 200 x 100 pixels.
    const Rect want(W - 120 * s, 20 * s, 100 * s, 50 * s);
    const Rect got = prt->screenRect();
    EXPECT_NEAR(got.x, want.x, 1e-2);
    EXPECT_NEAR(got.y, want.y, 1e-2);
    EXPECT_NEAR(got.width, want.width, 1e-2);
    EXPECT_NEAR(got.height, want.height, 1e-2);
    // The bar spans the canvas width less its margins, wherever the screen's aspect puts that.
    EXPECT_NEAR(bar->screenRect().x, 20 * s, 1e-2);
    EXPECT_NEAR(bar->screenRect().xMax(), W - 20 * s, 1e-2);
    EXPECT_NEAR(bar->screenRect().center().y, H - 10 * s, 1e-2);
    // What is drawn is where it is hit: a tap just inside the drawn corner clicks, just outside does not.
    const Vector2 inside{want.x + 2, H - want.y - 2}, outside{want.x - 2, H - want.y - 2};
    // The miss goes first: with the count still at zero, a click from a wrong hit area cannot be
    // hidden by the real one.
    FingerDown(1, outside);
    FingerUp(1);
    EXPECT_EQ(clicks, 0);
    FingerDown(1, inside);
    FingerUp(1);
    EXPECT_EQ(clicks, 1);
    ASSERT_GE(Drawn().size(), 1u);
    // Exact, unlike the comparisons above: drawing and layout must use the very same rectangle,
    // not two that are nearly equal. The button was created first, so it is drawn first.
    EXPECT_EQ(Drawn()[0].rect, got);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CanvasAtScreenSize,
                         ::testing::Values(ScreenCase{1280, 720, 1}, ScreenCase{2560, 1440, 2},
                                           ScreenCase{640, 360, 0.5f},
                                           // wider than the reference: between the width and height ratios
                                           ScreenCase{1920, 720, std::sqrt(1.5f)},
                                           ScreenCase{2400, 1080, std::sqrt(1.875f * 1.5f)}));

class CanvasTest : public ls::testing::UiFixture {};

TEST_F(CanvasTest, DrawsInHierarchyOrderUnderTheImmediatePass) {
    // Created before the canvas elements on purpose, so creation order cannot be what puts its
    // label on top.
    GameObject::Create("HUD")->AddComponent<Painter>();
    Image* back = MakeImage("Back", {0, 0}, {400, 300});
    back->color = Color(0, 0, 0, 0.5f);
    Text* title =
        Element("Title", back->transform(), {0, 100}, {300, 40})->gameObject()->AddComponent<Text>();
    title->text = "<color=#ff0000>Head shot</color>";
    title->fontSize = 30;
    title->alignment = TextAnchor::MiddleCenter;
    // One inactive object and, below it, one disabled component: neither may reach the draw list,
    // which is why three commands are expected from five elements.
    MakeImage("Hidden", {0, 0}, {10, 10})->gameObject()->SetActive(false);
    MakeImage("Off", {0, 0}, {10, 10})->setEnabled(false);
    Image* top = MakeImage("Top", {0, 0}, {50, 50});
    world.Frame();
    const ScreenDrawList& d = Drawn();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].kind, ScreenDrawKind::Texture);
    // Centred on the 1280 x 720 screen: (1280 - 400) / 2 is 440 and (720 - 300) / 2 is 210.
    EXPECT_EQ(d[0].rect, Rect(440, 210, 400, 300));
    EXPECT_EQ(d[0].tint, back->color);
    EXPECT_EQ(d[0].texture, Texture2D::whiteTexture().get());  // no sprite: a plain rectangle
    EXPECT_EQ(d[1].kind, ScreenDrawKind::Label);
    EXPECT_EQ(d[1].text, title->text);
    EXPECT_EQ(d[1].fontSize, 30);
    EXPECT_TRUE(d[1].richText);
    EXPECT_EQ(d[2].rect, Rect(615, 335, 50, 50));
    // Back and Top both cover the centre, and the one drawn last wins.
    EXPECT_EQ(UISystem::Get()->Raycast(Centre()), top);
    // The renderer got the canvas and then the pass.
    EXPECT_EQ(world.GetSubsystem<RenderSystem>()->nullBackend()->lastFrame().screenCommands, 4);
    // The immediate pass keeps its own list, so its label is not counted among the canvas's three
    // commands.
    EXPECT_EQ(GUI::LastFrame().size(), 1u);

    // The text's command lays out as a window draws it: the red run centred in the title's box.
    TextLayout l;
    Font::LayoutCommand(d[1], l);
    // "Head shot" has nine characters, but the space yields no quad and the colour tags are not
    // laid out.
    ASSERT_EQ(l.quads.size(), 8u);
    for (const GlyphQuad& q : l.quads) EXPECT_EQ(q.color, Color(1, 0, 0));
    // The middle of the visible run, from the left edge of the first glyph to the right edge of
    // the last. The tolerance of 3 pixels allows for glyph edges not matching their advances.
    const float mid = (l.quads.front().rect.x + l.quads.back().rect.xMax()) / 2;
    EXPECT_NEAR(mid, 640, 3);

    // Asked after the top image went at the end of a frame (no layout since), the ray passes over what is
    // gone to what is still there.
    Destroy(top->gameObject());
    world.Frame();
    EXPECT_EQ(UISystem::Get()->Raycast(Centre()), back);

    // A canvas sorted below draws first.
    GameObject* under = GameObject::Create("Under");
    under->AddComponent<Canvas>()->sortingOrder = -1;
    MakeImage("Sky", {0, 0}, {1280, 720}, under->transform());
    world.Frame();
    // Top is gone by now, which leaves the new Sky followed by Back and Title.
    ASSERT_EQ(Drawn().size(), 3u);
    EXPECT_EQ(Drawn()[0].rect, Rect(0, 0, 1280, 720));
}

TEST_F(CanvasTest, FilledImagesDrawThePartOfTheirSpriteThatIsFilled) {
    auto sprite = std::make_shared<Texture2D>(64, 32);
    struct Case {
        FillMethod method;
        int origin;
        Rect rect, uv;
    };
    // A 200 x 100 image at (540, 310), 30% filled.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {540, 310, 60, 100}, {0, 0, 0.3f, 1}},
        {FillMethod::Horizontal, 1, {680, 310, 60, 100}, {0.7f, 0, 0.3f, 1}},
        {FillMethod::Vertical, 0, {540, 380, 200, 30}, {0, 0, 1, 0.3f}},  // from the bottom, y down
        {FillMethod::Vertical, 1, {540, 310, 200, 30}, {0, 0.7f, 1, 0.3f}},
    };
    Image* img = MakeImage("Health", {0, 0}, {200, 100});
    img->sprite = sprite;
    img->type = ImageType::Filled;
    img->fillAmount = 0.3f;
    // Products of 0.3f are not exact, so a tolerance replaces the rectangle's own equality.
    auto near = [](const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3 &&
               std::abs(a.width - b.width) < 1e-3 && std::abs(a.height - b.height) < 1e-3;
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        // The same image is changed for each row, so the frame must run before its draw command
        // reflects the new method and origin.
        world.Frame();
        ASSERT_EQ(Drawn().size(), 1u);
        EXPECT_TRUE(near(Drawn()[0].rect, c.rect)) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_TRUE(near(Drawn()[0].uv, c.uv)) << static_cast<int>(c.method) << "/" << c.origin;
        EXPECT_FALSE(Drawn()[0].radial360);
    }
    img->fillMethod = FillMethod::Radial360;
    world.Frame();
    // A radial fill cannot be expressed as a smaller rectangle: the full one is sent along with
    // the amount, and the cut is left to whoever draws it.
    EXPECT_TRUE(Drawn()[0].radial360);
    EXPECT_FLOAT_EQ(Drawn()[0].fillAmount, 0.3f);
    EXPECT_EQ(Drawn()[0].rect, Rect(540, 310, 200, 100));
    img->fillAmount = 0;  // empty: nothing drawn
    world.Frame();
    EXPECT_TRUE(Drawn().empty());
    img->type = ImageType::Simple;  // the amount matters only to filled images
    world.Frame();
    EXPECT_EQ(Drawn()[0].uv, Rect(0, 0, 1, 1));
}

TEST_F(CanvasTest, ScaledElementsScaleTheirChildrenAboutTheirPivot) {
    RectTransform* panel = Element("Panel", nullptr, {0, 0}, {400, 200});
    panel->gameObject()->AddComponent<Image>();
    // Anchored with its pivot to the panel's top right corner, so it should stay in that corner
    // whatever the panel's scale.
    RectTransform* child = Element("Corner", panel->transform(), {0, 0}, {40, 20}, {1, 1}, {1, 1});
    child->pivot = {1, 1};
    child->gameObject()->AddComponent<Image>();
    panel->transform()->setLocalScale({0.5f, 0.5f, 1});
    world.Frame();
    // The panel halves about its centre pivot. Its right edge moves to 740, and the child, now 20
    // x 10, ends there and so starts at 720.
    EXPECT_EQ(panel->screenRect(), Rect(540, 310, 200, 100));
    EXPECT_EQ(child->screenRect(), Rect(720, 310, 20, 10));
    EXPECT_EQ(child->rect(), Rect(-40, -20, 40, 20));  // its own size is not scaled
    // Margins wider than the parent leave nothing to draw or hit, not a rectangle turned inside out.
    RectTransform* squeezed = Element("Squeezed", panel->transform(), {}, {});
    // Margins of 300 on both sides ask for 600 units from a parent only 400 wide; the width must
    // stop at 0 instead of becoming -200.
    squeezed->Stretch(300, 0, 300, 0);
    squeezed->gameObject()->AddComponent<Image>();
    world.Frame();
    EXPECT_EQ(squeezed->screenRect().width, 0);
    // Squeezed comes after the panel in the hierarchy, so it would win the hit if it still had any
    // area at the centre.
    EXPECT_EQ(UISystem::Get()->Raycast(Centre()), panel->GetComponent<Image>());
}

TEST_F(CanvasTest, SceneFileBuildsACanvasWithTextImageButtonAndSlider) {
    const char* scene = R"({"objects": [
      {"name": "Receiver", "id": "r", "components": [{"type": "ClickCounter"}]},
      {"name": "HUD", "layer": 5, "components": [{"type": "Canvas", "referenceResolution": [1280, 720]},
                                                 {"type": "RectTransform"}],
       "children": [
         {"name": "Health", "layer": 5, "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
             "anchoredPosition": [20, -20], "sizeDelta": [200, 20]},
            {"type": "Image", "color": "#00ff00", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}]},
         {"name": "Score", "layer": 5, "components": [
            {"type": "RectTransform", "sizeDelta": [300, 40]},
            {"type": "Text", "text": "Score 120", "fontSize": 24, "alignment": "MiddleCenter", "color": [1, 1, 0]}]},
         {"name": "Pause", "layer": 5, "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [120, 60]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "#r", "type": "ClickCounter", "method": "Count"}]}]},
         {"name": "Zoom", "layer": 5, "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 20]},
            {"type": "Image"},
            {"type": "Slider", "minValue": 0, "maxValue": 3, "wholeNumbers": true, "value": 1,
             "fillRect": "#fill/RectTransform",
             "onValueChanged": [{"target": "#r", "type": "ClickCounter", "method": "Zoom"}]}],
          "children": [{"name": "Fill", "id": "fill", "layer": 5, "components": [
            {"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]}
       ]}]})";
    std::string err;
    // The ids let bindings point at other objects: "#r" leads to the counter on Receiver, and
    // "#fill/RectTransform" to a component of the slider's own child.
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(scene), "hud.json", err)) << err;
    world.Frame();
    const ScreenDrawList& d = Drawn();
    // Health, Score, Pause, the slider's background and its fill, with a child following its
    // parent. The Button and Slider components add no commands of their own.
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].rect, Rect(20, 20, 100, 20));  // half of the health bar
    EXPECT_EQ(d[0].tint, Color(0, 1, 0));
    EXPECT_EQ(d[1].text, "Score 120");
    EXPECT_EQ(d[1].textColor, Color(1, 1, 0));
    EXPECT_EQ(d[1].alignment, TextAnchor::MiddleCenter);
    // The slider is 300 wide and starts at x 490. Value 1 in the range 0 to 3 fills a third of it,
    // 100 pixels. Being 200 units above the centre puts its top at 360 - 200 - 10 = 150.
    EXPECT_EQ(d[4].rect, Rect(490, 150, 100, 20));  // the fill at a third of the slider
    auto* counter = GameObject::Find("Receiver")->GetComponent<ClickCounter>();
    FingerDown(1, Centre({0, -200}));
    FingerUp(1);
    EXPECT_EQ(counter->count, 1);
    // One unit short of the edge, so the touch still hits. It stands for about 2.99, which whole
    // numbers round to 3.
    FingerDown(2, Centre({149, 200}));  // the slider's right end
    FingerUp(2);
    EXPECT_EQ(counter->last, 3);
    // Checked again because the slider's touch must not reach the button's binding as well.
    EXPECT_EQ(counter->count, 1);
}

TEST_F(CanvasTest, SteadyCanvasAllocatesNothingOnceWarm) {
    // Where allocations are not counted, the zero below would prove nothing.
    if (!ls::testing::kCountsAllocations) GTEST_SKIP() << "sanitizer allocator";
    // A grid of eight columns and five rows. The spacing of 120 by 90 exceeds the 100 x 60
    // buttons, so none of them overlap and the finger below is over one button only.
    for (int i = 0; i < 40; ++i) {
        Button* b = MakeButton(
            "B", {static_cast<float>(i % 8) * 120 - 420, static_cast<float>(i / 8) * 90 - 200}, {100, 60});
        Element("Label", b->transform(), {0, 0}, {100, 60})->gameObject()->AddComponent<Text>()->text =
            "Level " + std::to_string(i);
    }
    // Lets buffers that are kept between frames grow to their working size, so the measurement
    // covers steady running and not the start.
    world.RunFrames(5);
    // A finger held on a button and dragged keeps the routing busy too.
    FingerDown(1, Centre({-420, -200}));
    // The press itself may allocate; these frames take it out of the measured stretch.
    world.RunFrames(3);
    ls::testing::AllocationScope allocations;
    for (int i = 0; i < 50; ++i) {
        // Moves up to 4 units from the button's centre, well within its half width of 50, so the
        // finger changes position without leaving the button.
        InputInjector::TouchMoved(1, Centre({-420 + static_cast<float>(i % 5), -200}));
        world.Frame();
    }
    EXPECT_EQ(allocations.count(), 0);
    // Forty images and forty labels, which shows that the frames measured were really drawing the
    // whole canvas.
    EXPECT_EQ(Drawn().size(), 80u);
}

}  // namespace
