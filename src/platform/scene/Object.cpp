/*
 * Gives each scene object a table slot for its lifetime; freed slots are handed out again, last
 * freed first, before the table grows.
 */
#include "platform/scene/Object.h"

namespace sky {

Object::Object() {
    detail::ObjectSlotTable& table = detail::g_objectSlots.table;
    if (table.slots.empty())
        table.slots.emplace_back();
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
    detail::ObjectSlotTable& table = detail::g_objectSlots.table;
    detail::ObjectSlot& slot = table.slots[m_handle.index];
    slot.object = nullptr;
    // A handle taken at generation 1 stops matching in Resolve, even with a new object in the
    // slot.
    ++slot.generation;
    table.freeList.push_back(m_handle.index);
}

}  // namespace sky
