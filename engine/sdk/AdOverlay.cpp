/*
 * Draws local test ads and banners over the game and holds the game while a full-screen ad shows.
 * BeginFrame compares the provider's showing ad with holding_, and calls Hold or Release when they
 * differ; BeginGUI then draws according to the same flag. Hold saves the time scale, audio pause
 * and cursor state that Release later puts back, so the two must alternate.
 */
#include "engine/sdk/AdOverlay.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/FullScreenAd.h"
#include "engine/sdk/LocalAdProvider.h"
#include "engine/sdk/MobileAds.h"
#include "engine/ui/GUI.h"

namespace ls {

namespace {
// A plain pointer that owns nothing: the constructor sets it and the destructor clears it.
AdOverlay*& Current() {
    static AdOverlay* o = nullptr;
    return o;
}
constexpr int kOverlayDepth = -100000;  // over every other 2D drawing

[[maybe_unused]] const bool registered =
    RegisterSubsystem({"ad overlay", 520, [](World& w) { return std::make_unique<AdOverlay>(w); }});

// Leaves GUI::color set to the panel's colour; BeginGUI restores the caller's colour once all
// drawing is done.
void Panel(const Rect& r, const Color& c) {
    GUI::color = c;
    GUI::DrawTexture(r, Texture2D::whiteTexture());
}
void Text(const Rect& r, const std::string& text, int size, TextAnchor anchor = TextAnchor::MiddleCenter) {
    GUIStyle style;
    style.fontSize = size;
    style.alignment = anchor;
    // The text is drawn with white so that the colour of the panel before it does not tint it.
    GUI::color = Color::white();
    GUI::Label(r, text, style);
}
}  // namespace

AdOverlay::AdOverlay(World& world) : world_(world) {
    Current() = this;
    // In a window the player ends a show with the close button; headless runs follow their policies.
    if (!world.options().headless) LocalAdProvider::SetInteractive(true);
}

AdOverlay::~AdOverlay() {
    // A world destroyed during an ad must still give back the global time scale, audio and cursor
    // state, which outlive it.
    if (holding_) Release();
    if (!world_.options().headless) LocalAdProvider::SetInteractive(false);
    // If a newer overlay has already replaced this one, its pointer stays.
    if (Current() == this) Current() = nullptr;
}

AdOverlay* AdOverlay::Get() {
    return Current();
}

// On a 1280-pixel-wide screen the button starts at x = 1280 - 160 - 24 = 1096. Drawing and hit
// testing share this rectangle, so they cannot drift apart.
Rect AdOverlay::CloseButtonRect() {
    const float w = 160, h = 72, margin = 24;
    return {static_cast<float>(Screen::width()) - w - margin, margin, w, h};
}

// Pixels from the top left: a 320 x 50 banner at the bottom of a 1280 x 720 screen gets x = 480
// and y = 670.
Rect AdOverlay::BannerRect(int position, int width, int height) {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    switch (static_cast<AdPosition>(position)) {
        case AdPosition::Top:
            return {(sw - w) / 2, 0, w, h};
        case AdPosition::Bottom:
            return {(sw - w) / 2, sh - h, w, h};
        case AdPosition::TopLeft:
            return {0, 0, w, h};
        case AdPosition::TopRight:
            return {sw - w, 0, w, h};
        case AdPosition::BottomLeft:
            return {0, sh - h, w, h};
        case AdPosition::BottomRight:
            return {sw - w, sh - h, w, h};
        case AdPosition::Center:
            return {(sw - w) / 2, (sh - h) / 2, w, h};
    }
    // A position value outside the enum falls back to the top left corner.
    return {0, 0, w, h};
}

void AdOverlay::BeginFrame() {
    // Headless ads on the frame clock end, and their callbacks come, at the start of their frame.
    LocalAdProvider::AdvanceFrame();
    // The application-state notifier hears the window going to the background and coming back; the ad's
    // own cover is not a trip to the background.
    if (!holding_ && world_.applicationPaused() != background_) {
        // Changes during a hold wait here: if the world is still paused after Release, a later
        // BeginFrame reports it, while a pause that began and ended under the ad goes unreported.
        background_ = world_.applicationPaused();
        AppStateEventNotifier::Notify(background_ ? AppState::Background : AppState::Foreground);
    }
    // Read after AdvanceFrame, so an ad that ends there is released in this same call.
    const bool showing = LocalAdProvider::showingAd() != nullptr;
    if (showing && !holding_) Hold();
    if (!showing && holding_) Release();
    if (!holding_) return;
    // Whatever ran this frame, the game stays held while the ad covers it.
    if (Time::timeScale != 0) Time::SetTimeScale(0);
    AudioListener::pause = true;
    // The check for a finished ad has already run, so Release comes at the next BeginFrame at the
    // earliest and holding_ stays true for this frame's drawing.
    if (LocalAdProvider::config().interactive && ClosePressed()) LocalAdProvider::CloseShowingAd();
}

void AdOverlay::Hold() {
    holding_ = true;
    // Saving must come before the overwriting below. A second Hold without a Release would save
    // the held values and lose the game's own.
    savedTimeScale_ = Time::timeScale;
    savedAudioPause_ = AudioListener::pause;
    savedCursorVisible_ = Cursor::visible;
    savedCursorLock_ = Cursor::lockState;
    Time::SetTimeScale(0);
    AudioListener::pause = true;
    Cursor::visible = true;
    Cursor::lockState = CursorLockMode::None;
    world_.SetHeld(true);
    world_.SetCoveredByOverlay(true);
}

void AdOverlay::Release() {
    holding_ = false;
    // A reward granted as the ad closed (a revive) may have set the time scale itself: keep that.
    if (Time::timeScale == 0) Time::SetTimeScale(savedTimeScale_);
    // Unlike the time scale, audio and cursor settings go back unconditionally, so changes made to
    // them during the ad are lost.
    AudioListener::pause = savedAudioPause_;
    Cursor::visible = savedCursorVisible_;
    Cursor::lockState = savedCursorLock_;
    Input::ResetInputAxes();
    world_.SetCoveredByOverlay(false);
    world_.SetHeld(false);  // from the end of this frame: the click that closed the ad stays here
}

bool AdOverlay::ClosePressed() const {
    if (Input::GetKeyDown(KeyCode::Escape)) return true;
    const Rect button = CloseButtonRect();
    auto inside = [&](float x, float yUp) {
        // Input positions count y upwards but the button counts it downwards: on a 720-pixel-high
        // screen an input y of 660 becomes 60, inside the button's 24 to 96.
        const float y = static_cast<float>(Screen::height()) - yUp;
        return x >= button.x && x <= button.x + button.width && y >= button.y &&
               y <= button.y + button.height;
    };
    if (Input::GetMouseButtonDown(0)) {
        const Vector3 p = Input::mousePosition();
        if (inside(p.x, p.y)) return true;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        // Only a touch that begins this frame counts, so a finger already resting there when the
        // ad appears does not close it.
        if (t.phase == TouchPhase::Began && inside(t.position.x, t.position.y)) return true;
    }
    return false;
}

void AdOverlay::BeginGUI() {
    // Depth and colour are shared GUI state, so both are saved here and put back for whatever
    // draws next.
    const int depth = GUI::depth;
    const Color color = GUI::color;
    GUI::depth = kOverlayDepth;
    // Banners go first at the same depth, so the full-screen ad asked for afterwards covers them.
    DrawBanners();
    if (holding_) DrawFullScreenAd();
    GUI::depth = depth;
    GUI::color = color;
}

void AdOverlay::DrawFullScreenAd() {
    const std::shared_ptr<FullScreenAd> ad = LocalAdProvider::showingAd();
    // holding_ can outlast the ad by the rest of a frame, for example after the close button, so
    // there may be nothing to draw.
    if (!ad) return;
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    Panel({0, 0, sw, sh}, Color(0.08f, 0.1f, 0.14f, 1));
    Panel({sw * 0.2f, sh * 0.25f, sw * 0.6f, sh * 0.5f}, Color(0.18f, 0.22f, 0.3f, 1));
    const char* kind = ad->kind() == AdKind::Rewarded  ? "rewarded"
                       : ad->kind() == AdKind::AppOpen ? "app-open"
                                                       : "interstitial";
    Text({sw * 0.2f, sh * 0.3f, sw * 0.6f, 60}, "Test ad", 48);
    Text({sw * 0.2f, sh * 0.3f + 70, sw * 0.6f, 40},
         std::string("A local ") + kind + " ad; nothing is bought or sold", 24);
    // Rounding up shows 4.2 seconds left as 5 s, and the countdown never reads 0 s: at zero or
    // below the finished text replaces it.
    const double left = LocalAdProvider::config().adSeconds - LocalAdProvider::showingSeconds();
    std::string status;
    if (left > 0)
        status = (ad->kind() == AdKind::Rewarded ? "Reward in " : "Ends in ") +
                 std::to_string(static_cast<int>(std::ceil(left))) + " s";
    else
        status = ad->kind() == AdKind::Rewarded ? "Reward earned" : "Ad finished";
    Text({sw * 0.2f, sh * 0.55f, sw * 0.6f, 50}, status, 36);
    const Rect close = CloseButtonRect();
    Panel(close, Color(0.85f, 0.85f, 0.88f, 1));
    GUIStyle style;
    style.fontSize = 30;
    style.alignment = TextAnchor::MiddleCenter;
    style.textColor = Color(0.1f, 0.1f, 0.12f, 1);
    GUI::color = Color::white();
    GUI::Label(close, "Close", style);
}

void AdOverlay::DrawBanners() {
    for (const auto& banner : LocalAdProvider::banners()) {
        // Hidden banners stay in the provider's list and are merely skipped.
        if (!banner->isVisible()) continue;
        const AdSize size = banner->size();
        const Rect r = BannerRect(static_cast<int>(banner->position()), size.width, size.height);
        Panel(r, Color(0.95f, 0.8f, 0.2f, 1));
        GUIStyle style;
        style.fontSize = 18;
        style.alignment = TextAnchor::MiddleCenter;
        style.textColor = Color(0.1f, 0.1f, 0.1f, 1);
        GUI::color = Color::white();
        GUI::Label(r, "Test ad banner", style);
    }
}

}  // namespace ls
