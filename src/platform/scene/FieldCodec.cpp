/*
 * Reads JSON values into typed fields and collects errors that name the file and the place in it.
 * The Read functions report through ReadContext::Fail, whose false result they hand on to their
 * caller. The context keeps a stack of keys and indices for the current place. References take two
 * passes: ReadReference checks the form and the type at once and defers the lookup, and
 * RunDeferred later performs the lookups with a resolver, each under the path where it was
 * recorded.
 */
#include "platform/scene/FieldCodec.h"

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/ProjectSettings.h"

namespace sky {

namespace {

std::string JsonKindName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// The list's length must lie within minCount..maxCount. Entries of `out` beyond that length keep
// their values, which lets a caller preset defaults; after a failure `out` may be partly
// overwritten.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!JsonFiniteFloat(j[i], out[i]))
            return false;
    }
    return true;
}

}  // namespace

// Joins the stack with slashes: the parts "objects" and "3" give "/objects/3". An empty stack, the
// document's root, gives "/".
std::string ReadContext::Path() const {
    std::string path;
    for (const std::string& part : m_path)
        path += "/" + part;
    return path.empty() ? "/" : path;
}

void ReadContext::Push(std::string_view key) {
    m_path.push_back(JsonPointerKey(key));
}
void ReadContext::Push(size_t index) {
    m_path.push_back(std::to_string(index));
}
void ReadContext::Pop() {
    m_path.pop_back();
}

bool ReadContext::Fail(std::string_view expectation) {
    Record(Concat(m_file, ": ", Path(), ": expected ", expectation));
    return false;
}

bool ReadContext::Fail(std::string_view expectation, const nlohmann::json& found) {
    // Skips building the message and preview once the list is closed. The test is <= because at
    // exactly kMaxErrors Record still has its closing line to add.
    if (m_errors.size() <= kMaxErrors) {
        Record(Concat(m_file, ": ", Path(), ": expected ", expectation, ", found ", JsonKindName(found), " ",
                      JsonPreview(found)));
    }
    return false;
}

void ReadContext::Record(std::string error) {
    // A file of a million bad entries needs only the first few to be fixed; the rest would only fill memory.
    if (m_errors.size() < kMaxErrors) {
        // The list never grows beyond kMaxErrors + 1 entries: the errors themselves and one
        // closing line.
        m_errors.push_back(std::move(error));
    } else if (m_errors.size() == kMaxErrors) {
        m_errors.push_back(Concat(m_file, ": more errors follow; fix the ones above first"));
    }
}

void ReadContext::Defer(std::function<bool(ReadContext&)> fixup) {
    // Copies the path, since the stack will have changed by the time the fixup runs.
    m_deferred.emplace_back(m_path, std::move(fixup));
}

bool ReadContext::RunDeferred(const Resolver& resolver) {
    m_resolver = &resolver;
    bool ok = true;
    const std::vector<std::string> saved = m_path;
    // A fixup must not call Defer, as that would grow the list being walked here.
    for (auto& [path, fixup] : m_deferred) {
        m_path = path;
        // The fixup stands left of && so that it runs even after an earlier one failed, and all
        // bad references are reported in one go.
        ok = fixup(*this) && ok;
    }
    m_path = saved;
    m_deferred.clear();
    m_resolver = nullptr;
    return ok;
}

Object* ReadContext::Resolve(std::string_view path, const TypeInfo* componentType) const {
    // A resolver is set only while RunDeferred runs; at other times the answer is null.
    return m_resolver ? (*m_resolver)(path, componentType) : nullptr;
}

const ReadLimits& ReadContext::Limits() const {
    // Static because a reference to it is returned.
    static const ReadLimits defaults;
    return m_settings ? m_settings->Limits() : defaults;
}

std::string ReadContext::AssetRoot() const {
    return m_settings ? m_settings->Root() : std::string(".");
}

bool FieldCodec<bool>::Read(const nlohmann::json& j, bool& out, ReadContext& ctx) {
    if (!j.is_boolean())
        return ctx.Fail("true or false", j);
    out = j.get<bool>();
    return true;
}

bool FieldCodec<int>::Read(const nlohmann::json& j, int& out, ReadContext& ctx) {
    // Tests how the number is stored, so 3.0 is refused although its value is whole.
    if (!j.is_number_integer())
        return ctx.Fail("an integer", j);
    int64_t v = 0;
    if (!JsonWholeNumber(j, INT32_MIN, INT32_MAX, v))
        return ctx.Fail("an integer in -2147483648..2147483647", j);
    out = static_cast<int>(v);
    return true;
}

bool FieldCodec<float>::Read(const nlohmann::json& j, float& out, ReadContext& ctx) {
    if (!j.is_number())
        return ctx.Fail("a number", j);
    if (!JsonFiniteFloat(j, out))
        return ctx.Fail("a finite number within the float range (about ±3.4e38)", j);
    return true;
}

bool FieldCodec<std::string>::Read(const nlohmann::json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string())
        return ctx.Fail("a string", j);
    out = j.get<std::string>();
    return true;
}

