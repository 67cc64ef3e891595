#pragma once
#include <cstdint>

namespace ls {

// Every lifecycle and callback hook a behaviour may override. The engine dispatches a hook only to
// components whose class overrides it (found at registration from the member's type).
enum class Hook : uint8_t {
    Awake,
    OnEnable,
    OnDisable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnGUI,
    OnDestroy,
    OnTriggerEnter,
    OnTriggerStay,
    OnTriggerExit,
    OnCollisionEnter,
    OnControllerColliderHit,
    OnApplicationPause,
    OnApplicationFocus,
    OnApplicationQuit,
    Count
};

using HookMask = uint32_t;
constexpr HookMask HookBit(Hook h) {
    return HookMask(1) << static_cast<int>(h);
}

}  // namespace ls
