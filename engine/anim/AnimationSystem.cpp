/*
 * Keeps two lists of raw, unowned component pointers and steps them once per AfterUpdate,
 * Animators first. Each component stores its own index, which Add and Remove keep in step with the
 * list, so both take constant time but removal changes the stepping order.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ls {

namespace {
const bool kRegistered = RegisterSubsystem(
    {"animation", 300, [](World&) { return std::unique_ptr<Subsystem>(new AnimationSystem()); }});

// Each component remembers its place in the list, so leaving it is a swap with the last.
template <class T>
void Insert(std::vector<T*>& list, T* c, int& slot) {
    // A slot of 0 or more means already listed, so a repeated Add does nothing.
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(c);
}
template <class T>
void Erase(std::vector<T*>& list, int& slot, int T::*slotMember) {
    if (slot < 0) return;
    T* last = list.back();
    list[slot] = last;
    last->*slotMember = slot;
    list.pop_back();
    // Must come last: `slot` refers to the component's own field, and when that component is the
    // last entry the line above the pop writes to it too.
    slot = -1;
}
}  // namespace

AnimationSystem* AnimationSystem::Get() {
    World* w = World::TryGet();
    return w ? w->GetSubsystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator* a) {
    Insert(animators_, a, a->systemSlot_);
}
void AnimationSystem::Remove(Animator* a) {
    Erase(animators_, a->systemSlot_, &Animator::systemSlot_);
}
void AnimationSystem::Add(Animation* a) {
    Insert(animations_, a, a->systemSlot_);
}
void AnimationSystem::Remove(Animation* a) {
    Erase(animations_, a->systemSlot_, &Animation::systemSlot_);
}

void AnimationSystem::AfterUpdate() {
    const float scaled = Time::deltaTime;
    const float unscaled = Time::unscaledDeltaTime;
    for (Animator* a : animators_)
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    for (Animation* a : animations_) a->Advance(scaled);
}

}  // namespace ls
