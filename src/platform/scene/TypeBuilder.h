#pragma once
// Declares a component class's content fields and named operations, in its static Describe:
//
//   static void Describe(sky::TypeBuilder<Rigidbody>& t) {
//       t.Field("mass", &Rigidbody::m_mass, [](float m) { return m > 0.0f; }, "a positive mass");
//       t.Operation("WakeUp", &Rigidbody::WakeUp);
//   }

#include <string>
#include <type_traits>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

namespace detail {

template <typename A>
using PlainArgument = std::remove_cvref_t<A>;

template <typename A>
constexpr ArgumentKind KindOf() {
    using P = PlainArgument<A>;
    if constexpr (std::is_same_v<P, int>)
        return ArgumentKind::Int;
    if constexpr (std::is_same_v<P, float>)
        return ArgumentKind::Float;
    if constexpr (std::is_same_v<P, bool>)
        return ArgumentKind::Bool;
    if constexpr (std::is_same_v<P, std::string>)
        return ArgumentKind::String;
}

/// Converts an operation argument to the parameter type (numbers and bools convert; a missing one is 0).
template <typename A>
PlainArgument<A> ConvertArgument(const OperationArgument& argument) {
    using P = PlainArgument<A>;
    if constexpr (std::is_same_v<P, std::string>) {
        const auto* s = std::get_if<std::string>(&argument);
        return s ? *s : std::string();
    } else {
        return std::visit(
            [](const auto& v) -> P {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, std::string>) {
                    return P{};
                } else {
                    return static_cast<P>(v);
                }
            },
            argument);
    }
}

}  // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : m_type(type) {}

    /// A content field read from and written to the component's JSON under `name`.
    template <typename F>
    TypeBuilder& Field(const char* name, F T::*member) {
        m_type.AddField(MakeField<F>(name, member, {}, nullptr));
        return *this;
    }
    /// A content field with a check: a value for which `valid` is false is refused with `expectation`.
    template <typename F, typename Check>
    TypeBuilder& Field(const char* name, F T::*member, Check valid, const char* expectation) {
        m_type.AddField(MakeField(name, member, std::function<bool(const F&)>(valid), expectation));
        return *this;
    }

    /// A named operation without an argument.
    TypeBuilder& Operation(const char* name, void (T::*method)()) {
        m_type.AddOperation({name, ArgumentKind::None, [method](Component& c, const OperationArgument&) {
                                 (static_cast<T&>(c).*method)();
                             }});
        return *this;
    }
    /// A named operation with one int, float, bool or string argument.
    template <typename A>
    TypeBuilder& Operation(const char* name, void (T::*method)(A)) {
        m_type.AddOperation({name, detail::KindOf<A>(), [method](Component& c, const OperationArgument& arg) {
                                 (static_cast<T&>(c).*method)(detail::ConvertArgument<A>(arg));
                             }});
        return *this;
    }

private:
    template <typename F>
    static FieldInfo MakeField(const char* name, F T::*member, std::function<bool(const F&)> valid,
                               const char* expectation) {
        FieldInfo field;
        field.name = name;
        field.typeName = FieldCodec<F>::kName;
        field.read = [member, valid, expectation](Component& c, const nlohmann::json& j, ReadContext& ctx) {
            // Read in place: references resolved later write into the member itself.
            F& value = static_cast<T&>(c).*member;
            if (!FieldCodec<F>::Read(j, value, ctx))
                return false;
            if (valid && !valid(value))
                return ctx.Fail(expectation, j);
            return true;
        };
        field.write = [member](const Component& c, WriteContext& w) {
            return FieldCodec<F>::Write(static_cast<const T&>(c).*member, w);
        };
        return field;
    }

    TypeInfo& m_type;
};

template <typename T>
void TypeRegistry::Register() {
    if constexpr (!std::is_same_v<T, Component>) {
        Register<typename T::Super>();
    }
    TypeInfo& type = T::StaticType();
    if (!type.IsDescribed()) {
        type.MarkDescribed();
        if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
            TypeBuilder<T> builder(type);
            T::Describe(builder);
        }
    }
    // A type described once may be registered again after a Restore dropped it.
    Add(type);
}

}  // namespace sky
