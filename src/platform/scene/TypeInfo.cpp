/*
 * Describes component classes at run time: each TypeInfo holds a factory, its own fields and
 * operations, and a link to its base type, and the registry finds types by name. Lookups by name
 * walk from the derived type towards the base, so the nearest declaration wins, while ForEachField
 * goes the other way and visits base fields first.
 */
#include "platform/scene/TypeInfo.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace sky {

std::string_view ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::Float:
            return "float";
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::String:
            return "string";
    }
    return "?";
}

std::unique_ptr<Component> TypeInfo::Create() const {
    // Null for a type that has no factory, so callers must check the result.
    return m_factory ? m_factory() : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        // Types are compared by address, not by name, and a type counts as being its own kind.
        if (t == &other)
            return true;
    }
    return false;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        auto it = t->m_operationIndex.find(name);
        if (it != t->m_operationIndex.end())
            return &t->m_operations[it->second];
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->m_base) {
        for (const FieldInfo& field : t->m_fields) {
            if (field.name == name)
                return &field;
        }
    }
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
    if (m_base)
        m_base->ForEachField(visit);
    for (const FieldInfo& field : m_fields)
        visit(field);
}

void TypeInfo::AddOperation(OperationInfo operation) {
    const std::string name = operation.name;
    // Only this type's own operations are checked, so a derived class may reuse a base operation's
    // name and FindOperation then returns the derived one. Within one type the first declaration
    // is kept.
    if (m_operationIndex.contains(name)) {
        Log::Error(Concat("scene: ", m_name, " declares the operation '", name, "' twice"));
        return;
    }
    // The index is the size before the push: with two operations stored, the third gets index 2.
    // Swapping these two lines would make it point one past its operation.
    m_operationIndex.emplace(name, m_operations.size());
    m_operations.push_back(std::move(operation));
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so it is ready even when used while other static objects are being
    // initialized.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = m_types.find(std::string(name));
    return it == m_types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    all.reserve(m_types.size());
    for (const auto& [name, type] : m_types)
        all.push_back(type);
    // Sorted by name so that the result does not depend on the order in which the map is walked.
    std::sort(all.begin(), all.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->Name() < b->Name(); });
    return all;
}

void TypeRegistry::Add(TypeInfo& type) {
    // An existing entry of the same name is kept. Register adds the base types again for each
    // derived class, so repeats are normal here.
    m_types.emplace(type.Name(), &type);
}

}  // namespace sky
