/*
 * Passes calls made on a component to their owners: tags and messages go to its GameObject,
 * delayed calls and routines to the World. Little is decided here beyond the pending-destroy walk,
 * the enabled flag and whether a routine may start.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace ls {

Component::~Component() = default;

// Walks up from the component's own object to the root, so a request on any ancestor counts for
// everything below it.
bool Component::destroyRequested() const {
    if (isPendingDestroy()) return true;
    for (const Transform* t = transform(); t; t = t->parent())
        if (t->gameObject()->isPendingDestroy()) return true;
    return false;
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}
// Needs an attached component; unlike transform(), this and the forwarding calls below do not test
// for a null object.
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

void Component::SendMessage(std::string_view method, const MessageArg& arg, SendMessageOptions opt) const {
    gameObject_->SendMessage(method, arg, opt);
}
void Component::SendMessageUpwards(std::string_view method, const MessageArg& arg,
                                   SendMessageOptions opt) const {
    gameObject_->SendMessageUpwards(method, arg, opt);
}

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    // Stored before the World is told, so its handler reads the new value. Without a World only
    // the flag changes.
    enabled_ = e;
    if (World* w = World::TryGet()) w->OnEnabledChanged(this);
}

// A single call passes rate 0 and false; InvokeRepeating passes its rate and true.
void Behaviour::Invoke(std::string_view method, float delay) {
    World::Get().AddInvoke(this, method, delay, 0, false);
}
void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    World::Get().AddInvoke(this, method, delay, rate, true);
}
void Behaviour::CancelInvoke() {
    // True means every pending call of this behaviour, so the name is left empty; the overload
    // below passes a name and false.
    World::Get().CancelInvokes(this, {}, true);
}
void Behaviour::CancelInvoke(std::string_view method) {
    World::Get().CancelInvokes(this, method, false);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return World::Get().HasInvoke(this, method, false);
}
bool Behaviour::IsInvoking() const {
    return World::Get().HasInvoke(this, {}, true);
}

// The enabled flag is not tested, so a disabled behaviour on an active object can still start a
// routine.
Coroutine Behaviour::StartCoroutine(Routine routine) {
    // Like the engine it mirrors: a routine cannot start on an inactive object.
    if (!gameObject() || !gameObject()->activeInHierarchy() || isTemplate()) return {};
    return World::Get().routines().Start(this, std::move(routine));
}
void Behaviour::StopCoroutine(const Coroutine& c) {
    if (c) World::Get().routines().Stop(c.id());
}
void Behaviour::StopAllCoroutines() {
    World::Get().routines().StopAllOf(this);
}

}  // namespace ls
