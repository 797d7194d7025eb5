#pragma once
// Parsing JSON from files the game is given. Stricter than the library's own parse, and safe on hostile text:
//   - nesting deeper than a limit is refused (so no later walk of the value can overflow the stack);
//   - a key given twice in one object is refused (the library would keep the last silently);
//   - a number outside the range of a double (1e400) is refused like any other syntax error;
//   - no exception escapes: every fault comes back as "name: where: what was expected".
// The parser itself is iterative, and so are the library's destructors.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"

namespace sky {

/// Parses `text`; false with "name: /json/path: reason" (or the line and column of a syntax fault).
bool ParseJson(std::string_view text, const std::string& name, int maxDepth, nlohmann::json& out,
               std::string& error);

/// Reads a regular file within the limits and parses it as above; errors start with the path.
bool ReadJsonFile(const std::string& path, const ReadLimits& limits, nlohmann::json& out, std::string& error);

/// A short text of a value for error messages: at most about `maxChars` characters, however large or deep
/// the value is.
std::string JsonPreview(const nlohmann::json& value, size_t maxChars = 60);

/// The value as a whole number in [low, high]; false for a fraction, a non-number or one out of range (a
/// large unsigned value never wraps to a small or negative one).
bool JsonWholeNumber(const nlohmann::json& value, int64_t low, int64_t high, int64_t& out);
/// The value as a finite float; false for a non-number or one beyond the float range.
bool JsonFiniteFloat(const nlohmann::json& value, float& out);

/// A JSON pointer segment for one key ("~" and "/" escaped).
std::string JsonPointerKey(std::string_view key);

}  // namespace sky
