#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/reflect/Field.h"

namespace ls {

// An operation of a behaviour callable by name (delayed calls, messages, events bound in scene files).
struct MethodEntry {
    std::string name;
    bool takesArg = false;
    std::function<void(void* self, const MessageArg& arg)> call;
};

// What the engine knows of a component class: its name, the hooks it overrides, how to create it, its
// declared fields and its operations by name.
class ComponentType {
public:
    std::string name;
    HookMask hooks = 0;
    bool isBehaviour = false;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
    // Converts a component of this type to the address its field list expects.
    void* (*self)(Component*) = nullptr;
    const void* (*constSelf)(const Component*) = nullptr;
    std::vector<std::unique_ptr<FieldBase>> fields;
    std::vector<MethodEntry> methods;
    bool registered = false;

    bool Has(Hook h) const { return (hooks & HookBit(h)) != 0; }
    const FieldBase* FindField(std::string_view n) const;
    const MethodEntry* FindMethod(std::string_view n) const;

    // Every registered type, by name.
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();
    static void Register(ComponentType& t);
};

namespace detail {
std::string DemangledName(const std::type_info& ti);
template <class Sig>
using BehaviourMember = Sig Behaviour::*;

template <class T>
HookMask ComputeHooks() {
    HookMask m = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
#define LS_HOOK_CHECK(hook, sig) \
    if constexpr (!std::is_same_v<decltype(&T::hook), BehaviourMember<sig>>) m |= HookBit(Hook::hook);
        LS_HOOK_CHECK(Awake, void())
        LS_HOOK_CHECK(OnEnable, void())
        LS_HOOK_CHECK(OnDisable, void())
        LS_HOOK_CHECK(Start, void())
        LS_HOOK_CHECK(FixedUpdate, void())
        LS_HOOK_CHECK(Update, void())
        LS_HOOK_CHECK(LateUpdate, void())
        LS_HOOK_CHECK(OnGUI, void())
        LS_HOOK_CHECK(OnDestroy, void())
        LS_HOOK_CHECK(OnTriggerEnter, void(Collider*))
        LS_HOOK_CHECK(OnTriggerStay, void(Collider*))
        LS_HOOK_CHECK(OnTriggerExit, void(Collider*))
        LS_HOOK_CHECK(OnCollisionEnter, void(const Collision&))
        LS_HOOK_CHECK(OnControllerColliderHit, void(const ControllerColliderHit&))
        LS_HOOK_CHECK(OnApplicationPause, void(bool))
        LS_HOOK_CHECK(OnApplicationFocus, void(bool))
        LS_HOOK_CHECK(OnApplicationQuit, void())
#undef LS_HOOK_CHECK
    }
    return m;
}
}  // namespace detail

// The type record of T, made on first use. Fields and operations are added when T is registered.
template <class T>
ComponentType& ComponentTypeOf() {
    static ComponentType* type = [] {
        auto* t = new ComponentType();
        t->name = detail::DemangledName(typeid(T));
        t->hooks = detail::ComputeHooks<T>();
        t->isBehaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t->create = [] { return std::unique_ptr<Component>(new T()); };
        }
        t->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        t->constSelf = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
        return t;
    }();
    return *type;
}

}  // namespace ls
