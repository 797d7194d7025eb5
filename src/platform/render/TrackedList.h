#pragma once
// The components of one kind that a subsystem draws: added when they are enabled, removed when disabled.
// Entries are Refs, so a component removed without its disable hook reads as null and is skipped.

#include <algorithm>
#include <vector>

#include "platform/scene/Object.h"

namespace sky {

template <typename T>
class TrackedList {
public:
    /// Adds the component once.
    void Add(T& component) {
        if (std::find(m_items.begin(), m_items.end(), &component) == m_items.end())
            m_items.push_back(&component);
    }
    /// Removes the component and any entry whose target is gone.
    void Remove(T& component) {
        std::erase_if(m_items, [&component](const Ref<T>& item) { return item == &component || !item; });
    }
    /// Calls visit(T&) for every live component, in the order they were added.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const Ref<T>& item : m_items) {
            if (T* component = item.Get())
                visit(*component);
        }
    }
    /// The earliest added live component, or null.
    T* First() const {
        for (const Ref<T>& item : m_items) {
            if (T* component = item.Get())
                return component;
        }
        return nullptr;
    }
    size_t Size() const { return m_items.size(); }

private:
    std::vector<Ref<T>> m_items;
};

}  // namespace sky
