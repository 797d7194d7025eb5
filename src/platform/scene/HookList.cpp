/*
 * Keeps behaviours sorted by order while letting them join or leave mid-walk. During a walk the
 * entries never shift: leavers become null and joiners wait in a second list, until Settle merges
 * both.
 */
#include "platform/scene/HookList.h"

#include <algorithm>

#include "platform/core/Assert.h"

namespace sky {

namespace {

template <typename Entries>
auto FindOrder(Entries& entries, uint64_t order) {
    return std::lower_bound(entries.begin(), entries.end(), order,
                            [](const auto& entry, uint64_t value) { return entry.order < value; });
}

}  // namespace

void HookList::Insert(std::vector<Entry>& entries, Entry entry) {
    entries.insert(FindOrder(entries, entry.order), entry);
}

void HookList::Add(Behaviour& behaviour, uint64_t order) {
    Insert(m_walking ? m_joining : m_entries, {order, &behaviour});
}

void HookList::Remove(const Behaviour& behaviour, uint64_t order) {
    // The joining list comes first: a behaviour that left and rejoined in one walk has a nulled
    // entry of the same order in the main list, which would fail the assertion.
    if (const auto joined = FindOrder(m_joining, order);
        joined != m_joining.end() && joined->order == order) {
        m_joining.erase(joined);
        return;
    }
    const auto found = FindOrder(m_entries, order);
    SKY_ASSERT(found != m_entries.end() && found->order == order && found->behaviour == &behaviour,
               "a behaviour leaving a hook list is on it");
    if (m_walking) {
        found->behaviour = nullptr;
        m_hasGaps = true;
    } else {
        m_entries.erase(found);
    }
}

void HookList::Clear() {
    SKY_ASSERT(!m_walking, "a hook list is not cleared while it is walked");
    m_entries.clear();
    m_joining.clear();
    m_hasGaps = false;
}

// With orders 3, 7, 9, if 9 leaves and 5 joins mid-walk, this yields 3, 5, 7.
void HookList::Settle() {
    if (m_hasGaps) {
        std::erase_if(m_entries, [](const Entry& entry) { return entry.behaviour == nullptr; });
        m_hasGaps = false;
    }
    for (const Entry& entry : m_joining)
        Insert(m_entries, entry);
    m_joining.clear();
}

}  // namespace sky
