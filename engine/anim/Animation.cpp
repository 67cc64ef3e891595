/*
 * Plays named clips on one object's hierarchy and blends them by weight. Clips from the
 * component's fields turn into states lazily, because the calls that look up or start a clip run
 * EnsureStates first. Play, CrossFade and PlayQueued only change a state's flags, weight and
 * clock, or the queue. Advance does the per-step work in a fixed order: move clocks and fades,
 * blend and apply the pose, stop finished clips, start a queued one, then fire events.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(Animation);

namespace {
// Queuing every frame while a looping clip plays must not grow without end.
constexpr size_t kMaxQueued = 64;
}  // namespace

void Animation::WarnMissing(std::string_view name) {
    // Each missing name is logged once per component, so a script asking for it every frame does
    // not flood the log.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Debug::LogWarning("Animation on " + gameObject()->name() + ": no clip \"" + std::string(name) + "\"");
}

AnimationState* Animation::Find(std::string_view name) {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::StateOf(const std::shared_ptr<AnimationClip>& c) {
    for (auto& s : states_)
        if (s->clip_ == c) return s.get();
    return nullptr;
}

void Animation::AddClip(const std::shared_ptr<AnimationClip>& c, std::string_view name) {
    if (!c) return;
    // The pose is set up from this object's transform once, when the first clip arrives.
    if (!built_) {
        pose_.Reset(transform());
        built_ = true;
    }
    // A known name keeps its state object and only swaps the clip. States sit behind unique_ptr,
    // so the raw pointers in queue_ and ending_ and those handed to callers survive growth of
    // states_.
    AnimationState* s = Find(name);
    if (!s) {
        states_.push_back(std::make_unique<AnimationState>());
        s = states_.back().get();
        s->name_ = std::string(name);
        // Room for every state, so the per-frame lists never grow.
        ending_.reserve(states_.size());
        queue_.reserve(states_.size() * 2);
    }
    s->clip_ = c;
    // Both bindings belong to the clip, so they are redone even when an existing state is given a
    // new one.
    pose_.Map(*c, s->curveBindings_);
    s->properties_.Bind(*c, c->hasPropertyTracks() ? transform() : nullptr);
}

void Animation::EnsureStates() {
    // Clips set on the fields after the first call still become states; a name already taken keeps its clip.
    for (const auto& c : clips)
        if (c && !StateOf(c) && !Find(c->name)) AddClip(c, c->name);
    if (clip && !StateOf(clip) && !Find(clip->name)) AddClip(clip, clip->name);
}

int Animation::GetClipCount() const {
    const_cast<Animation*>(this)->EnsureStates();
    return static_cast<int>(states_.size());
}

AnimationState* Animation::operator[](std::string_view name) {
    EnsureStates();
    return Find(name);
}

const AnimationState* Animation::operator[](std::string_view name) const {
    return (*const_cast<Animation*>(this))[name];
}

// The first setting that is not Default wins: the state's, then the component's, then the clip's.
// If all are Default the clip plays once.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default) return s.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (s.clip_->wrapMode != WrapMode::Default) return s.clip_->wrapMode;
    return WrapMode::Once;
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.starting_ = false;
    s.time = 0;
    s.weight = 0;
    s.fadeSpeed_ = 0;
    s.stopWhenFaded_ = false;
}

void Animation::StartState(AnimationState& s) {
    // A clip already playing keeps its time, so calling Play every frame does not restart it; only
    // its weight and fade are reset.
    if (!s.enabled) {
        s.enabled = true;
        s.time = 0;
        s.starting_ = true;
    }
    s.weight = 1;
    s.targetWeight_ = 1;
    s.fadeSpeed_ = 0;
    s.stopWhenFaded_ = false;
}

bool Animation::Play() {
    EnsureStates();
    if (!clip) return false;
    // Looked up by clip, not by name: if another clip already holds this name, there is no state
    // for it and the call returns false.
    AnimationState* s = StateOf(clip);
    return s && Play(s->name_);
}

bool Animation::Play(std::string_view name) {
    EnsureStates();
    AnimationState* s = Find(name);
    if (!s) {
        WarnMissing(name);
        return false;
    }
    for (auto& o : states_)
        if (o.get() != s && o->enabled) StopState(*o);
    StartState(*s);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    // Written as a negation so that NaN also takes this path, along with zero and negative
    // lengths, before the division below.
    if (!(fadeLength > 0)) {
        Play(name);
        return;
    }
    EnsureStates();
    AnimationState* s = Find(name);
    if (!s) {
        WarnMissing(name);
        return;
    }
    // A constant rate, so that asking again every frame does not slow the fade down.
    const float rate = 1.0f / fadeLength;
    for (auto& o : states_) {
        if (o.get() == s || !o->enabled) continue;
        // With fadeLength 0.5 the rate is 2 per second, so a state at weight 0.4 is gone after 0.2
        // seconds, not 0.5.
        o->targetWeight_ = 0;
        o->fadeSpeed_ = rate;
        o->stopWhenFaded_ = true;
    }
    // A state still fading out skips this and climbs back from its current time and weight.
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
        s->starting_ = true;
    }
    s->targetWeight_ = 1;
    s->fadeSpeed_ = s->weight < 1 ? rate : 0;
    s->stopWhenFaded_ = false;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode mode) {
    EnsureStates();
    AnimationState* s = Find(name);
    if (!s) return nullptr;
    if (mode == QueueMode::PlayNow || !isPlaying()) {
        // Stopping first clears the enabled flag, so Play restarts the clip from time 0 even if it
        // was running.
        StopState(*s);
        Play(name);
    } else if (queue_.size() < kMaxQueued) {
        // The same state may be queued repeatedly. Once the queue is full the request is dropped,
        // yet the state is still returned.
        queue_.push_back(s);
    }
    return s;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
    // Without this the next Advance would find nothing playing and start the queued clip.
    queue_.clear();
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = (*this)[name]) StopState(*s);
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = (*this)[name]) s->time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = (*this)[name];
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

void Animation::Advance(float dt) {
    EnsureStates();
    ending_.clear();
    bool any = false;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        any = true;
        // A clip started this frame keeps its clock at the start; its fade runs, in step with the others'.
        if (s.starting_) {
            s.starting_ = false;
        } else {
            const float before = s.time;
            // Time runs on unwrapped; it is wrapped only when the clip is sampled, so the end test
            // below can compare it with the length.
            s.time += dt * s.speed;
            events_.Collect(s.clip_, before, s.time, EffectiveWrap(s));
        }
        if (s.fadeSpeed_ > 0) {
            s.weight = Mathf::MoveTowards(s.weight, s.targetWeight_, s.fadeSpeed_ * dt);
            // The exact comparison relies on MoveTowards landing on the target instead of stepping
            // past it.
            if (s.weight == s.targetWeight_) {
                s.fadeSpeed_ = 0;
                if (s.targetWeight_ <= 0 && s.stopWhenFaded_) {
                    StopState(s);
                    continue;
                }
            }
        }
        // A negative time is the end of a clip played backwards.
        if (EffectiveWrap(s) == WrapMode::Once && (s.time >= s.length() || s.time < 0)) ending_.push_back(&s);
    }
    if (any) {
        pose_.Begin();
        for (auto& sp : states_) {
            const AnimationState& s = *sp;
            if (s.enabled)
                pose_.Accumulate(*s.clip_, s.curveBindings_,
                                 AnimationClip::WrapTime(s.time, s.length(), EffectiveWrap(s)), s.weight);
        }
        pose_.Apply(false);
        ApplyProperties();
    }
    // A clip played once is seen at its end before it stops.
    for (AnimationState* s : ending_) StopState(*s);
    // Only one entry starts per step, and only when every state has stopped, so a looping clip
    // holds the queue back until it is stopped or faded out.
    if (!queue_.empty() && !isPlaying()) {
        AnimationState* next = queue_.front();
        queue_.erase(queue_.begin());
        Play(next->name_);
        next->starting_ = false;  // it takes over at this step's end, so it runs from the next
    }
    // Fired after the loops over the states, so a receiver that calls Play or Stop does not
    // disturb one in progress.
    events_.Fire(gameObject());
}

void Animation::ApplyProperties() {
    // Properties are not blended: the heaviest enabled state that has any supplies them all, and
    // on equal weights the later state wins.
    AnimationState* top = nullptr;
    for (auto& sp : states_)
        if (sp->enabled && !sp->properties_.empty() && sp->weight > 0 && (!top || sp->weight >= top->weight))
            top = sp.get();
    if (top)
        top->properties_.Apply(*top->clip_,
                               AnimationClip::WrapTime(top->time, top->length(), EffectiveWrap(*top)));
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::OnEnable() {
    if (auto* s = AnimationSystem::Get()) s->Add(this);
}

void Animation::OnDisable() {
    if (auto* s = AnimationSystem::Get()) s->Remove(this);
}

}  // namespace ls
