#pragma once
// Reading and writing component fields as JSON. FieldCodec<T> knows one field type; modules add
// specialisations for their own asset types (audio clips, materials, animator controllers).
//
// Encodings: bool, numbers, strings as themselves; Vector3 [x, y, z]; Quaternion as Euler degrees
// [pitch, yaw, roll]; Color [r, g, b] or [r, g, b, a]; LayerMask a number or a list of layer names;
// enums by name (or number); Ref<T> "@Path/To/Object" or "@Path/To/Object#Type" (or null);
// lists as arrays; records (plain structs with a static Describe(RecordBuilder&)) as objects.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Files.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Quaternion.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeInfo.h"

namespace sky {

class GameObject;
class ProjectSettings;

/// State of one content file's load: where in the file we are, the errors so far, and the references that
/// are resolved once every object of the file exists.
class ReadContext {
public:
    using Resolver = std::function<Object*(std::string_view path, const TypeInfo* componentType)>;

    ReadContext(std::string file, const ProjectSettings* settings)
        : m_file(std::move(file)), m_settings(settings) {}

    const std::string& File() const { return m_file; }
    const ProjectSettings* Settings() const { return m_settings; }
    /// The reading limits of the project settings (the defaults without them).
    const ReadLimits& Limits() const;
    /// The JSON pointer of the value being read ("/objects/2/components/Rigidbody/mass").
    std::string Path() const;
    void Push(std::string_view key);
    void Push(size_t index);
    void Pop();

    /// Records "file: /json/path: expected <expectation>" (with what was found, where it helps).
    bool Fail(std::string_view expectation);
    bool Fail(std::string_view expectation, const nlohmann::json& found);
    bool HasErrors() const { return !m_errors.empty(); }
    const std::vector<std::string>& Errors() const { return m_errors; }

    /// Runs `fixup` after all objects exist (with the JSON path restored for its errors).
    void Defer(std::function<bool(ReadContext&)> fixup);
    /// Resolves deferred references with `resolver`; false if any failed.
    bool RunDeferred(const Resolver& resolver);
    Object* Resolve(std::string_view path, const TypeInfo* componentType) const;

    /// The project's root folder, against which asset paths are resolved.
    std::string AssetRoot() const;

private:
    std::string m_file;
    const ProjectSettings* m_settings;
    std::vector<std::string> m_path;
    std::vector<std::string> m_errors;
    std::vector<std::pair<std::vector<std::string>, std::function<bool(ReadContext&)>>> m_deferred;
    const Resolver* m_resolver = nullptr;

    static constexpr size_t kMaxErrors = 100;
    void Record(std::string error);
};

/// Writing fields back out (the state dump): references become paths.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual std::string PathOf(const Object* object) const = 0;
};

/// A JSON-path scope: pushes on construction, pops on destruction.
class PathScope {
public:
    template <typename Key>
    PathScope(ReadContext& ctx, Key key) : m_ctx(ctx) {
        m_ctx.Push(key);
    }
    ~PathScope() { m_ctx.Pop(); }

private:
    ReadContext& m_ctx;
};

template <typename T, typename Enable = void>
struct FieldCodec;  // specialised per field type

/// Names of an enumeration's values for content files: specialise with a list of {value, "Name"} pairs.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::kValues;
};

// Describes the fields of a plain record (HitAction, Mission...) for FieldCodec.
template <typename R>
class RecordBuilder {
public:
    template <typename F>
    RecordBuilder& Field(const char* name, F R::*member);
    struct Entry {
        std::string name;
        std::function<bool(R&, const nlohmann::json&, ReadContext&)> read;
        std::function<nlohmann::json(const R&, WriteContext&)> write;
    };
    std::vector<Entry> entries;
};

template <typename R>
concept Record = std::is_class_v<R> && requires(RecordBuilder<R>& b) {
    R::Describe(b);
};

// ---- scalar and math codecs ----

