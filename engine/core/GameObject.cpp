/*
 * Builds scene objects, attaches components, delivers messages by method name and finds objects by
 * name, path or tag. Each object owns its components in one list that starts with the Transform
 * made by the constructor. Activity is held in two flags: the object's own, and one combined with
 * its parents, which messages and look-ups go by. SetActive and Attach report to the World when
 * there is one, and the look-ups walk the World's object list.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace ls {

GameObject::GameObject(std::string name) {
    name_ = std::move(name);
    // Set up by hand rather than through Attach, so the World gets no OnComponentAttached for the
    // Transform. The raw pointer is taken before ownership moves into the list.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->type_ = &ComponentTypeOf<Transform>();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

// Flags the components already present; ones added later take the flag from the object in Attach.
void GameObject::MarkTemplate() {
    inTemplate_ = true;
    for (auto& c : components_) c->inTemplate_ = true;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

void GameObject::setLayer(int l) {
    // A value such as 32 is logged and the old layer kept.
    if (l < 0 || l > 31) {
        Debug::LogError(
            "A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = l;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // activeInHierarchy_ is not changed here; UpdateActiveInHierarchy is what recomputes it.
    if (World* w = World::TryGet()) w->OnActiveChanged(this);
}

// Works from the top down, as each child needs its parent's fresh result. Under an inactive parent
// a child with activeSelf_ true gets false here, but keeps activeSelf_, so its own setting counts
// again once the parent is active.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* c : transform_->children()) c->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::Attach(std::unique_ptr<Component> c, const ComponentType* type) {
    Component* raw = c.get();
    // Owner, type and template flag must be in place before the World is told about the component
    // below.
    raw->gameObject_ = this;
    raw->type_ = type;
    raw->inTemplate_ = inTemplate_;
    components_.push_back(std::move(c));
    if (!inTemplate_)
        if (World* w = World::TryGet()) w->OnComponentAttached(raw);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    // A type without a create function yields null, so callers must check the result.
    if (!type.create) {
        Debug::LogError("Cannot add component " + type.name + " to " + name_ +
                        ": the type cannot be created");
        return nullptr;
    }
    auto c = type.create();
    Component* raw = c.get();
    Attach(std::move(c), &type);
    return raw;
}

int GameObject::DeliverMessage(std::string_view method, const MessageArg& arg) {
    int handled = 0;
    // Receivers may add components while handling; walk by index over the ones present now.
    size_t n = components_.size();
    // The second bound matters if a call shrinks the list, as n would then run past its end.
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->dead_ || !c->type_) continue;
        const MethodEntry* m = c->type_->FindMethod(method);
        if (!m) continue;
        ++handled;
        m->call(c->type_->self(c), arg);
    }
    return handled;
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg, SendMessageOptions opt) {
    // An inactive object counts as having no receiver, so RequireReceiver logs the error even if a
    // component has the method.
    int handled = activeInHierarchy_ ? DeliverMessage(method, arg) : 0;
    if (handled == 0 && opt == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver!");
}

void GameObject::SendMessageUpwards(std::string_view method, const MessageArg& arg, SendMessageOptions opt) {
    int handled = 0;
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // An inactive object is skipped but the walk goes on, since a parent may still be active.
        if (go->activeInHierarchy_) handled += go->DeliverMessage(method, arg);
    }
    if (handled == 0 && opt == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver!");
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg, SendMessageOptions opt) {
    int handled = 0;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // Skipping here also leaves out the whole branch, as children are pushed only after
        // delivery. The last child pushed is visited first: with children A and B, B's branch
        // comes before A's.
        if (!go->activeInHierarchy_) continue;
        handled += go->DeliverMessage(method, arg);
        for (Transform* c : go->transform_->children()) stack.push_back(c->gameObject());
    }
    if (handled == 0 && opt == SendMessageOptions::RequireReceiver)
        Debug::LogError("BroadcastMessage " + std::string(method) + " has no receiver!");
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::TryGet();
    if (!w) return nullptr;
    // A path with slashes names a root and its descendants.
    if (name.find('/') != std::string_view::npos) {
        std::string_view path = name;
        // "/Root/Arm/Hand" loses its leading slash, then splits into the root name "Root" and the
        // rest "Arm/Hand". "/Root" has no slash left, so the root itself is returned.
        if (!path.empty() && path[0] == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (const auto& go : w->objects()) {
            if (go->dead_ || !go->activeInHierarchy_ || go->transform_->parent()) continue;
            if (go->name() != rootName) continue;
            if (slash == std::string_view::npos) return go.get();
            // When this root lacks the path or the object found is inactive, the loop tries the
            // next root of the same name.
            if (Transform* t = go->transform_->Find(path.substr(slash + 1));
                t && t->gameObject()->activeInHierarchy_)
                return t->gameObject();
        }
        return nullptr;
    }
    // A name without a slash matches at any depth; with duplicates the first in the World's list
    // wins.
    for (const auto& go : w->objects())
        if (!go->dead_ && go->activeInHierarchy_ && go->name() == name) return go.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::TryGet();
    if (!w) return nullptr;
    for (const auto& go : w->objects())
        if (!go->dead_ && go->activeInHierarchy_ && go->tag() == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(Tag(tag), out);
    return out;
}

int GameObject::FindGameObjectsWithTag(const Tag& tag, std::vector<GameObject*>& out) {
    // Cleared before the World is looked up, so without one the caller gets 0 and an empty list.
    out.clear();
    if (World* w = World::TryGet())
        for (const auto& go : w->objects())
            if (!go->dead_ && go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go.get());
    return static_cast<int>(out.size());
}

}  // namespace ls
