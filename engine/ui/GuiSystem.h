#pragma once
#include "engine/core/Subsystem.h"
#include "engine/render/ScreenDraw.h"

namespace ls {

class RenderSystem;

// Runs the immediate-mode pass: opens a fresh command list before the OnGUI hooks, and after them hands the
// renderer the retained canvases' drawing (UISystem) and then this list, so both lie over the cameras and
// the pass over the canvases.
class GuiSystem final : public Subsystem {
public:
    explicit GuiSystem(World& world);
    ~GuiSystem() override;

    void BeginGUI() override;
    void EndGUI() override;

    bool inPass() const { return inPass_; }
    ScreenDrawList& current() { return list_; }
    const ScreenDrawList& lastFrame() const { return list_; }

    // The running world's service, or null.
    static GuiSystem* Get();

private:
    World& world_;
    ScreenDrawList list_;
    bool inPass_ = false;
};

}  // namespace ls
