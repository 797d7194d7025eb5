#pragma once
// Reads the members of one JSON object of an animation content file (skeleton, clip, controller) through the
// engine's field codecs, so that every error names the file, the JSON path and what was expected, and a
// misspelt member is refused instead of silently ignored.

#include <initializer_list>
#include <string_view>

#include "platform/scene/FieldCodec.h"

namespace sky {

class ContentFields {
public:
    /// Checks that `object` is a JSON object whose members are all among `known`; errors go to ctx.
    ContentFields(const nlohmann::json& object, ReadContext& ctx,
                  std::initializer_list<std::string_view> known);

    /// False when the value was not an object or had an unknown member.
    bool Valid() const { return m_valid; }
    /// The member, or null when absent (or when the value was not an object).
    const nlohmann::json* Find(std::string_view key) const;

    /// Reads a member that must be present.
    template <typename T>
    bool Required(std::string_view key, T& out) {
        const nlohmann::json* value = Find(key);
        if (!value)
            return FailMissing(key, FieldCodec<T>::kName);
        PathScope scope(m_ctx, key);
        return FieldCodec<T>::Read(*value, out, m_ctx);
    }

    /// Reads a member if present; `out` keeps its default otherwise.
    template <typename T>
    bool Optional(std::string_view key, T& out) {
        const nlohmann::json* value = Find(key);
        if (!value)
            return true;
        PathScope scope(m_ctx, key);
        return FieldCodec<T>::Read(*value, out, m_ctx);
    }

    /// Records an error about a member (its path) with the expectation.
    bool FailAt(std::string_view key, std::string_view expectation);

private:
    bool FailMissing(std::string_view key, std::string_view typeName);

    const nlohmann::json& m_object;
    ReadContext& m_ctx;
    bool m_valid = true;
};

}  // namespace sky
