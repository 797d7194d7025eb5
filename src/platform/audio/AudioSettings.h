#pragma once
// The "audio" section of the project settings. Every key is optional:
//   "masterVolume": number 0..1, default 1 — scales every voice
//   "voices":       integer 1..256, default 32 — voices that can play at once (the oldest gives way)

#include <string>

#include <nlohmann/json.hpp>

namespace sky {

struct AudioSettings {
    float masterVolume = 1.0f;  ///< 0..1
    int voices = 32;            ///< [1..256]

    /// Reads the section; a bad value keeps its default and adds a line naming the key and the expectation
    /// to `errors` (one per bad key).
    static AudioSettings FromSection(const nlohmann::json& section, std::string& errors);
};

}  // namespace sky
