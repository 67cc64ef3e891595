/*
 * Each drawing call fetches the open pass's list through Recording, appends one command and copies
 * the current color and depth into it. Changing those two statics therefore affects only commands
 * recorded afterwards. Outside a pass the list is null and the calls record nothing.
 */
#include "engine/ui/GUI.h"

#include "engine/core/Debug.h"
#include "engine/core/WorldReset.h"
#include "engine/ui/GuiSystem.h"

namespace ls {

namespace {
ScreenDrawList* Recording() {
    GuiSystem* g = GuiSystem::Get();
    if (g && g->inPass()) return &g->current();
    // Static, so a misplaced call made every frame logs one error per process instead of flooding
    // the log.
    static bool told = false;
    if (!told) {
        told = true;
        Debug::LogError("GUI functions can only be called from inside OnGUI");
    }
    return nullptr;
}

void AddText(ScreenDrawKind kind, const Rect& r, std::string_view text, const GUIStyle& style) {
    ScreenDrawList* list = Recording();
    if (!list) return;
    ScreenDrawCommand& c = list->Add(kind, r, text);
    c.tint = GUI::color;
    c.textColor = style.textColor;
    c.fontSize = style.fontSize;
    c.alignment = style.alignment;
    c.wordWrap = style.wordWrap;
    c.depth = GUI::depth;
}

const GUIStyle& LabelStyle() {
    static const GUIStyle s{};
    return s;
}
const GUIStyle& TextAreaStyle() {
    // Differs from the label style only in wrapping its text.
    static const GUIStyle s{0, Color::white(), TextAnchor::UpperLeft, true};
    return s;
}
}  // namespace

void GUI::DrawTexture(const Rect& position, const Texture2D* image) {
    // Tested before Recording, so a missing texture stays silent even outside a pass.
    if (!image) return;
    ScreenDrawList* list = Recording();
    if (!list) return;
    ScreenDrawCommand& c = list->Add(ScreenDrawKind::Texture, position);
    // The command receives a bare pointer; this call does not extend the texture's life.
    c.texture = image;
    c.tint = color;
    c.depth = depth;
}

void GUI::Label(const Rect& position, std::string_view text) {
    Label(position, text, LabelStyle());
}
void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    AddText(ScreenDrawKind::Label, position, text, style);
}

std::string_view GUI::TextArea(const Rect& position, std::string_view text) {
    return TextArea(position, text, TextAreaStyle());
}
std::string_view GUI::TextArea(const Rect& position, std::string_view text, const GUIStyle& style) {
    AddText(ScreenDrawKind::TextArea, position, text, style);
    return text;
}

bool GUI::inPass() {
    GuiSystem* g = GuiSystem::Get();
    return g && g->inPass();
}

const ScreenDrawList& GUI::LastFrame() {
    static const ScreenDrawList empty;
    GuiSystem* g = GuiSystem::Get();
    // The static empty list keeps the returned reference valid when no system is running. During a
    // pass this is the list still being filled.
    return g ? g->lastFrame() : empty;
}

namespace {
// The initializer registers the hook at program start, so a world reset does not inherit tint or
// depth from the previous world.
const bool kReset = RegisterWorldReset([] {
    GUI::color = Color::white();
    GUI::depth = 0;
});
}  // namespace

}  // namespace ls
