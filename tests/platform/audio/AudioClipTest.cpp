#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sky {
namespace {

// Tests run from the source folder, where the build writes the generated sounds.
const std::string kRoot = SKY_SOURCE_DIR;

TEST(AudioClipTest, LoadsGeneratedWavWithItsLength) {
    std::string error;
    auto clip = AudioClip::Load(kRoot, "content/audio/generated/footstep.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Path(), "content/audio/generated/footstep.wav");
    // The file is 16-bit mono at the mixer's own rate: a 44-byte header, then 2 bytes per sample frame.
    const auto bytes = std::filesystem::file_size(kRoot + "/content/audio/generated/footstep.wav");
    EXPECT_NEAR(clip->Length(), static_cast<float>(bytes - 44) / 2.0f / 44100.0f, 1e-4f);
    EXPECT_GT(clip->Length(), 0.05f);
}

TEST(AudioClipTest, SamePathGivesTheCachedClip) {
    std::string error;
    auto first = AudioClip::Load(kRoot, "content/audio/generated/ui_click.wav", error);
    auto second = AudioClip::Load(kRoot, "content/audio/../audio/generated/ui_click.wav", error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(first, second);
}

TEST(AudioClipTest, BadPathsAreClearErrors) {
    struct Case {
        const char* path;
        const char* expectedStart;
    };
    const Case cases[] = {
        {"content/audio/no_such_sound.wav",
         "audio: clip \"content/audio/no_such_sound.wav\" not found (looked for "},
        {"tests/platform/audio/fixtures/not_a_sound.wav",
         "audio: clip \"tests/platform/audio/fixtures/not_a_sound.wav\" is not a readable WAV or OGG Vorbis "
         "sound: "},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::Load(kRoot, c.path, error), nullptr) << c.path;
        EXPECT_EQ(error.rfind(c.expectedStart, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace sky
