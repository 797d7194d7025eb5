#pragma once
// The components of one kind that a subsystem draws: added when they are enabled, removed when disabled.
// Entries are Refs, so a component removed without its disable hook reads as null and is skipped. Adding and
// removing cost the same however many are tracked (a city has thousands of renderers, added at load and
// removed at teardown), and the order of addition is kept.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/scene/Object.h"

namespace sky {

template <typename T>
class TrackedList {
public:
    /// Adds the component once.
    void Add(T& component) {
        if (m_places.try_emplace(Key(component), m_items.size()).second)
            m_items.push_back(&component);
    }
    /// Removes the component; places left empty are reclaimed once they are half of the list.
    void Remove(T& component) {
        const auto place = m_places.find(Key(component));
        if (place == m_places.end())
            return;
        m_items[place->second] = nullptr;
        m_places.erase(place);
        if (++m_gaps * 2 > m_items.size())
            Compact();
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
private:
    static uint64_t Key(const T& component) {
        const Handle handle = static_cast<const Object&>(component).GetHandle();
        return static_cast<uint64_t>(handle.generation) << 32 | handle.index;
    }

    /// Drops the empty places and the entries whose target is gone, keeping the order.
    void Compact() {
        std::vector<Ref<T>> live;
        live.reserve(m_items.size() - m_gaps);
        m_places.clear();
        for (const Ref<T>& item : m_items) {
            if (T* component = item.Get()) {
                m_places.emplace(Key(*component), live.size());
                live.push_back(item);
            }
        }
        m_items = std::move(live);
        m_gaps = 0;
    }

    std::vector<Ref<T>> m_items;
    std::unordered_map<uint64_t, size_t> m_places;  ///< handle of each tracked component → its place
    size_t m_gaps = 0;                              ///< places emptied by Remove since the last compaction
};

}  // namespace sky
