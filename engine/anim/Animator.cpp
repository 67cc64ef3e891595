/*
 * Plays an AnimatorController on a game object by moving up to two playheads in time and blending
 * their clips into one pose. Calls that read the controller go through Sync first, so bound_,
 * values_ and the playheads agree. Advance is the per-step path: it binds if flagged, moves the
 * playheads and collects their events, ends or starts a transition, poses, then fires the events.
 * Play and CrossFade change the playheads between steps and set hold flags that the next Advance
 * uses up.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(Animator);

namespace {
using PType = AnimatorControllerParameterType;
const char* TypeName(PType t) {
    switch (t) {
        case PType::Float:
            return "float";
        case PType::Int:
            return "int";
        case PType::Bool:
            return "bool";
        default:
            return "trigger";
    }
}
}  // namespace

// Compares the public controller with the one last adopted and, if they differ, restarts all that
// depends on it: parameter values go back to the new defaults and playback begins at the new
// default state.
bool Animator::Sync() {
    if (controller != bound_) {
        bound_ = controller;
        values_.assign(bound_ ? bound_->parameters.size() : 0, Value{});
        if (bound_) {
            for (size_t i = 0; i < values_.size(); ++i) {
                const auto& p = bound_->parameters[i];
                values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
            }
            current_ = {bound_->defaultState, 0};
        } else {
            current_ = {};
        }
        next_ = {};
        inTransition_ = false;
        holdCurrent_ = holdNext_ = false;
        needsBind_ = true;
        pose_.Reset(nullptr);
    }
    return bound_ != nullptr;
}

// The full message text is the key, so one missing name asked for each frame logs once, while a
// second name still gets its own line.
void Animator::WarnOnce(const std::string& what) const {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Debug::LogWarning("Animator on " + gameObject()->name() + ": " + what);
}

// Gives the live slot of a parameter, or null. The pointer leads into values_, which Sync
// reassigns when the controller changes, so use it at once and do not store it.
Animator::Value* Animator::Param(std::string_view name, PType type) {
    if (!Sync()) return nullptr;
    int i = bound_->FindParameter(name);
    if (i < 0) {
        WarnOnce("parameter \"" + std::string(name) + "\" does not exist");
        return nullptr;
    }
    if (bound_->parameters[i].type != type) {
        WarnOnce("parameter \"" + std::string(name) + "\" is a " + TypeName(bound_->parameters[i].type) +
                 ", not a " + TypeName(type));
        return nullptr;
    }
    return &values_[i];
}

const Animator::Value* Animator::Param(std::string_view name, PType type) const {
    // Reading follows a changed controller just as writing does; the animator itself is never const.
    return const_cast<Animator*>(this)->Param(name, type);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Param(name, PType::Float)) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Param(name, PType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Param(name, PType::Int)) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Param(name, PType::Int);
    return v ? v->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Param(name, PType::Bool)) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    if (!const_cast<Animator*>(this)->Sync()) return false;
    int i = bound_->FindParameter(name);
    // Triggers read as bools, as a state machine editor shows them.
    if (i >= 0 && bound_->parameters[i].type == PType::Trigger) return values_[i].b;
    const Value* v = Param(name, PType::Bool);
    return v && v->b;
}
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Param(name, PType::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Param(name, PType::Trigger)) v->b = false;
}

double Animator::Normalized(const Playhead& p) const {
    if (p.state < 0) return 0;
    return p.time / bound_->states[p.state].length();
}

AnimatorStateInfo Animator::Info(const Playhead& p) const {
    AnimatorStateInfo info;
    if (!bound_ || p.state < 0) return info;
    const AnimatorState& s = bound_->states[p.state];
    info.name = s.name;
    info.normalizedTime = static_cast<float>(Normalized(p));
    info.length = s.length();
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0 || !const_cast<Animator*>(this)->Sync()) return {};
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0 || !const_cast<Animator*>(this)->Sync() || !inTransition_) return {};
    return Info(next_);
}

bool Animator::IsInTransition(int layer) const {
    return layer == 0 && const_cast<Animator*>(this)->Sync() && inTransition_;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return (layer == 0 || layer == -1) && const_cast<Animator*>(this)->Sync() &&
           bound_->FindState(stateName) >= 0;
}

// Sends playback to a valid state index, as a blend or, with no duration or no current state, at
// once. An offset of 0.25 into a 2 s state starts at 0.5 s. A blend replaces next_ and leaves
// current_, so CrossFade settles the source beforehand.
void Animator::Begin(int state, float normalizedOffset, float duration) {
    Playhead target{state,
                    std::max(0.0f, normalizedOffset) * static_cast<double>(bound_->states[state].length())};
    if (duration > 0 && current_.state >= 0) {
        next_ = target;
        inTransition_ = true;
        transitionDuration_ = duration;
        transitionElapsed_ = 0;
    } else {
        current_ = target;
        next_ = {};
        inTransition_ = false;
    }
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer > 0 || !Sync()) return;
    int s = bound_->FindState(stateName);
    if (s < 0) {
        WarnOnce("state \"" + std::string(stateName) + "\" does not exist");
        return;
    }
    // Negative infinity is the default argument and means no start time was asked for; it must not
    // reach the multiplication by the length below.
    bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    if (keep && s == current_.state && !inTransition_) return;
    if (keep && inTransition_ && s == next_.state) {
        current_ = next_;  // finish the blend at once, keeping the destination's time
    } else {
        current_ = {s, (keep ? 0.0 : normalizedTime) * static_cast<double>(bound_->states[s].length())};
    }
    next_ = {};
    inTransition_ = false;
    holdCurrent_ = true;
    holdNext_ = false;
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer, float normalizedTime) {
    if (layer > 0 || !Sync()) return;
    int s = bound_->FindState(stateName);
    if (s < 0) {
        WarnOnce("state \"" + std::string(stateName) + "\" does not exist");
        return;
    }
    bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
    // A repeated call for the same destination leaves the blend running, even with another
    // duration or start time; restarting it each frame would keep its elapsed time from growing.
    if (inTransition_ && s == next_.state) return;
    if (!inTransition_ && s == current_.state && keep) return;
    // A blend holds two states, so a new target needs one source. From the halfway point the
    // incoming state takes that part: 0.3 s into a 0.5 s blend passes 0.25, so next_ becomes
    // current_; at 0.2 s the old current_ stays.
    if (inTransition_ && transitionElapsed_ >= 0.5f * transitionDuration_) current_ = next_;
    Begin(s, keep ? 0.0f : normalizedTime, duration);
    if (inTransition_)
        holdNext_ = true;
    else
        holdCurrent_ = true;
}

// All conditions must hold, and an empty list counts as true, which is what lets a transition run
// on exit time alone. Parameter indices are used unchecked; ControllerReader resolves them when
// loading.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool isInt = bound_->parameters[c.parameter].type == PType::Int;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = isInt ? v.i > c.threshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isInt ? v.i < c.threshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions(double prev, double now) {
    const AnimatorController& c = *bound_;
    const AnimatorState& cur = c.states[current_.state];
    // Take a looping state and exitTime 0.75: a step from 1.7 to 1.8 gives floor(1.05) = 1 against
    // floor(0.95) = 0, so the point was crossed. The next step to 1.9 gives 1 against 1 and does
    // not count. In the other case the test stays true once passed, so a condition met later can
    // still fire.
    auto exitReached = [&](const AnimatorStateTransition& t) {
        if (!t.hasExitTime) return true;
        // Below 1 on a looping state the exit point comes round once per loop; otherwise it is passed once.
        if (cur.loop && t.exitTime < 1) return std::floor(now - t.exitTime) > std::floor(prev - t.exitTime);
        return now >= t.exitTime;
    };
    auto tryList = [&](const std::vector<int>& list, bool fromAny) {
        for (int ti : list) {
            const AnimatorStateTransition& t = c.transitions[ti];
            if (fromAny && t.to == current_.state && !t.canTransitionToSelf) continue;
            if (!exitReached(t) || !ConditionsHold(t)) continue;
            // Triggers are cleared only once the whole transition has passed, so one that fails on
            // another condition leaves them set for later.
            for (const AnimatorCondition& cond : t.conditions)
                if (c.parameters[cond.parameter].type == PType::Trigger) values_[cond.parameter].b = false;
            Begin(t.to, t.offset, t.duration);
            return true;
        }
        return false;
    };
    return tryList(c.anyStateTransitions, true) || tryList(cur.transitions, false);
}

// The first pass adds paths in boundPaths order, because stateCurveBindings refers to them by that
// index. Sync must have found a controller before this runs.
void Animator::Bind() {
    if (pose_.size() == 0) {
        pose_.Reset(transform());
        for (size_t i = 0; i < bound_->boundPaths.size(); ++i)
            pose_.Add(bound_->boundPaths[i], bound_->boundChannels[i]);
    } else {
        pose_.Rebind();
    }
    properties_.resize(bound_->states.size());
    for (size_t i = 0; i < bound_->states.size(); ++i) {
        const auto& clip = bound_->states[i].clip;
        if (clip && clip->hasPropertyTracks())
            properties_[i].Bind(*clip, transform());
        else
            properties_[i] = PropertyBinding();
    }
    needsBind_ = false;
}

WrapMode Animator::StateWrap(const AnimatorState& s) {
    if (!s.loop) return WrapMode::ClampForever;
    return s.clip && s.clip->wrapMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
}

void Animator::CollectEvents(const Playhead& p, double before) {
    const AnimatorState& s = bound_->states[p.state];
    events_.Collect(s.clip, before, p.time, StateWrap(s));
}

void Animator::Advance(float dt) {
    if (!Sync() || current_.state < 0) return;
    if (needsBind_) Bind();
    const auto& states = bound_->states;
    double prev = Normalized(current_);
    const double step = static_cast<double>(dt) * speed;
    if (!holdCurrent_) {
        const double before = current_.time;
        current_.time = std::max(0.0, current_.time + step * states[current_.state].speed);
        CollectEvents(current_, before);
    }
    if (inTransition_) {
        double prevNext = Normalized(next_);
        if (!holdNext_) {
            const double before = next_.time;
            next_.time = std::max(0.0, next_.time + step * states[next_.state].speed);
            // The absolute step keeps a blend moving forward when speed is negative. It also
            // scales with speed: 0.02 s at speed 2 adds 0.04 s, so the blend takes half the game
            // time.
            transitionElapsed_ += std::fabs(step);
            CollectEvents(next_, before);
        }
        // The destination becomes current here, and prev switches to its own time before the step;
        // otherwise exit times would be tested across two different states.
        if (transitionElapsed_ >= transitionDuration_) {
            current_ = next_;
            next_ = {};
            inTransition_ = false;
            prev = prevNext;
        }
    }
    holdCurrent_ = holdNext_ = false;
    // A transition with a duration starts here with no elapsed time, so this step's pose still
    // gives the old state full weight; one without a duration has switched before the pose.
    if (!inTransition_) TryTransitions(prev, Normalized(current_));
    Pose();
    // Events wait until the pose is done, so a handler that calls Play or CrossFade changes
    // nothing this step has still to read.
    events_.Fire(gameObject());
}

void Animator::Pose() {
    const auto& states = bound_->states;
    auto sample = [&](const Playhead& p, float weight) {
        const AnimatorState& s = states[p.state];
        if (!s.clip) return;
        pose_.Accumulate(*s.clip, bound_->stateCurveBindings[p.state],
                         AnimationClip::WrapTime(p.time, s.clip->length, StateWrap(s)), weight);
    };
    pose_.Begin();
    // With 0.1 s of 0.4 s elapsed, w is 0.25: the next state gets a quarter and the current one
    // three quarters.
    float w = inTransition_ && transitionDuration_ > 0
                  ? Mathf::Clamp01(static_cast<float>(transitionElapsed_ / transitionDuration_))
                  : 0;
    sample(current_, 1 - w);
    if (inTransition_) sample(next_, w);
    pose_.Apply(true);
    const Playhead& top = inTransition_ && w > 0.5f ? next_ : current_;
    const AnimatorState& s = states[top.state];
    if (s.clip && !properties_[top.state].empty())
        properties_[top.state].Apply(*s.clip,
                                     AnimationClip::WrapTime(top.time, s.clip->length, StateWrap(s)));
}

void Animator::Rebind() {
    needsBind_ = true;
}

void Animator::OnEnable() {
    // Children may have changed while this was disabled, so the paths are looked up again on the
    // next step.
    needsBind_ = true;
    if (auto* s = AnimationSystem::Get()) s->Add(this);
}

void Animator::OnDisable() {
    if (auto* s = AnimationSystem::Get()) s->Remove(this);
}

}  // namespace ls
