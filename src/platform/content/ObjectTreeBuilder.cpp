/*
 * Turns JSON object entries into dormant objects of a World and keeps the roots in a list until
 * Finish wakes or destroys them together. Build takes a root entry; BuildInto makes one object,
 * either new or from a template, applies the entry's header, transform and components to it, then
 * recurses into its children. Errors collect in the ReadContext and mostly do not stop the walk,
 * so one load can report several. ExpandTemplate runs a nested builder with its own context but
 * the same object budget. Call Build for the roots first and Finish last, since references may
 * name objects built later.
 */
#include "platform/content/ObjectTreeBuilder.h"

#include <algorithm>

#include "platform/content/ContentFile.h"
#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

// BuildInto refuses any other key, and its error message spells out this same list, so the two
// have to change together.
constexpr const char* kObjectKeys[] = {"name",     "tag",   "layer",    "active",     "position",
                                       "rotation", "scale", "template", "components", "children"};

bool IsObjectKey(const std::string& key) {
    return std::any_of(std::begin(kObjectKeys), std::end(kObjectKeys),
                       [&](const char* k) { return key == k; });
}

// Templates inside templates: deeper than this is a mistake, and it bounds the depth of the object tree.
constexpr size_t kMaxTemplateNesting = 16;

bool IsValidName(const std::string& name) {
    // '/' separates the names in a reference path and '#' starts its component part, so neither
    // may occur in a name. The explicit length 3 keeps the NUL in the searched set; without it the
    // view would end before the NUL.
    return !name.empty() && name.find_first_of(std::string_view("/#\0", 3)) == std::string::npos;
}

// Lists the templates being expanded, outermost first, for error messages: {"a", "b"} gives "a →
// b", and an empty stack gives an empty string.
std::string Chain(const std::vector<std::string>& templates) {
    std::string chain;
    for (const std::string& t : templates)
        chain += Concat(chain.empty() ? "" : " → ", t);
    return chain;
}

}  // namespace

GameObject* ObjectTreeBuilder::Build(const nlohmann::json& entry, Transform* parent) {
    GameObject* object = BuildInto(entry, parent);
    if (!object)
        return nullptr;
    // The search runs before the object joins m_roots, so it cannot find itself. Only an entry
    // with its own "name" is checked: two template copies that leave it out may share the
    // template's name.
    if (entry.is_object() && entry.contains("name") && FindRoot(object->Name())) {
        // A reference names a root by its name, so two roots given the same name would make it ambiguous.
        PathScope scope(m_ctx, "name");
        m_ctx.Fail(
            Concat("a name no other root object of the file has, but \"", object->Name(), "\" is taken"));
    }
    // Stored even when the name was refused, because Finish destroys only what is in this list.
    m_roots.push_back(object);
    return object;
}

GameObject* ObjectTreeBuilder::FindRoot(const std::string& name) const {
    for (GameObject* root : m_roots) {
        if (root->Name() == name)
            return root;
    }
    return nullptr;
}

// With a limit of 2, the first two calls raise `created` to 2 and return true; the third records
// the error and returns false, and later calls return false silently. The budget is shared with
// nested builders, so the error appears once per load, wherever the limit was hit.
bool ObjectTreeBuilder::CountObject() {
    const int64_t limit = m_ctx.Limits().maxObjectsPerLoad;
    if (m_budget->created < limit) {
        ++m_budget->created;
        return true;
    }
    if (!m_budget->exhausted) {
        m_budget->exhausted = true;
        m_ctx.Fail(Concat("at most ", limit,
                          " objects in one load (content.maxObjectsPerLoad in the project "
                          "settings), but the limit was reached",
                          m_templateStack.empty()
                              ? std::string()
                              : Concat(" inside the templates ", Chain(m_templateStack))));
    }
    return false;
}

