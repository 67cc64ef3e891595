#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/PoseBinding.h"
#include "engine/core/Component.h"

namespace ls {

// CompleteOthers starts a queued clip once nothing else plays; PlayNow starts it at once.
enum class QueueMode { CompleteOthers, PlayNow };

// One clip of an Animation component, under the clip's name.
class AnimationState {
public:
    float time = 0;  // seconds played; keeps counting while a looping clip repeats
    float speed = 1;
    float weight = 0;                       // share of the pose; cross-fades move it
    bool enabled = false;                   // playing
    WrapMode wrapMode = WrapMode::Default;  // Default: the component's, then the clip's, then Once

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0; }
    void setNormalizedTime(float t) { time = t * length(); }

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    std::vector<int> curveBindings_;
    PropertyBinding properties_;
    float targetWeight_ = 1;
    float fadeSpeed_ = 0;  // weight per second while fading
    bool stopWhenFaded_ = false;
    bool starting_ = false;  // started during this frame: its clock runs from the next step
};

// The legacy clip player: named clips played, cross-faded and queued by name, stepped after every Update of
// the frame with game time. Play of a clip already playing stops the others and lets it carry on; Stop
// rewinds. A clip that plays Once poses its last frame and then stops. As with the Animator, a clip started
// during a frame is posed at its start in that frame and runs from the next. Every playing clip fires its
// events; the active and colour tracks come from the clip of the largest weight.
class Animation : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip;                // the default clip, played by Play()
    std::vector<std::shared_ptr<AnimationClip>> clips;  // each a state under its clip's name
    bool playAutomatically = true;                      // plays the default clip at start
    WrapMode wrapMode = WrapMode::Default;

    // False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Fades `name` in and every other playing clip out over `fadeLength` seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    AnimationState* PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // The state of a clip, or null.
    AnimationState* operator[](std::string_view name);
    const AnimationState* operator[](std::string_view name) const;
    void AddClip(const std::shared_ptr<AnimationClip>& c, std::string_view name);
    int GetClipCount() const;

    // One step of `dt` seconds: times, fades, the pose, ends and the queue. The animation service calls it.
    void Advance(float dt);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("clip", &Animation::clip);
        b.Field("clips", &Animation::clips);
        b.Field("playAutomatically", &Animation::playAutomatically);
        b.Field("wrapMode", &Animation::wrapMode);
        b.Method("Play", &Animation::PlayByName);
        b.Method("Stop", &Animation::StopAll);
    }

private:
    friend class AnimationSystem;
    void EnsureStates();
    AnimationState* Find(std::string_view name);
    AnimationState* StateOf(const std::shared_ptr<AnimationClip>& c);
    WrapMode EffectiveWrap(const AnimationState& s) const;
    void StopState(AnimationState& s);
    void StartState(AnimationState& s);
    void ApplyProperties();
    void WarnMissing(std::string_view name);
    void PlayByName(const std::string& n) { Play(n); }
    void StopAll() { Stop(); }

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<AnimationState*> queue_;
    std::vector<AnimationState*> ending_;
    std::vector<std::string> warned_;
    bool built_ = false;
    PoseBinding pose_;
    ClipEventQueue events_;
    int systemSlot_ = -1;
};

}  // namespace ls
