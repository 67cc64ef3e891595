#pragma once
#include <string>

#include "engine/core/Component.h"

namespace ls {

class ActionCamera;

// The desktop help overlay: the controls, and the F key cycling the action camera's preset.
class HowToKit : public Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnGUI() override;

    const std::string& presetName() const { return presetname; }

    template <class B>
    static void Describe(B& b) {
        b.Field("presetname", &HowToKit::presetname);
        b.Field("actioncam", &HowToKit::actioncam);
    }

private:
    std::string presetname = "Random Presets";
    Ref<ActionCamera> actioncam;
    std::string shown, shownFor;
};

}  // namespace ls