GameObject* ObjectTreeBuilder::BuildInto(const nlohmann::json& entry, Transform* parent) {
    if (!entry.is_object()) {
        m_ctx.Fail("an object entry { \"name\": ..., \"components\": [...] }", entry);
        return nullptr;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (!IsObjectKey(it.key())) {
            PathScope scope(m_ctx, it.key());
            m_ctx.Fail(
                "one of name, tag, layer, active, position, rotation, scale, template, components, children");
        }
    }
    // Once the budget is spent, this stops template entries too, before their files are looked up;
    // they do not reach CountObject at this level.
    if (m_budget->exhausted)
        return nullptr;
    // A template entry is not counted here because the nested builder counts the template's root
    // itself. A template of one root with two children therefore costs 3, not 4.
    if (!entry.contains("template") && !CountObject())
        return nullptr;
    GameObject* object = entry.contains("template") ? ExpandTemplate(entry, parent)
                                                    : &m_world.CreateDormantObject("GameObject", parent);
    if (!object)
        return nullptr;
    // Errors are collected in the context; the object is returned even then so a failed load removes it.
    ReadObjectHeader(entry, *object);
    // The results of these readers are dropped on purpose: a failure is already in the context,
    // and Finish checks that. On a template copy they run after the expansion, so the entry's
    // values replace the template's.
    ReadTransform(entry, *object);
    if (entry.contains("components")) {
        PathScope scope(m_ctx, "components");
        ReadComponents(entry["components"], *object);
    }
    if (entry.contains("children")) {
        PathScope scope(m_ctx, "children");
        const auto& children = entry["children"];
        if (!children.is_array()) {
            m_ctx.Fail("a list of object entries", children);
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                PathScope item(m_ctx, i);
                // Children go through BuildInto, not Build: they hang under this object and stay
                // out of m_roots, so their names need not be unique. On a template copy they are
                // added to the children the template already made.
                BuildInto(children[i], &object->GetTransform());
            }
        }
    }
    return object;
}

GameObject* ObjectTreeBuilder::ExpandTemplate(const nlohmann::json& entry, Transform* parent) {
    PathScope scope(m_ctx, "template");
    if (!entry["template"].is_string()) {
        m_ctx.Fail("a template file path", entry["template"]);
        return nullptr;
    }
    const std::string path = entry["template"].get<std::string>();
    // If x contains y and y contains x, the stack is [x, y] when x comes up again, and the
    // expansion stops here instead of recursing. Only templates still open are on the stack, so
    // using one template twice side by side is allowed.
    if (std::find(m_templateStack.begin(), m_templateStack.end(), path) != m_templateStack.end()) {
        m_ctx.Fail(Concat("a template that does not contain itself ('", path, "' does)"));
        return nullptr;
    }
    // The stack holds the templates already open, so with 16 of them open the seventeenth is
    // refused.
    if (m_templateStack.size() >= kMaxTemplateNesting) {
        m_ctx.Fail(Concat("templates nested at most ", kMaxTemplateNesting, " deep, but '", path,
                          "' is one more inside ", Chain(m_templateStack)));
        return nullptr;
    }
    std::string file, error;
    if (!ContentFile::ResolveInside(m_ctx.AssetRoot(), path, file, error)) {
        m_ctx.Fail(Concat("a template path inside the project folder (", error, ")"));
        return nullptr;
    }
    // The parsed document is shared by all copies of the template and is const; overrides are
    // applied to the built object, not to the JSON.
    auto json = ContentFile::ReadCached(file, error, m_ctx.Limits());
    if (!json) {
        m_ctx.Fail(Concat("a readable template file (", error, ")"));
        return nullptr;
    }
    // The template's own errors name the template file.
    ReadContext templateCtx(path, m_ctx.Settings());
    ObjectTreeBuilder inner(m_world, templateCtx);
    // Sharing the pointer, not the numbers, makes objects of the template count against the whole
    // load. The stack is copied instead, so the path pushed below is gone again for the caller's
    // next entry.
    inner.m_budget = m_budget;
    inner.m_templateStack = m_templateStack;
    inner.m_templateStack.push_back(path);
    GameObject* object = inner.BuildInto(*json, parent);
    // ResolvePath searches m_roots, so the root has to be listed before the deferred references
    // run. Finish is not called on this builder: waking or destroying the object is left to the
    // outermost one.
    if (object)
        inner.m_roots.push_back(object);
    const ReadContext::Resolver resolver = [&inner](std::string_view p, const TypeInfo* t) {
        return inner.ResolvePath(p, t);
    };
    // References inside the template are resolved now, while its root still has the name given in
    // the template file; the caller may rename the copy right after this returns. The context and
    // the nested builder also end with this function.
    templateCtx.RunDeferred(resolver);
    // Copied after the references have run, so errors from that step are included. Each one makes
    // the outer load fail in Finish, even though the object is still returned.
    for (const std::string& e : templateCtx.Errors())
        m_ctx.Fail(Concat("a valid template: ", e));
    return object;
}

