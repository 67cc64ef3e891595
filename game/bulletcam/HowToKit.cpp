/*
 * Steps the action camera's PresetIndex on each F press and draws the controls with the current
 * choice beneath them. Update changes only the name; OnGUI spots the change by comparing it with
 * the name its text was built from.
 */
#include "game/bulletcam/HowToKit.h"

#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/GUI.h"
#include "game/bulletcam/ActionCamera.h"

namespace ls {

void HowToKit::Start() {
    actioncam = FindObjectOfType<ActionCamera>();
}

void HowToKit::Update() {
    ActionCamera* cam = actioncam.get();
    if (!cam || !CnInputManager::GetKeyDown(KeyCode::F)) return;
    cam->PresetIndex += 1;
    presetname = "Preset " + std::to_string(cam->PresetIndex);
    // The index cycles from -1 up to the last preset and back. With 3 presets, a press at 2 gives
    // 3, which is past the end, so it becomes -1 and the name just built is replaced.
    if (cam->PresetIndex >= static_cast<int>(cam->ActionPresets.size())) {
        cam->PresetIndex = -1;
        presetname = "Random Presets";
    }
}

void HowToKit::OnGUI() {
    // The text is rebuilt only when the preset's name changes: a frame's overlay allocates nothing.
    if (shownFor != presetname || shown.empty()) {
        shownFor = presetname;
        shown =
            "\n  How to play\n\n   - Shoot :Left Mouse\n   - Zoom :Right Mouse\n   - Zoom Scale:Scroll "
            "Mouse\n   - Keep Breath :Hold Left Shift\n   - Switch Guns :Q \n   - Change Bullet Action :F "
            "\n     " +
            presetname;
    }
    GUI::TextArea(Rect(20, 20, 300, 170), shown);
}

LS_COMPONENT(HowToKit);

}  // namespace ls
