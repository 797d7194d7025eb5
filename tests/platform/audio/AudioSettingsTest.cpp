/*
 * Reads the audio section of the project settings from JSON and checks the resulting values
 * together with the error text. Each key is judged on its own: a bad value leaves the default in
 * place and adds a message, and nothing throws or stops the load. An empty error string means that
 * the section was accepted as it stands.
 */
#include "platform/audio/AudioSettings.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(AudioSettingsTest, AbsentSectionAndAbsentKeysGiveTheDefaults) {
    // A null value stands for a section that is absent, the empty object for one without keys.
    for (const nlohmann::json& section : {nlohmann::json(), nlohmann::json::object()}) {
        std::string errors;
        const AudioSettings settings = AudioSettings::FromSection(section, errors);
        EXPECT_FLOAT_EQ(settings.masterVolume, 1.0f);
        EXPECT_EQ(settings.voices, 32);
        EXPECT_EQ(errors, "");
    }
}

TEST(AudioSettingsTest, ReadsValidKeys) {
    std::string errors;
    const AudioSettings settings =
        AudioSettings::FromSection(nlohmann::json{{"masterVolume", 0.25}, {"voices", 8}}, errors);
    EXPECT_FLOAT_EQ(settings.masterVolume, 0.25f);
    EXPECT_EQ(settings.voices, 8);
    EXPECT_EQ(errors, "");
}

TEST(AudioSettingsTest, BadValuesKeepTheDefaultAndNameTheKeyAndTheExpectation) {
    struct Case {
        nlohmann::json section;
        const char* expectedError;
    };
    // Values are neither clamped nor rounded: 1.5 does not become 1, and 2.5 does not become 2. An
    // unknown key is reported too, with the list of known ones.
    const Case cases[] = {
        {{{"masterVolume", "loud"}},
         "audio: project settings /audio/masterVolume: expected a number in 0..1, found \"loud\"; using the "
         "default"},
        {{{"masterVolume", 1.5}},
         "audio: project settings /audio/masterVolume: expected a number in 0..1, found 1.5; using the "
         "default"},
        {{{"voices", 0}},
         "audio: project settings /audio/voices: expected an integer in 1..256, found 0; using the default"},
        {{{"voices", 4294967304ull}},  // 2^32 + 8 is not 8
         "audio: project settings /audio/voices: expected an integer in 1..256, found 4294967304; using the "
         "default"},
        {{{"voices", 2.5}},
         "audio: project settings /audio/voices: expected an integer in 1..256, found 2.5; using the "
         "default"},
        {{{"volume", 0.5}},
         "audio: project settings /audio/volume: expected one of the keys masterVolume, voices, found 0.5; "
         "ignored"},
    };
    for (const Case& c : cases) {
        std::string errors;
        const AudioSettings settings = AudioSettings::FromSection(c.section, errors);
        // The whole string is compared, so a second message for the same section would fail the
        // case as well.
        EXPECT_EQ(errors, c.expectedError);
        EXPECT_FLOAT_EQ(settings.masterVolume, 1.0f);
        EXPECT_EQ(settings.voices, 32);
    }
}

}  // namespace
}  // namespace sky
