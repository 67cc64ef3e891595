#pragma once
#include <string>

#include "engine/core/Component.h"

namespace ls {

// A button's way to another scene: `Load(name)` from a click, with the time scale back at 1 so a scene
// left from a held play does not start frozen.
class SceneLink : public Behaviour {
public:
    void Load(std::string scene);

    template <class B>
    static void Describe(B& b) {
        b.Method("Load", &SceneLink::Load);
    }
};

}  // namespace ls
