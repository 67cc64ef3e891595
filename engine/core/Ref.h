#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace ls {

// Weak handle to an Object (scene object, component or world asset). Reads as none once its target is
// destroyed. Cheap to copy: a slot and a generation.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& o) {
        reset(o.get());
    }

    void reset(T* p = nullptr) {
        if (p) {
            const Object* o = p;
            slot_ = o->handleSlot();
            gen_ = o->handleGeneration();
        } else {
            slot_ = 0;
            gen_ = 0;
        }
    }

    T* get() const {
        Object* o = Object::Resolve(slot_, gen_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    // The handle itself, for hashing; two handles to one live object compare equal.
    uint64_t key() const { return (static_cast<uint64_t>(slot_) << 32) | gen_; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace ls
