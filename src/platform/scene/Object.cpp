#include "platform/scene/Object.h"

#include <vector>

namespace sky {

namespace {

// Live objects by slot. Freed slots are reused with a new generation, so old handles stop resolving.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the null handle
    std::vector<uint32_t> freeList;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& table = Table();
    uint32_t index;
    if (!table.freeList.empty()) {
        index = table.freeList.back();
        table.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = this;
    m_handle = {index, table.slots[index].generation};
}

Object::~Object() {
    SlotTable& table = Table();
    Slot& slot = table.slots[m_handle.index];
    slot.object = nullptr;
    ++slot.generation;
    table.freeList.push_back(m_handle.index);
}

Object* Object::Resolve(Handle handle) {
    const SlotTable& table = Table();
    if (handle.index == 0 || handle.index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

}  // namespace sky
