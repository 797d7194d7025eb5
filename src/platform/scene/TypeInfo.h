#pragma once
// Run-time type information of component classes: the name content files use, the base class, a factory,
// the declared content fields and the named operations.
//
// Each component class declares itself once with SKY_COMPONENT(Class, Base) in its body and describes its
// fields and operations in a static Describe(TypeBuilder<Class>&). The module's registration function
// (RegisterPhysicsTypes, RegisterGameTypes, ...) adds the class to the TypeRegistry. The one operation table
// serves delayed calls (Invoke), message broadcasts (SendMessage) and button bindings in scene files.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sky {

class Component;
class ReadContext;
class WriteContext;

/// The argument of a named operation: none, or one int, float, bool or string.
using OperationArgument = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgumentKind { None, Int, Float, Bool, String };

std::string_view ArgumentKindName(ArgumentKind kind);

struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    /// Calls the operation; an argument of another kind is converted (int ↔ float ↔ bool) or defaulted.
    std::function<void(Component&, const OperationArgument&)> call;
};

struct FieldInfo {
    std::string name;
    std::string typeName;  ///< for error messages: "float", "Vector3", "reference to Transform", ...
    std::function<bool(Component&, const nlohmann::json&, ReadContext&)> read;
    std::function<nlohmann::json(const Component&, WriteContext&)> write;
};

/// Which frame and contact hooks a behaviour class overrides (found at compile time by SKY_COMPONENT), so the
/// world and the physics skip the classes that would only run the empty defaults.
enum HookBits : uint32_t {
    kUpdateHook = 1u << 0,
    kFixedUpdateHook = 1u << 1,
    kLateUpdateHook = 1u << 2,
    kContactHooks = 1u << 3,  ///< any of OnTrigger* and OnCollision*
};

class TypeInfo {
public:
    using Factory = std::unique_ptr<Component> (*)();

    TypeInfo(std::string name, const TypeInfo* base, Factory factory, uint32_t hooks = 0)
        : m_name(std::move(name)), m_base(base), m_factory(factory), m_hooks(hooks) {}

    const std::string& Name() const { return m_name; }
    /// The HookBits this class overrides (with those of its bases).
    uint32_t Hooks() const { return m_hooks; }
    bool Overrides(uint32_t hooks) const { return (m_hooks & hooks) != 0; }
    const TypeInfo* Base() const { return m_base; }
    bool IsA(const TypeInfo& other) const;
    /// Null for abstract classes.
    std::unique_ptr<Component> Create() const;

    /// Looks in this class, then its bases.
    const OperationInfo* FindOperation(std::string_view name) const;
    const FieldInfo* FindField(std::string_view name) const;
    /// Fields of the bases first, then this class's, each in declaration order.
    void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;

    void AddField(FieldInfo field) { m_fields.push_back(std::move(field)); }
    void AddOperation(OperationInfo operation);
    bool IsDescribed() const { return m_described; }
    void MarkDescribed() { m_described = true; }

private:
    std::string m_name;
    const TypeInfo* m_base;
    Factory m_factory;
    uint32_t m_hooks;
    std::vector<FieldInfo> m_fields;
    std::deque<OperationInfo> m_operations;  ///< a deque: scheduled calls keep pointers to entries
    /// Looks names up without building a string (delayed calls and broadcasts pass string_views).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> m_operationIndex;
    bool m_described = false;
};

/// Every component class the content files may name.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    /// Describes T (and its bases, once each) and makes it creatable by name.
    template <typename T>
    void Register();

    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

    /// What is registered now, to go back to with Restore (each test starts from the registry the test
    /// program started with, whatever the tests before it registered).
    using Snapshot = std::unordered_map<std::string, TypeInfo*>;
    Snapshot Save() const { return m_types; }
    void Restore(Snapshot snapshot) { m_types = std::move(snapshot); }

private:
    void Add(TypeInfo& type);
    std::unordered_map<std::string, TypeInfo*> m_types;
};

}  // namespace sky

/// Declares a component class: its TypeInfo, its base and its virtual Type(). Put it first in the class body.
#define SKY_COMPONENT(Class, BaseClass)                                                                   \
public:                                                                                                   \
    using Super = BaseClass;                                                                              \
    static ::sky::TypeInfo& StaticType() {                                                                \
        static ::sky::TypeInfo info(#Class, &BaseClass::StaticType(), ::sky::detail::FactoryOf<Class>(),   \
                                    ::sky::detail::HooksOf<Class>());                                     \
        return info;                                                                                      \
    }                                                                                                     \
    const ::sky::TypeInfo& Type() const override {                                                        \
        return StaticType();                                                                              \
    }                                                                                                     \
                                                                                                          \
private:

namespace sky::detail {

template <typename T>
constexpr TypeInfo::Factory FactoryOf() {
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
    } else {
        return []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
}

/// The HookBits T overrides; defined in Component.h, next to the hooks.
template <typename T>
constexpr uint32_t HooksOf();

template <typename T>
concept Describable = requires(T) {
    T::Describe;
};

}  // namespace sky::detail
