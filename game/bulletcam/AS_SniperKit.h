#pragma once
#include "engine/core/Ref.h"

namespace ls {

class ActionCamera;
class Environment;

// Scene-wide registry of the action camera and the wind holder. The handles are weak, so they read as
// none once their scene is gone.
struct AS_SniperKit {
    static inline Ref<ls::Environment> Environment;
    static inline Ref<ActionCamera> ActionCam;
};

}  // namespace ls
