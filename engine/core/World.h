#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Routine.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TemplateStore.h"
#include "engine/math/Math.h"

namespace ls {

class SceneLoader;

struct WorldOptions {
    bool headless = true;
    // Frame time of headless runs; real-time clock and wall clock advance by it.
    float fixedFrameTime = 1.0f / 60.0f;
    uint64_t seed = 1;
    int screenWidth = 1280;
    int screenHeight = 720;
    int64_t startDate = 1798761600;  // wall-clock date of headless runs (2027-01-01 UTC)
};

// The running game: every live object, the templates, and the frame. One frame, in order:
//  1. main-thread queue drained; input polled (BeginFrame); steps 2 to 5 and the OnGUI hooks are skipped
//     while the game is held (SetHeld)
//  2. Start of components not started yet (creation order)
//  3. physics steps as the scaled time allows: FixedUpdate hooks, PhysicsStep (simulation and contact
//     callbacks), routines waiting for the physics step
//  4. Update hooks, then routines whose wait is over, then due delayed calls, then AfterUpdate services
//  5. LateUpdate hooks
//  6. Render, then the OnGUI pass, then EndFrame
//  7. due destructions, then a pending scene load
class World {
public:
    explicit World(const WorldOptions& options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Get();
    static World* TryGet() { return current_; }
    const WorldOptions& options() const { return options_; }

    // Runs one frame of `unscaledDelta` seconds (headless runs pass the fixed frame time).
    void Frame(float unscaledDelta);
    void Frame() { Frame(options_.fixedFrameTime); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    void Destroy(Object* o, float delay = 0);
    void DontDestroyOnLoad(GameObject* go);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;

    // Templates are object trees loaded from assets/templates/, copied by Instantiate and never run.
    GameObject* LoadTemplate(const std::string& path, std::string& error);
    const std::string* TemplatePathOf(const GameObject* root) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : objects_) {
            if (go->dead_ || (!includeInactive && !go->activeInHierarchy())) continue;
            for (const auto& c : go->components())
                if (auto* p = dynamic_cast<T*>(c.get()); p && !c->dead_) return p;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType<T>(out, includeInactive);
        return out;
    }
    // Fills `out` (cleared first) and returns the count; allocates nothing once `out` is big enough.
    template <class T>
    int FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (const auto& go : objects_) {
            if (go->dead_ || (!includeInactive && !go->activeInHierarchy())) continue;
            for (const auto& c : go->components())
                if (auto* p = dynamic_cast<T*>(c.get()); p && !c->dead_) out.push_back(p);
        }
        return static_cast<int>(out.size());
    }