template <>
struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static bool Read(const nlohmann::json& j, bool& out, ReadContext& ctx);
    static nlohmann::json Write(bool v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<int> {
    static constexpr const char* kName = "integer";
    static bool Read(const nlohmann::json& j, int& out, ReadContext& ctx);
    static nlohmann::json Write(int v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<float> {
    static constexpr const char* kName = "number";
    static bool Read(const nlohmann::json& j, float& out, ReadContext& ctx);
    static nlohmann::json Write(float v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static bool Read(const nlohmann::json& j, std::string& out, ReadContext& ctx);
    static nlohmann::json Write(const std::string& v, WriteContext&) { return v; }
};
template <>
struct FieldCodec<Vector3> {
    static constexpr const char* kName = "Vector3 [x, y, z]";
    static bool Read(const nlohmann::json& j, Vector3& out, ReadContext& ctx);
    static nlohmann::json Write(const Vector3& v, WriteContext&) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Quaternion> {
    static constexpr const char* kName = "rotation [pitch, yaw, roll] in degrees";
    static bool Read(const nlohmann::json& j, Quaternion& out, ReadContext& ctx);
    static nlohmann::json Write(const Quaternion& q, WriteContext&);
};
template <>
struct FieldCodec<Color> {
    static constexpr const char* kName = "colour [r, g, b] or [r, g, b, a]";
    static bool Read(const nlohmann::json& j, Color& out, ReadContext& ctx);
    static nlohmann::json Write(const Color& c, WriteContext&) { return {c.r, c.g, c.b, c.a}; }
};
template <>
struct FieldCodec<LayerMask> {
    static constexpr const char* kName = "layer mask (a number or a list of layer names)";
    static bool Read(const nlohmann::json& j, LayerMask& out, ReadContext& ctx);
    static nlohmann::json Write(const LayerMask& m, WriteContext&) { return m.bits; }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static constexpr const char* kName = "enumeration name";
    static bool Read(const nlohmann::json& j, E& out, ReadContext& ctx) {
        // A number is compared whole: 2^32 + 1 is no value, not 1.
        int64_t number = 0;
        const bool isNumber = JsonWholeNumber(j, INT64_MIN, INT64_MAX, number);
        for (const auto& [value, name] : EnumNames<E>::kValues) {
            if ((j.is_string() && j.get<std::string>() == name) ||
                (isNumber && number == static_cast<int64_t>(value))) {
                out = value;
                return true;
            }
        }
        std::string expected = "one of";
        for (const auto& entry : EnumNames<E>::kValues)
            expected += std::string(" \"") + entry.second + "\"";
        return ctx.Fail(expected, j);
    }
    static nlohmann::json Write(E v, WriteContext&) {
        for (const auto& [value, name] : EnumNames<E>::kValues) {
            if (value == v)
                return name;
        }
        return static_cast<int>(v);
    }
};

// ---- references ----

std::string TypeNameForRef(const TypeInfo* type);
/// Parses "@Path" or "@Path#Type"; on success fills path and type name (empty when absent).
bool ParseReference(const nlohmann::json& j, std::string& path, std::string& typeName);
const TypeInfo* FindRegisteredType(std::string_view name);

/// Checks a reference ("@Path" or "@Path#Type", or null) now and hands its target to `assign` once every
/// object of the file exists. baseType is the component class the field holds (null for a GameObject).
bool ReadReference(const nlohmann::json& j, const TypeInfo* baseType, ReadContext& ctx,
                   std::function<void(Object*)> assign);

template <typename T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kName = "reference \"@Path\" or \"@Path#Type\"";
    static bool Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
        const TypeInfo* base = nullptr;
        if constexpr (requires { T::StaticType(); })
            base = &T::StaticType();
        return ReadReference(j, base, ctx, [&out](Object* target) { out = static_cast<T*>(target); });
    }
    static nlohmann::json Write(const Ref<T>& r, WriteContext& w) {
        const T* target = r.Get();
        return target ? nlohmann::json(w.PathOf(target)) : nlohmann::json(nullptr);
    }
};

// ---- lists and records ----

template <typename T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kName = "list";
    static bool Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array())
            return ctx.Fail(std::string("a list of ") + FieldCodec<T>::kName, j);
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, i);
            ok = FieldCodec<T>::Read(j[i], out[i], ctx) && ok;
        }
        return ok;
    }
    static nlohmann::json Write(const std::vector<T>& v, WriteContext& w) {
        nlohmann::json a = nlohmann::json::array();
        for (const T& item : v)
            a.push_back(FieldCodec<T>::Write(item, w));
        return a;
    }
};

template <Record R>
struct FieldCodec<R> {
    static constexpr const char* kName = "record object";
    static const RecordBuilder<R>& Layout() {
        static const RecordBuilder<R> layout = [] {
            RecordBuilder<R> b;
            R::Describe(b);
            return b;
        }();
        return layout;
    }
    static bool Read(const nlohmann::json& j, R& out, ReadContext& ctx) {
        if (!j.is_object())
            return ctx.Fail("an object with the record's fields", j);
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            PathScope scope(ctx, it.key());
            const auto* entry = FindEntry(it.key());
            if (!entry) {
                ok = ctx.Fail("a known field of the record") && ok;
                continue;
            }
            ok = entry->read(out, it.value(), ctx) && ok;
        }
        return ok;
    }
    static nlohmann::json Write(const R& r, WriteContext& w) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& entry : Layout().entries)
            o[entry.name] = entry.write(r, w);
        return o;
    }

private:
    static const typename RecordBuilder<R>::Entry* FindEntry(const std::string& name) {
        for (const auto& entry : Layout().entries) {
            if (entry.name == name)
                return &entry;
        }
        return nullptr;
    }
};

template <typename R>
template <typename F>
RecordBuilder<R>& RecordBuilder<R>::Field(const char* name, F R::*member) {
    entries.push_back({name,
                       [member](R& r, const nlohmann::json& j, ReadContext& ctx) {
                           return FieldCodec<F>::Read(j, r.*member, ctx);
                       },
                       [member](const R& r, WriteContext& w) { return FieldCodec<F>::Write(r.*member, w); }});
    return *this;
}

}  // namespace sky
