#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ls {

// Base of everything a weak handle can point at: scene objects, components and assets kept in the world.
// Each object owns one slot of the handle table; the slot's generation changes when the object dies, so
// handles taken before read as none afterwards.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void setName(std::string n) { name_ = std::move(n); }
    // Unique for the life of the process; never reused.
    int64_t GetInstanceID() const { return instanceId_; }

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

    // True once Destroy without delay has been asked for and the end of the frame has not come yet; an object
    // destroyed with a delay stays alive in every respect until then.
    bool isPendingDestroy() const { return pendingDestroy_; }

    // Resolves a handle; null when the object is gone.
    static Object* Resolve(uint32_t slot, uint32_t generation);

protected:
    std::string name_;

private:
    friend class World;
    int64_t instanceId_;
    uint32_t slot_;
    uint32_t generation_;
    bool pendingDestroy_ = false;
};

}  // namespace ls