    // Services.
    template <class T>
    T* GetSubsystem() const {
        auto it = subsystemsByType_.find(std::type_index(typeid(T)));
        return it == subsystemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    void AddSubsystem(std::unique_ptr<Subsystem> s, int order = 0);

    // Work handed to the main thread from other threads; runs at the start of the next frame.
    void RunOnMainThread(std::function<void()> f);

    RoutineScheduler& routines() { return routines_; }

    // Scenes (see SceneManager for the game-facing calls).
    // Loads at once (outside a frame: start-up and tests). A refused scene leaves the running one as it was.
    bool LoadSceneNow(const std::string& name, std::string& error);
    bool LoadSceneDocument(const Json& doc, const std::string& label, std::string& error);
    void RequestSceneLoad(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneIndex() const { return activeSceneIndex_; }
    const Json& sceneSettings() const { return *sceneSettings_; }

    // Batches: objects made inside one are woken together at its end (scene loading, Instantiate).
    void BeginBatch();
    void EndBatch();

    // Delayed calls (see Behaviour::Invoke).
    void AddInvoke(Behaviour* b, std::string_view method, float delay, float rate, bool repeating);
    void CancelInvokes(const Behaviour* b, std::string_view method, bool all);
    bool HasInvoke(const Behaviour* b, std::string_view method, bool any) const;

    // Whether the application runs in front of the player. The window reports minimising and restoring
    // (SetMinimised) and its input focus (SetWindowFocus); the ad layer reports a full-screen overlay that
    // covers the game from when it shows until it closes (SetCoveredByOverlay). Behaviours hear the
    // combined state through OnApplicationFocus and OnApplicationPause, at once and only on a change:
    // paused while minimised or covered, focused while the window has the focus and nothing covers it.
    // Main thread only (move SDK callbacks over with RunOnMainThread first).
    void SetMinimised(bool minimised);
    void SetWindowFocus(bool focused);
    void SetCoveredByOverlay(bool covered);
    bool applicationPaused() const { return paused_; }
    bool applicationFocused() const { return focused_; }

    // A hold of the game by something drawn over all of it (a full-screen ad), as a phone stops the game
    // under one: while held no behaviour hook runs (Start, FixedUpdate, Update, LateUpdate, OnGUI), nor
    // physics steps, routines or delayed calls, and the input services give the game nothing; the
    // main-thread queue and the services themselves still run. A release takes effect at the end of the
    // frame, so the input that ended the hold (a click on the overlay's close button) never reaches the
    // game, and the next frame reports holdJustEnded() so input still held down is ignored until let go.
    // Main thread only.
    void SetHeld(bool held);
    bool held() const { return held_; }
    bool holdJustEnded() const { return holdJustEnded_; }

    // Internal: called by GameObject, Behaviour and Transform.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject* go);
    void OnEnabledChanged(Behaviour* b);

    // The frame last run (Frame), phase by phase.
    const FrameProfile& lastFrame() const { return profile_; }

    bool quitRequested = false;

private:
    friend class GameObject;
    friend class SceneLoader;
    struct DestroyEntry {
        uint32_t slot, gen;
        double due;
    };

    void RunStarts();
    void RunPhysicsSteps();
    template <Hook H>
    void Dispatch();
    void ProcessDestroys();
    void UpdateApplicationState();
    void EndHoldAtFrameEnd();
    void DispatchApplicationHook(Hook hook, bool value);
    void DestroyTree(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Compact();
    void Wake(Component* c);
    void SetLive(Behaviour* b, bool live);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    // Instantiate's copy; the pose is set (world space) when given.
    GameObject* CopyObject(const GameObject* original, Transform* parent, const Vector3* position,
                           const Quaternion* rotation);
    void PerformSceneLoad();
    bool SwitchScene(
        const std::function<bool(SceneLoader&, std::vector<GameObject*>&, Json&, std::string&)>& build,
        const std::string& canonical, const int& index, std::string& error);

    static World* current_;
    WorldOptions options_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    TemplateStore templates_{*this};
    std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;

    std::vector<Behaviour*> hookLists_[4];  // FixedUpdate, Update, LateUpdate, OnGUI
    std::vector<Behaviour*> startQueue_;
    InvokeScheduler invokes_;
    std::vector<DestroyEntry> destroys_;
    bool needsCompaction_ = false;

    int batchDepth_ = 0;
    std::vector<Component*> batch_;

    RoutineScheduler routines_;
    std::vector<std::pair<int, std::unique_ptr<Subsystem>>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystemsByType_;

    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;

    double time_ = 0, unscaledTime_ = 0, realTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    int64_t wallClock_ = 0;

    bool minimised_ = false, windowFocused_ = true, covered_ = false;
    bool paused_ = false, focused_ = true;
    bool held_ = false, releasePending_ = false, holdJustEnded_ = false;

    std::string activeScene_;
    int activeSceneIndex_ = -1;
    std::unique_ptr<Json> sceneSettings_;  // a JSON object
    std::string pendingScene_;
    bool hasPendingScene_ = false;

    FrameProfile profile_;
};

// Shorthands for game code, reading like the engine API the components were designed against.
inline GameObject* Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
    return World::Get().Instantiate(original, position, rotation, parent);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return World::Get().Instantiate(original, parent);
}
inline void Destroy(Object* o, float delay = 0) {
    if (World* w = World::TryGet()) w->Destroy(o, delay);
}
inline void DontDestroyOnLoad(GameObject* go) {
    World::Get().DontDestroyOnLoad(go);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}
template <class T>
int FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(out, includeInactive);
}

}  // namespace ls
