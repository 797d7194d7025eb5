/*
 * Converts two UI field types between JSON and memory. Read checks the JSON's shape, and on a
 * mismatch it fails through the context and leaves the output untouched. Write goes the other way
 * and needs no context.
 */
#pragma once
// Content encodings of the UI's own field types: Point2 as [x, y], and the argument of a bound operation as
// null, a number, a bool or a string (integers stay integers).

#include "platform/input/Point2.h"
#include "platform/scene/FieldCodec.h"

namespace sky {

template <>
struct FieldCodec<Point2> {
    static constexpr const char* kName = "pair [x, y]";
    static bool Read(const nlohmann::json& j, Point2& out, ReadContext& ctx) {
        float x = 0.0f;
        float y = 0.0f;
        // Both coordinates are read into locals, so a bad second number does not leave half a
        // point in `out`.
        if (!j.is_array() || j.size() != 2 || !JsonFiniteFloat(j[0], x) || !JsonFiniteFloat(j[1], y))
            return ctx.Fail("a pair [x, y] of finite numbers", j);
        out = {x, y};
        return true;
    }
    static nlohmann::json Write(const Point2& p, WriteContext&) { return {p.x, p.y}; }
};

template <>
struct FieldCodec<OperationArgument> {
    static constexpr const char* kName = "operation argument (null, number, true/false or string)";
    static bool Read(const nlohmann::json& j, OperationArgument& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = std::monostate{};
        } else if (j.is_boolean()) {
            out = j.get<bool>();
        } else if (j.is_number_integer()) {
            // Integers are tested before is_number, which is true for them too: 1 is stored as an
            // int, 1.0 as a float.
            int value = 0;
            if (!FieldCodec<int>::Read(j, value, ctx))
                return false;
            out = value;
        } else if (j.is_number()) {
            float value = 0.0f;
            if (!FieldCodec<float>::Read(j, value, ctx))
                return false;
            out = value;
        } else if (j.is_string()) {
            out = j.get<std::string>();
        } else {
            return ctx.Fail(kName, j);
        }
        return true;
    }
    static nlohmann::json Write(const OperationArgument& a, WriteContext&) {
        return std::visit(
            [](const auto& v) -> nlohmann::json {
                // std::monostate has no JSON conversion, so the empty alternative is picked out at
                // compile time and written as null.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                    return nullptr;
                } else {
                    return v;
                }
            },
            a);
    }
};

}  // namespace sky
