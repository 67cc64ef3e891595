#pragma once
#include <string>
#include <string_view>

#include "engine/core/Hooks.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace ls {

class GameObject;
class Transform;
class ComponentType;
class Collider;
struct Collision;
struct ControllerColliderHit;

// A piece of behaviour or data attached to a GameObject. Plain components (colliders, renderers) have no
// hooks of their own; behaviours add the lifecycle below.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    const ComponentType& type() const { return *type_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls the named operation on every behaviour of this object (see GameObject::SendMessage).
    void SendMessage(std::string_view method, const MessageArg& arg = {},
                     SendMessageOptions opt = SendMessageOptions::RequireReceiver) const;
    void SendMessageUpwards(std::string_view method, const MessageArg& arg = {},
                            SendMessageOptions opt = SendMessageOptions::RequireReceiver) const;

    // Components without an enabled flag count as enabled.
    virtual bool isEnabledFlag() const { return true; }
    // Part of a template: copied from, never run (see GameObject::isTemplate).
    bool isTemplate() const { return inTemplate_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class ObjectTree;
    // Destroy without delay was asked for this component, its object or an object above.
    bool destroyRequested() const;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool awoken_ = false;
    bool inTemplate_ = false;  // part of a template: never receives hooks
    bool dead_ = false;        // destroyed; freed at the end of the frame
};

// A component with an enabled flag and lifecycle hooks. Each hook's contract:
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isEnabledFlag() const override { return enabled_; }
    // Enabled, on an object active in the hierarchy, and live (not part of a template).
    bool isActiveAndEnabled() const { return live_; }

    // Once, when the component first exists on an object active in the hierarchy (at scene load, inside
    // Instantiate, or at the first activation). Fields from the scene are set; other objects of the same
    // scene exist, but their Awake may not have run.
    virtual void Awake() {}
    // Each time the component becomes enabled and active (after Awake on creation).
    virtual void OnEnable() {}
    // Each time it stops being enabled and active, and before OnDestroy.
    virtual void OnDisable() {}
    // Once, at the start of the first frame in which the component is enabled and active, before its first
    // Update or FixedUpdate. Every Awake of the scene has run.
    virtual void Start() {}
    // Every physics step (fixedDeltaTime of game time); none while the time scale is 0.
    virtual void FixedUpdate() {}
    // Every frame, also while the time scale is 0 (deltaTime is then 0).
    virtual void Update() {}
    // Every frame, after every Update, routine and animation of the frame.
    virtual void LateUpdate() {}
    // During the immediate-mode drawing pass, after rendering.
    virtual void OnGUI() {}
    // When the component or its object is destroyed (end of the frame, or at scene unload), if it woke.
    virtual void OnDestroy() {}
    // Physics contacts, after the physics step that found them; at least one side has a rigid body or a
    // character controller.
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    // Each contact of a character controller's Move, during the move.
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
    // With true when the application stops running in front of the player (the window is minimised, or
    // a full-screen overlay such as an ad covers the game: see World::SetCoveredByOverlay), with false
    // when it comes back. Only on a change, to live behaviours, in creation order, at once (also while
    // the time scale is 0). Save progress here: a phone may end a paused game without another call.
    virtual void OnApplicationPause(bool) {}
    // With false when the application loses the input focus (another window, or a full-screen overlay),
    // with true when it gets it back. Only on a change, to live behaviours, in creation order; going away
    // focus comes before pause, coming back pause comes before focus.
    virtual void OnApplicationFocus(bool) {}
    // Quitting.
    virtual void OnApplicationQuit() {}

    // Delayed calls of this behaviour's own operations by name, in game time. They keep running while the
    // object is inactive and end with the object.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Routines (see Routine.h) owned by this behaviour.
    class Coroutine StartCoroutine(class Routine routine);
    void StopCoroutine(const class Coroutine& c);
    void StopAllCoroutines();

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool live_ = false;  // cached isActiveAndEnabled
    bool started_ = false;
    bool startQueued_ = false;
    bool runnable_ = false;  // live and started: the one flag per-frame dispatch reads
};

}  // namespace ls