bool ObjectTreeBuilder::ReadObjectHeader(const nlohmann::json& entry, GameObject& object) {
    bool ok = true;
    std::string text;
    if (entry.contains("name")) {
        PathScope scope(m_ctx, "name");
        if (FieldCodec<std::string>::Read(entry["name"], text, m_ctx)) {
            if (!IsValidName(text)) {
                ok = m_ctx.Fail("a non-empty name without '/', '#' or a NUL character", entry["name"]);
            } else {
                object.SetName(text);
            }
        } else {
            ok = false;
        }
    }
    if (entry.contains("tag")) {
        PathScope scope(m_ctx, "tag");
        if (FieldCodec<std::string>::Read(entry["tag"], text, m_ctx)) {
            // Without project settings there is no list to check against, and any tag is accepted.
            if (m_ctx.Settings() && !m_ctx.Settings()->IsKnownTag(text)) {
                ok = m_ctx.Fail("a tag listed in the project settings", entry["tag"]);
            } else {
                object.SetTag(text);
            }
        } else {
            ok = false;
        }
    }
    if (entry.contains("layer")) {
        PathScope scope(m_ctx, "layer");
        const auto& layer = entry["layer"];
        int64_t number = -1;
        // -1 stands for "no valid layer" and is restored here if the number is not whole or is out
        // of range. A value that is neither number nor string keeps it as well, as does a layer
        // name when there are no settings, so the single range check below reports all these
        // cases.
        if (layer.is_number() && !JsonWholeNumber(layer, 0, kLayerCount - 1, number))
            number = -1;
        if (layer.is_string() && m_ctx.Settings())
            number = m_ctx.Settings()->LayerByName(layer.get<std::string>());
        if (number < 0 || number >= kLayerCount) {
            ok = m_ctx.Fail("a layer number 0..31 or a layer name from the project settings", layer);
        } else {
            object.SetLayer(static_cast<int>(number));
        }
    }
    if (entry.contains("active")) {
        PathScope scope(m_ctx, "active");
        bool active = true;
        if (FieldCodec<bool>::Read(entry["active"], active, m_ctx)) {
            object.SetActive(active);
        } else {
            ok = false;
        }
    }
    return ok;
}

bool ObjectTreeBuilder::ReadTransform(const nlohmann::json& entry, GameObject& object) {
    Transform& t = object.GetTransform();
    bool ok = true;
    Vector3 v;
    Quaternion q;
    if (entry.contains("position")) {
        PathScope scope(m_ctx, "position");
        // Read stands before `&& ok` so that it runs, and reports its errors, even after an
        // earlier value failed. A value is applied only while everything so far was good: after a
        // bad position, a good rotation is read but not set.
        if ((ok = FieldCodec<Vector3>::Read(entry["position"], v, m_ctx) && ok))
            t.SetLocalPosition(v);
    }
    if (entry.contains("rotation")) {
        PathScope scope(m_ctx, "rotation");
        if ((ok = FieldCodec<Quaternion>::Read(entry["rotation"], q, m_ctx) && ok))
            t.SetLocalRotation(q);
    }
    if (entry.contains("scale")) {
        PathScope scope(m_ctx, "scale");
        if ((ok = FieldCodec<Vector3>::Read(entry["scale"], v, m_ctx) && ok))
            t.SetLocalScale(v);
    }
    return ok;
}

bool ObjectTreeBuilder::ReadComponents(const nlohmann::json& list, GameObject& object) {
    if (!list.is_array())
        return m_ctx.Fail("a list of components [{\"type\": \"Name\", ...fields}]", list);
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        PathScope scope(m_ctx, i);
        // The call comes first so that one bad component does not keep the later ones from being
        // checked.
        ok = ReadComponent(list[i], object) && ok;
    }
    return ok;
}

