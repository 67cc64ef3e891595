#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBinding.h"

namespace ls {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
// Greater/Less compare a float or int, Equals/NotEqual an int, If/IfNot test a bool or trigger.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorStateTransition {
    int from = -1;  // source state, or -1 for any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time of the source state
    float duration = 0;                // blend seconds
    float offset = 0;                  // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state then lasts one second and poses nothing
    float speed = 1;
    bool loop = false;
    std::vector<int> transitions;  // outgoing, in evaluation order
    float length() const { return clip ? clip->length : 1.0f; }
};

// A state machine over clips, loaded from assets/anim/*.controller.json:
//
//   {"parameters": [{"name": "movementX", "type": "float", "default": 0}, {"name": "Shoot", "type":
//   "trigger"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "anim/rifle_idle.clip.json", "loop": true},
//               {"name": "Shoot", "clip": "anim/rifle_shoot.clip.json", "speed": 1.5}],
//    "transitions": [{"from": "any", "to": "Shoot", "conditions": [{"param": "Shoot", "mode": "If"}]},
//                    {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}
//
// Parameter types: float, int, bool, trigger. Condition modes: Greater, Less, Equals, NotEqual, If, IfNot.
// A state's "loop" defaults to its clip's wrap mode; "defaultState" to the first state. Transitions from
// "any" are tried before the current state's own, each list in file order; the first whose conditions all
// hold (and whose exit time has come, when it has one) fires, and consumes the triggers it tested.
class AnimatorController : public Asset {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<int> anyStateTransitions;
    int defaultState = 0;
    // Every child path any state's clip animates, and per state the binding index of each of its curves.
    std::vector<std::string> boundPaths;
    std::vector<uint8_t> boundChannels;  // per path: PoseBinding channels some clip animates
    std::vector<std::vector<int>> stateCurveBindings;

    // Fills boundPaths, boundChannels and stateCurveBindings from the states' clips; the loader does this,
    // and a controller built in code calls it once its states are in place.
    void BindClipPaths();

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Reads a controller document; clip paths load through Assets. Null, with `error` naming the file and
    // the element, when refused.
    static std::shared_ptr<AnimatorController> FromJson(const Json& doc, const std::string& label,
                                                        std::string& error);
    static std::shared_ptr<AnimatorController> Parse(std::string_view text, const std::string& label,
                                                     std::string& error);
};

}  // namespace ls
