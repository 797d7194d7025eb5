/*
 * Loads sound files through the clip loader and checks length, decoded samples, caching and error
 * texts. A good path gives a shared clip; a bad one gives null and fills the error string with a
 * message that starts with the path as it was asked for. Most tests read files of the source tree,
 * while the last one builds a scratch project with entries that must be refused before anything is
 * read from them.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>

#include "platform/audio/MixerDevice.h"
#include "support/ScratchFolder.h"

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
    // For example, a file of 8864 bytes holds 8820 bytes of samples, which is 4410 frames or 0.1
    // seconds.
    EXPECT_NEAR(clip->Length(), static_cast<float>(bytes - 44) / 2.0f / 44100.0f, 1e-4f);
    EXPECT_GT(clip->Length(), 0.05f);
}

// Headless runs read their sounds without a sound device or an audio thread, into the very samples the mixer
// would have decoded.
TEST(AudioClipTest, WavClipsDecodeWithoutTheMixerIntoTheMixersOwnSamples) {
    std::string error;
    auto clip = AudioClip::Load(kRoot, "content/audio/generated/footstep.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    // Has to come before EnsureOpen below, which starts SDL audio itself.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "decoding a WAV started SDL audio";

    ASSERT_TRUE(MixerDevice::Instance().EnsureOpen(error)) << error;
    Mix_Chunk* mixed = Mix_LoadWAV((kRoot + "/content/audio/generated/footstep.wav").c_str());
    ASSERT_NE(mixed, nullptr) << Mix_GetError();
    // Equal lengths are asserted first, so that memcmp cannot read past the end of the clip's
    // buffer.
    ASSERT_EQ(clip->Chunk()->alen, mixed->alen);
    EXPECT_EQ(std::memcmp(clip->Chunk()->abuf, mixed->abuf, mixed->alen), 0);
    EXPECT_EQ(clip->Chunk()->volume, mixed->volume);
    // Mix_LoadWAV hands its chunk to the caller, so it is freed here; the clip keeps its own.
    Mix_FreeChunk(mixed);
}

TEST(AudioClipTest, SamePathGivesTheCachedClip) {
    std::string error;
    auto first = AudioClip::Load(kRoot, "content/audio/generated/ui_click.wav", error);
    auto second = AudioClip::Load(kRoot, "content/audio/../audio/generated/ui_click.wav", error);
    ASSERT_NE(first, nullptr) << error;
    // Comparing shared pointers compares addresses, so both spellings of the path must lead to the
    // same object, not merely to equal sounds.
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
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The rest of the message may vary with the machine.
        EXPECT_EQ(error.rfind(c.expectedStart, 0), 0u) << error;
    }
}

TEST(AudioClipTest, WhatIsNoSoundFileInsideTheProjectIsRefusedAtOnce) {
    test::ScratchFolder root("skyline-clips");
    std::filesystem::create_directories(root / "content/folder.wav");
    ASSERT_EQ(0, mkfifo((root / "content/pipe.wav").c_str(), 0600));  // would block a reader without a writer
    // The path content/devices/zero looks as if it were inside the project, and only following the
    // link shows that it leads to /dev.
    std::filesystem::create_directory_symlink("/dev", root / "content/devices");
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"content/folder.wav", "is a folder, expected a regular file"},
        {"content/pipe.wav", "is a FIFO, expected a regular file"},
        {"../outside.wav", "leads outside the project folder"},
        {"content/devices/zero", "leads outside the project folder"},
        {"/dev/zero", "is not a path relative to the project folder"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AudioClip::Load(root.Path().string(), c.path, error), nullptr) << c.path;
        EXPECT_EQ(0u, error.rfind(std::string("audio: clip \"") + c.path + "\"", 0)) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sky