bool FieldCodec<Vector3>::Read(const nlohmann::json& j, Vector3& out, ReadContext& ctx) {
    float v[3];
    if (!ReadFloats(j, v, 3, 3))
        return ctx.Fail("[x, y, z] (three finite numbers)", j);
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldCodec<Quaternion>::Read(const nlohmann::json& j, Quaternion& out, ReadContext& ctx) {
    float v[3];
    if (!ReadFloats(j, v, 3, 3))
        return ctx.Fail("[pitch, yaw, roll] in degrees (three finite numbers)", j);
    out = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

nlohmann::json FieldCodec<Quaternion>::Write(const Quaternion& q, WriteContext&) {
    const Vector3 e = q.EulerAngles();
    return {e.x, e.y, e.z};
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, ReadContext& ctx) {
    // The preset alpha survives a list of three: [0.2, 0.4, 0.6] becomes opaque, with alpha 1.
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, v, 3, 4))
        return ctx.Fail("[r, g, b] or [r, g, b, a] (numbers 0..1)", j);
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldCodec<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, ReadContext& ctx) {
    if (j.is_number()) {
        // Bits as an unsigned number, or as the signed 32-bit number of the same bits (-1 is every layer).
        int64_t bits = 0;
        if (!JsonWholeNumber(j, INT32_MIN, UINT32_MAX, bits))
            return ctx.Fail("a layer mask: a whole number in -2147483648..4294967295 (32 layer bits)", j);
        // The cast keeps the low 32 bits, so -1 and 4294967295 both set every bit.
        out.bits = static_cast<uint32_t>(bits);
        return true;
    }
    if (!j.is_array())
        return ctx.Fail("a layer mask (a number or a list of layer names)", j);
    // A list starts from no layers and adds one bit for each name: layers 0 and 3 give 1 | 8 = 9,
    // and an empty list gives 0.
    out.bits = 0;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(ctx, i);
        // Without project settings no name can be looked up, so each entry fails.
        const int layer =
            j[i].is_string() && ctx.Settings() ? ctx.Settings()->LayerByName(j[i].get<std::string>()) : -1;
        if (layer < 0) {
            // Goes on after a bad name so that the others are checked too; the mask then holds the
            // good ones, but the read returns false.
            ok = ctx.Fail("the name of a layer in the project settings", j[i]);
            continue;
        }
        out.bits |= 1u << layer;
    }
    return ok;
}

std::string TypeNameForRef(const TypeInfo* type) {
    return type ? type->Name() : std::string("GameObject");
}

// Splits "@A/B#Collider" into the path "A/B" and the type "Collider". Without '#' the type is
// empty, and "@A#" reads the same as "@A". An empty path, as in "@#Collider", is refused.
bool ParseReference(const nlohmann::json& j, std::string& path, std::string& typeName) {
    if (!j.is_string())
        return false;
    const std::string text = j.get<std::string>();
    if (text.size() < 2 || text[0] != '@' || text.find('\0') != std::string::npos)
        return false;
    const size_t hash = text.find('#');
    path = text.substr(1, hash == std::string::npos ? std::string::npos : hash - 1);
    typeName = hash == std::string::npos ? std::string() : text.substr(hash + 1);
    return !path.empty();
}

const TypeInfo* FindRegisteredType(std::string_view name) {
    return TypeRegistry::Instance().Find(name);
}

bool ReadReference(const nlohmann::json& j, const TypeInfo* baseType, ReadContext& ctx,
                   std::function<void(Object*)> assign) {
    // Null is a valid reference to nothing and is assigned at once, without a deferred lookup.
    if (j.is_null()) {
        assign(nullptr);
        return true;
    }
    std::string path, typeName;
    if (!ParseReference(j, path, typeName)) {
        return ctx.Fail(
            Concat("a reference to a ", TypeNameForRef(baseType), ": \"@Path\" or \"@Path#Type\""), j);
    }
    const TypeInfo* type = baseType;
    if (!typeName.empty()) {
        const TypeInfo* named = FindRegisteredType(typeName);
        if (!named)
            return ctx.Fail(Concat("a registered component type after '#', not '", typeName, "'"), j);
        // A null baseType stands for a GameObject, so any type after '#' is refused there.
        // Otherwise the named type must be the base type or derive from it, and the lookup then
        // uses this narrower type.
        if (!type || !named->IsA(*type)) {
            return ctx.Fail(Concat("a reference to a ", TypeNameForRef(baseType), ", not to a ", typeName),
                            j);
        }
        type = named;
    }
    // Everything is captured by value, because the JSON and these locals may be gone when the
    // fixup runs. Whatever `assign` writes to must still exist at that point.
    ctx.Defer([assign = std::move(assign), path, type, text = j.get<std::string>()](ReadContext& c) {
        Object* target = c.Resolve(path, type);
        if (!target) {
            return c.Fail(Concat("a reference to an existing ", TypeNameForRef(type), ", but '", text,
                                 "' names none or more than one"));
        }
        assign(target);
        return true;
    });
    return true;
}

}  // namespace sky