bool ObjectTreeBuilder::ReadComponent(const nlohmann::json& entry, GameObject& object) {
    // The order of the tests matters: on a const JSON object, operator[] requires that the key
    // exists.
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        return m_ctx.Fail("a component { \"type\": \"Name\", ...fields }", entry);
    }
    const std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type) {
        PathScope scope(m_ctx, "type");
        return m_ctx.Fail("the name of a registered component type", entry["type"]);
    }
    if (type == &Transform::StaticType()) {
        PathScope scope(m_ctx, "type");
        return m_ctx.Fail("a component other than Transform (use position, rotation and scale)",
                          entry["type"]);
    }
    // On a template copy, a component of a type the template has is the template's, with these overrides.
    Component* component = object.GetComponent(*type);
    // The name is compared as well, so a component found under another type's name is not reused.
    // The lookup also sees components added by earlier entries of this list: a second
    // "BoxCollider" entry sets fields on the first instead of adding another.
    if (!component || component->Type().Name() != typeName)
        component = object.AddComponent(*type);
    if (!component) {
        PathScope scope(m_ctx, "type");
        return m_ctx.Fail("a concrete component type", entry["type"]);
    }
    return ReadFields(entry, *component);
}

bool ObjectTreeBuilder::ReadFields(const nlohmann::json& entry, Component& component) {
    bool ok = true;
    // nlohmann::json keeps object keys sorted, so fields are applied in alphabetical order, not in
    // the order of the file.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() == "type")
            continue;
        PathScope scope(m_ctx, it.key());
        // Handled before the field lookup because the switch belongs to Behaviour and is set
        // through SetEnabled; a component of another kind gets an error instead.
        if (it.key() == "enabled") {
            auto* behaviour = dynamic_cast<Behaviour*>(&component);
            bool enabled = true;
            if (!behaviour) {
                ok =
                    m_ctx.Fail(Concat("a field of ", component.Type().Name(), " (it has no enabled switch)"));
            } else if (FieldCodec<bool>::Read(it.value(), enabled, m_ctx)) {
                behaviour->SetEnabled(enabled);
            } else {
                ok = false;
            }
            continue;
        }
        const FieldInfo* field = component.Type().FindField(it.key());
        if (!field) {
            ok = m_ctx.Fail(Concat("a declared field of ", component.Type().Name()));
            continue;
        }
        ok = field->read(component, it.value(), m_ctx) && ok;
    }
    return ok;
}

// For "City/Bus01" the root name is "City" and "Bus01" is searched below it; without a slash the
// whole path is the root name. A null `type` asks for the object itself, otherwise for its
// component of that type. Null means nothing was found or the path is ambiguous.
Object* ObjectTreeBuilder::ResolvePath(std::string_view path, const TypeInfo* type) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    GameObject* object = nullptr;
    for (GameObject* root : m_roots) {
        if (root->Name() != rootName)
            continue;
        if (object)
            return nullptr;  // two copies of one template keep its name: the reference cannot tell them apart
        if (slash == std::string_view::npos) {
            object = root;
        } else if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) {
            object = &found->GetGameObject();
        }
    }
    if (!object)
        return nullptr;
    if (!type)
        return object;
    return object->GetComponent(*type);
}

// All or nothing: a single error anywhere in the load, even one in a child or a nested template,
// destroys every root. References are resolved before the first Awaken, so no object wakes while
// another still has unresolved ones. Roots wake in the order they were built.
bool ObjectTreeBuilder::Finish() {
    const ReadContext::Resolver resolver = [this](std::string_view path, const TypeInfo* type) {
        return ResolvePath(path, type);
    };
    const bool ok = m_ctx.RunDeferred(resolver) && !m_ctx.HasErrors();
    for (GameObject* root : m_roots) {
        if (ok) {
            m_world.Awaken(*root);
        } else {
            m_world.Destroy(*root);
        }
    }
    return ok;
}

}  // namespace sky
