/*
 * Turns one JSON section into settings that are usable whatever the input. It starts from the
 * defaults and overwrites a value only after checking it, while AddError gathers the complaints in
 * one string for the caller to log. Nothing here stops at the first bad key.
 */
#include "platform/audio/AudioSettings.h"

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

void AddError(std::string& errors, std::string_view key, std::string_view expectation,
              const nlohmann::json& found, std::string_view consequence = "using the default") {
    if (!errors.empty())
        errors += '\n';
    errors += Concat("audio: project settings /audio/", key, ": expected ", expectation, ", found ",
                     JsonPreview(found), "; ", consequence);
}

}  // namespace

AudioSettings AudioSettings::FromSection(const nlohmann::json& section, std::string& errors) {
    AudioSettings settings;
    // A null section counts as absent and gives the defaults silently; another non-object, such as
    // an array, gives them with an error.
    if (!section.is_object()) {
        if (!section.is_null())
            AddError(errors, "", "an object", section);
        return settings;
    }
    if (auto it = section.find("masterVolume"); it != section.end()) {
        // The type test comes first because get<double> throws on a value that is not a number.
        const bool valid = it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 1.0;
        if (valid) {
            settings.masterVolume = it->get<float>();
        } else {
            AddError(errors, "masterVolume", "a number in 0..1", *it);
        }
    }
    if (auto it = section.find("voices"); it != section.end()) {
        int64_t voices = 0;
        if (JsonWholeNumber(*it, 1, 256, voices)) {
            settings.voices = static_cast<int>(voices);
        } else {
            AddError(errors, "voices", "an integer in 1..256", *it);
        }
    }
    // Unknown keys are reported so a misspelt one does not pass unnoticed.
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (it.key() != "masterVolume" && it.key() != "voices") {
            AddError(errors, it.key(), "one of the keys masterVolume, voices", it.value(), "ignored");
        }
    }
    return settings;
}

}  // namespace sky
