#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Field.h"

namespace ls {

class World;

// An engine service stepped by the frame (physics, navigation, animation, audio, rendering, input, UI).
// Each phase's place in the frame is given in World.h.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}        // 1: poll or inject input
    virtual void PhysicsStep(float) {}  // 3: after the FixedUpdate hooks of a step
    virtual void AfterUpdate() {}       // 4: after Update hooks, routines and delayed calls
    virtual void Render() {}            // 6: draw every camera
    virtual void BeginGUI() {}          // 6: before the OnGUI hooks
    virtual void EndGUI() {}            // 6: after them
    virtual void EndFrame() {}          // 6: present
    // A scene's objects exist with their fields, before any Awake; `settings` is the scene's settings
    // object (each service reads its own key).
    virtual void SceneCreated(const Json& /*settings*/) {}
    virtual void SceneLoaded() {}
    virtual void SceneUnloading() {}
};

struct SubsystemInfo {
    std::string name;
    int order = 0;  // lower runs first in every phase
    std::function<std::unique_ptr<Subsystem>(World&)> create;
};

// Engine modules register their service once at static initialisation; every World makes one of each.
bool RegisterSubsystem(SubsystemInfo info);
const std::vector<SubsystemInfo>& RegisteredSubsystems();

}  // namespace ls
