#pragma once
// Base of everything that lives in a scene (objects and components), and the handles that refer to them.
//
// A `Ref<T>` never dangles: it names its target by slot and generation, so once the target is removed (at the
// end of the frame in which Destroy was called) the ref reads as null. Anything held across frames must be a
// Ref; raw pointers are only for the duration of a call.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sky {

/// A slot in the process-wide table of live scene objects; index 0 is the null handle.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool operator==(const Handle&) const = default;
};

class Object;

namespace detail {

// Live objects by slot. Freed slots are reused with a new generation, so old handles stop resolving. Defined
// here so that resolving a Ref (many times a frame) is inlined.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectSlotTable {
    std::vector<ObjectSlot> slots;  // slot 0, made with the first object, stays empty: the null handle
    std::vector<uint32_t> freeList;
};

// Ready before any code runs and never torn down, so objects made or removed while statics are initialised
// or destroyed still find it.
union ObjectSlotStorage {
    ObjectSlotTable table;
    constexpr ObjectSlotStorage() : table() {}
    ~ObjectSlotStorage() {}
};

constinit inline ObjectSlotStorage g_objectSlots;

}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return m_handle; }
    /// The live object a handle names, or null once it has been removed.
    static Object* Resolve(Handle handle) {
        const detail::ObjectSlotTable& table = detail::g_objectSlots.table;
        if (handle.index == 0 || handle.index >= table.slots.size())
            return nullptr;
        const detail::ObjectSlot& slot = table.slots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    Handle m_handle;
};

/// A reference that reads as null once its target is gone.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_handle(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(m_handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    /// True when this ref was never set (as opposed to set and since removed).
    bool IsUnset() const { return m_handle.index == 0; }
    Handle GetHandle() const { return m_handle; }

private:
    Handle m_handle;
};

}  // namespace sky
