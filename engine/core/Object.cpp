/*
 * Gives each object a slot in one process-wide table through which weak handles are resolved. The
 * constructor reuses a freed slot or appends one, and the destructor clears the slot and puts it
 * on the free list.
 */
#include "engine/core/Object.h"

namespace ls {

namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero handle reads as none
    std::vector<uint32_t> freeList;
    int64_t nextId = 1;
};
HandleTable& Table() {
    // Built on first use, so objects made during static initialization find it ready.
    static HandleTable t;
    return t;
}
}  // namespace

Object::Object() {
    HandleTable& t = Table();
    instanceId_ = t.nextId++;
    if (!t.freeList.empty()) {
        slot_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[slot_].ptr = this;
    generation_ = t.slots[slot_].generation;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[slot_];
    s.ptr = nullptr;
    // A handle taken at generation 1 no longer matches once this makes it 2, even when a new
    // object has the slot.
    ++s.generation;
    t.freeList.push_back(slot_);
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    const HandleTable& t = Table();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.ptr : nullptr;
}

}  // namespace ls
