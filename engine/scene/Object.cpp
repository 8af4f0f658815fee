/*
 * Gives each live object an index into one process-wide slot table plus a generation number, and
 * turns that pair back into a pointer. The constructor takes a freed slot or appends one, and the
 * destructor empties it and queues its index for reuse. Resolve compares generations before it
 * returns the slot's pointer.
 */
#include "engine/scene/Object.h"

#include <vector>

namespace rr {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used: a default Ref is empty
    std::vector<std::uint32_t> freeSlots;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

} // namespace

Object::Object() {
    HandleTable& table = Table();
    if (table.freeSlots.empty()) {
        mHandleIndex = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    } else {
        mHandleIndex = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    Slot& slot = table.slots[mHandleIndex];
    slot.object = this;
    mHandleGeneration = slot.generation;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    HandleTable& table = Table();
    Slot& slot = table.slots[mHandleIndex];
    slot.object = nullptr;
    // If slot 5 served generation 1, its next owner gets generation 2, so Resolve(5, 1) stays
    // nullptr after reuse.
    ++slot.generation;
    table.freeSlots.push_back(mHandleIndex);
}

Object* Object::Resolve(std::uint32_t index, std::uint32_t generation) {
    const HandleTable& table = Table();
    if (index == 0 || index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

} // namespace rr
