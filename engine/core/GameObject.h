#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"

namespace ls {

// A scene object: name, tag, layer, active flag, a Transform and components.
class GameObject final : public Object {
public:
    // Creates a live, active object in the current scene (at the origin, under `parent` when given).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    GameObject* gameObject() { return this; }

    const std::string& tag() const { return tag_.str(); }
    const Tag& tagId() const { return tag_; }
    void setTag(std::string_view t) { tag_ = Tag(t); }
    void setTag(const Tag& t) { tag_ = t; }
    bool CompareTag(std::string_view t) const { return tag_.str() == t; }
    bool CompareTag(const Tag& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating disables the hooks of this object and its children and ends their routines.
    void SetActive(bool active);

    // True for objects of a template: they are copied from, never run.
    bool isTemplate() const { return inTemplate_; }
    int sceneHandle() const { return scene_; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), &ComponentTypeOf<T>());
        return raw;
    }
    Component* AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->dead_) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents<T>(out);
        return out;
    }
    // The forms filling `out` (cleared first) allocate nothing once it is big enough; they return the count.
    template <class T>
    int GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->dead_) out.push_back(p);
        return static_cast<int>(out.size());
    }
    // Self first, then children depth-first; active objects only unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (Transform* ch : transform_->children())
            if (T* p = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    int GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
        return static_cast<int>(out.size());
    }
    // Self first, then each parent.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* p = t->gameObject()->template GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation (with the argument, when it takes one) on every behaviour of this object
    // that has it. With RequireReceiver, an error is logged when none has it.
    void SendMessage(std::string_view method, const MessageArg& arg = {},
                     SendMessageOptions opt = SendMessageOptions::RequireReceiver);
    // The same, on this object and then every parent.
    void SendMessageUpwards(std::string_view method, const MessageArg& arg = {},
                            SendMessageOptions opt = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, const MessageArg& arg = {},
                          SendMessageOptions opt = SendMessageOptions::RequireReceiver);

    // Look-ups over the live objects of every loaded scene.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Fills `out` (cleared first) and returns the count; allocates nothing once `out` is big enough, so
    // per-frame counts cost no memory.
    static int FindGameObjectsWithTag(const Tag& tag, std::vector<GameObject*>& out);
    static int FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
        return FindGameObjectsWithTag(Tag(tag), out);
    }

private:
    friend class World;
    friend class ObjectTree;
    friend class Transform;
    explicit GameObject(std::string name);
    // Makes this new object part of a template: copied from, never run.
    void MarkTemplate();
    void Attach(std::unique_ptr<Component> c, const ComponentType* type);
    void UpdateActiveInHierarchy(bool parentActive);
    int DeliverMessage(std::string_view method, const MessageArg& arg);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->dead_) out.push_back(p);
        for (Transform* ch : transform_->children())
            ch->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Tag tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool inTemplate_ = false;
    bool dontDestroyOnLoad_ = false;
    bool dead_ = false;
    int scene_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace ls
