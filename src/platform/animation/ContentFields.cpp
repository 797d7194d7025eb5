/*
 * Checks a JSON object's members against a list of allowed names and looks them up, recording
 * errors in the caller's ReadContext.
 */
#include "platform/animation/ContentFields.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace sky {

ContentFields::ContentFields(const nlohmann::json& object, ReadContext& ctx,
                             std::initializer_list<std::string_view> known)
    : m_object(object), m_ctx(ctx) {
    // For a non-object, Find returns null for every key, so later Required calls also report their
    // members as missing.
    if (!object.is_object()) {
        m_valid = ctx.Fail("an object", object);
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end())
            continue;
        std::string expected = "one of the members";
        for (std::string_view name : known)
            expected += Concat(" \"", name, "\"");
        // The scope puts the unknown key in the error's path, and the loop continues so that each
        // one is reported.
        PathScope scope(ctx, it.key());
        m_valid = ctx.Fail(expected);
    }
}

const nlohmann::json* ContentFields::Find(std::string_view key) const {
    if (!m_object.is_object())
        return nullptr;
    const auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &*it;
}

bool ContentFields::FailAt(std::string_view key, std::string_view expectation) {
    PathScope scope(m_ctx, key);
    return m_ctx.Fail(expectation);
}

bool ContentFields::FailMissing(std::string_view key, std::string_view typeName) {
    // No scope is opened here: the error belongs to the object lacking the member.
    return m_ctx.Fail(Concat("a member \"", key, "\" (", typeName, ")"));
}

}  // namespace sky
