#pragma once
// The behaviours one frame hook (Update, FixedUpdate or LateUpdate) runs on: only those taking part (started,
// enabled, on an active object) whose class overrides the hook, kept densely in the order they joined the
// world, so a frame never walks past sleeping, disabled or hook-less behaviours.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {

class Behaviour;

class HookList {
public:
    /// `order` is the behaviour's place in the world (its registration serial); lists stay sorted by it.
    void Add(Behaviour& behaviour, uint64_t order);
    void Remove(const Behaviour& behaviour, uint64_t order);
    void Clear();

    /// Calls `call(behaviour)` on each member. One that leaves during the walk is not called after it left;
    /// one that joins during the walk is called from the next walk on.
    template <typename Call>
    void ForEach(Call call) {
        m_walking = true;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (Behaviour* behaviour = m_entries[i].behaviour)
                call(*behaviour);
        }
        m_walking = false;
        Settle();
    }

private:
    struct Entry {
        uint64_t order;
        Behaviour* behaviour;  ///< null once it left during a walk (until the walk ends)
    };

    /// Drops the places left empty and merges the members that joined during the walk.
    void Settle();
    static void Insert(std::vector<Entry>& entries, Entry entry);

    std::vector<Entry> m_entries;  ///< sorted by order
    std::vector<Entry> m_joining;  ///< joined during the walk
    bool m_walking = false;
    bool m_hasGaps = false;
};

}  // namespace sky
