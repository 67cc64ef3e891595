#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/PoseBinding.h"
#include "engine/core/Component.h"
#include "engine/math/Mathf.h"

namespace ls {

// Kept so scenes may set them; every animator animates always, and nothing is culled.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
// Normal and AnimatePhysics step with game time (Time::deltaTime); UnscaledTime ignores the time scale.
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

template <>
struct EnumNames<AnimatorCullingMode> {
    static constexpr std::array<const char*, 3> names{"AlwaysAnimate", "CullUpdateTransforms",
                                                      "CullCompletely"};
};
template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::array<const char*, 3> names{"Normal", "AnimatePhysics", "UnscaledTime"};
};

// A state of layer 0 as the game sees it. `name` stays valid while the animator keeps its controller.
struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime =
        0;             // whole part: loops completed; a state that does not loop keeps counting past 1
    float length = 0;  // seconds of the state's clip
    float speed = 1;   // the state's own speed
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

// Plays an AnimatorController on the transforms below its object, stepped after every Update of the frame.
// One layer. A disabled animator (or one on an inactive object) holds its pose, state and time.
// Parameters set before the first frame apply to it. Play and CrossFade take effect at once: the state
// reported right after the call is the one asked for. Both states of a transition fire their clips' events;
// the active and colour tracks come from the state of the larger weight.
class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    bool applyRootMotion = false;  // no root motion: clips pose children and the object's local pose only
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Parameters by name. An unknown name or a parameter of another type logs once per animator and
    // is otherwise ignored (reads give 0 or false).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it fires, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to a state. With the default normalizedTime a state already playing carries on; otherwise it
    // starts at that normalised time. Cancels a transition in progress.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -Mathf::Infinity);
    // Blends from the current state to another over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = -1,
                   float normalizedTime = -Mathf::Infinity);

    // During a transition the current state is the one being left; the next is the one blended in.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;
    // Finds the animated child paths again (after children were added, renamed or re-parented).
    void Rebind();

    // One step of `dt` seconds: time, transitions, then the pose. The animation service calls it.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("controller", &Animator::controller);
        b.Field("speed", &Animator::speed);
        b.Field("applyRootMotion", &Animator::applyRootMotion);
        b.Field("cullingMode", &Animator::cullingMode);
        b.Field("updateMode", &Animator::updateMode);
        b.Method("SetTrigger", &Animator::SetTriggerByName);
        b.Method("ResetTrigger", &Animator::ResetTriggerByName);
        b.Method("Play", &Animator::PlayByName);
    }

private:
    friend class AnimationSystem;
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playhead {
        int state = -1;
        double time = 0;  // seconds into the state, its speed applied
    };

    // Follows a change of `controller`; false when there is none.
    bool Sync();
    Value* Param(std::string_view name, AnimatorControllerParameterType type);
    const Value* Param(std::string_view name, AnimatorControllerParameterType type) const;
    void WarnOnce(const std::string& what) const;
    double Normalized(const Playhead& p) const;
    AnimatorStateInfo Info(const Playhead& p) const;
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool TryTransitions(double prevNormalized, double normalized);
    void Begin(int state, float normalizedOffset, float duration);
    void Pose();
    void Bind();
    // The state's clip time runs as a loop (or ping-pong) when the state loops, else it holds its end.
    static WrapMode StateWrap(const AnimatorState& s);
    void CollectEvents(const Playhead& p, double before);
    void SetTriggerByName(const std::string& n) { SetTrigger(n); }
    void ResetTriggerByName(const std::string& n) { ResetTrigger(n); }
    void PlayByName(const std::string& n) { Play(n); }

    std::shared_ptr<AnimatorController> bound_;
    std::vector<Value> values_;
    Playhead current_, next_;
    bool inTransition_ = false;
    double transitionDuration_ = 0, transitionElapsed_ = 0;
    // A state entered by Play (current) or CrossFade (next) keeps its start time through this frame's step.
    bool holdCurrent_ = false, holdNext_ = false;
    bool needsBind_ = true;
    PoseBinding pose_;
    std::vector<PropertyBinding> properties_;  // per state of the controller
    ClipEventQueue events_;
    mutable std::vector<std::string> warned_;
    int systemSlot_ = -1;
};

}  // namespace ls
