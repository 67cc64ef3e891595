#include "engine/ui/GuiSystem.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UISystem.h"

namespace ls {

GuiSystem::GuiSystem(World& world) : world_(world) {
    GUI::color = Color::white();
    GUI::depth = 0;
}

GuiSystem::~GuiSystem() = default;

GuiSystem* GuiSystem::Get() {
    World* w = World::TryGet();
    return w ? w->GetSubsystem<GuiSystem>() : nullptr;
}

void GuiSystem::BeginGUI() {
    list_.Clear();
    GUI::color = Color::white();
    GUI::depth = 0;
    inPass_ = true;
}

void GuiSystem::EndGUI() {
    inPass_ = false;
    list_.Finish();
    auto* r = world_.GetSubsystem<RenderSystem>();
    if (!r) return;
    // The retained canvases lie under this pass.
    if (auto* ui = world_.GetSubsystem<UISystem>(); ui && !ui->drawList().empty())
        r->DrawScreen(ui->drawList());
    r->DrawScreen(list_);
}

namespace {
// After the renderer, so its cameras are drawn before this pass's list reaches the backend.
const bool registered =
    RegisterSubsystem({"gui", 510, [](World& w) { return std::make_unique<GuiSystem>(w); }});
}  // namespace

}  // namespace ls
