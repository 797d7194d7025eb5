/*
 * Drives the audio system in a headless world and reads back its play log, voice count and per-ear
 * gains, so no sound card is needed. Sources and point sounds start voices, each start adds a
 * record to the log, and stepping the world ends finished voices and refreshes the gains of the
 * running ones. Because time comes from the steps, clip lengths can be waited out exactly. The
 * last test leaves the headless fixture and runs a plain world whose sound driver cannot be
 * opened.
 */
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Returns null after a reported failure, because EXPECT_NE does not leave the function. Callers
// that go on to use the clip must reckon with that.
std::shared_ptr<const AudioClip> Generated(const char* name) {
    std::string error;
    auto clip = AudioClip::Load(test::SourceDir(), std::string("content/audio/generated/") + name, error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

// A headless world with a listener at the origin facing +z and one quiet source object.
class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() {
        // Runs for each test of the fixture against the one shared registry, so registering the
        // same types again has to be harmless.
        RegisterAudioTypes(TypeRegistry::Instance());
        GameObject& camera = world->CreateObject("Main Camera");
        listener = &camera.AddComponent<AudioListener>();
        GameObject& emitter = world->CreateObject("Emitter");
        source = &emitter.AddComponent<AudioSource>();
    }

    AudioSystem& Audio() { return world->System<AudioSystem>(); }

    // Declared first, so it exists before the constructor body adds objects to it and outlives the
    // clips below. The listener and source pointers are borrowed from objects of this world and
    // must not be deleted.
    test::TestWorld world{nlohmann::json::object()};
    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<const AudioClip> footstep = Generated("footstep.wav");
    std::shared_ptr<const AudioClip> punch = Generated("punch_hit.wav");
    std::shared_ptr<const AudioClip> engine = Generated("engine_loop.wav");
};

TEST_F(AudioSystemTest, RecordsOneShotsThatOverlap) {
    // Moves the clock off zero, so that a record that failed to store the game time would be
    // noticed.
    world.Step(3);
    const double startTime = world->GetTime().time;
    source->PlayOneShot(footstep, 0.5f);
    source->PlayOneShot(footstep);
    source->PlayOneShot(punch, 2.0f);

    const auto& log = Audio().PlayLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].clip, footstep);
    EXPECT_EQ(log[2].clip, punch);
    EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(log[1].volume, 1.0f);
    // Holds for all three shots: they began in the same frame, hence the one shared start time.
    for (const PlayRecord& record : log) {
        EXPECT_EQ(record.kind, PlayKind::OneShot);
        EXPECT_TRUE(record.IsOneShot());
        EXPECT_FALSE(record.loop);
        EXPECT_DOUBLE_EQ(record.gameTime, startTime);
        EXPECT_EQ(record.source.Get(), source);
    }
    EXPECT_EQ(Audio().PlayingVoiceCount(), 3) << "one-shots overlap instead of replacing each other";
    EXPECT_TRUE(source->IsPlaying());

    // The footsteps end after their length; the longer punch plays on a little.
    world.StepSeconds(footstep->Length() + 0.02);
    // Relies on the punch being longer than the footstep by more than the 0.02 seconds of slack.
    EXPECT_EQ(Audio().PlayingVoiceCount(), 1);
    // The footstep's length has already passed, so another full punch length is more than the
    // punch has left.
    world.StepSeconds(punch->Length());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(world.Log().Count(LogLevel::Warning), 0) << "a headless world expects no device: no warning";
}

TEST_F(AudioSystemTest, RecordsPointSoundsWithPositionTimeAndGains) {
    listener->GetTransform().SetPosition({10, 0, 0});
    world.StepSeconds(0.5);
    Audio().PlayClipAtPoint(punch, {10, 0, 0});
    Audio().PlayClipAtPoint(punch, {14, 0, 0}, 0.5f);

    const auto& log = Audio().PlayLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, PlayKind::AtPoint);
    // A point sound belongs to no component, so its record carries an unset source.
    EXPECT_TRUE(log[0].source.IsUnset());
    EXPECT_NEAR(log[0].gameTime, 0.5, 1e-6);
    EXPECT_EQ(log[0].position, Vector3(10, 0, 0));
    EXPECT_EQ(log[0].gains, (StereoGains{1.0f, 1.0f})) << "at the listener: full loudness in both ears";
    EXPECT_EQ(log[1].position, Vector3(14, 0, 0));
    EXPECT_FLOAT_EQ(log[1].volume, 0.5f);
    EXPECT_NEAR(log[1].gains.left, 0.0f, 1e-6f);
    // The gain falls with one over the distance: 1/4 at 4 m, times the volume 0.5, gives 0.125.
    // Straight to the side, the far ear gets nothing.
    EXPECT_NEAR(log[1].gains.right, 0.5f * 0.25f, 1e-6f) << "4 m to the right, half volume";
}

TEST_F(AudioSystemTest, PlayingVoicesFollowTheListenerAndTheSource) {
    source->SetClip(engine);
    source->SetLoop(true);
    source->SetSpatial({1.0f, 1.0f, 500.0f});
    source->GetTransform().SetPosition({2, 0, 0});
    source->Play();
    const VoiceHandle voice{0, 1};  // the first voice of a fresh system
    ASSERT_TRUE(Audio().IsVoicePlaying(voice));
    // The source is 2 m to the right, which gives a gain of 1/2 in the right ear only.
    EXPECT_NEAR(Audio().VoiceGains(voice).right, 0.5f, 1e-6f);
    EXPECT_NEAR(Audio().VoiceGains(voice).left, 0.0f, 1e-6f);

    // The listener walks past the source: it is now 2 m to the listener's left.
    listener->GetTransform().SetPosition({4, 0, 0});
    // The step carries the new listener position into the gains of a voice that is already
    // playing.
    world.Step();
    EXPECT_NEAR(Audio().VoiceGains(voice).left, 0.5f, 1e-6f);
    EXPECT_NEAR(Audio().VoiceGains(voice).right, 0.0f, 1e-6f);

    // The source comes close and the master volume drops.
    source->GetTransform().SetPosition({4, 0, 0.5f});
    Audio().SetMasterVolume(0.5f);
    world.Step();
    // At half a metre the distance no longer lowers the gain, which stays at 1, and a source
    // straight ahead reaches both ears alike. Only the master volume of 0.5 remains.
    EXPECT_EQ(Audio().VoiceGains(voice), (StereoGains{0.5f, 0.5f}));
}

TEST_F(AudioSystemTest, EachBusHasItsOwnVolumeAndALostFocusMutesEverythingWhenAsked) {
    GameObject& radio = world->CreateObject("Radio");
    AudioSource& music = radio.AddComponent<AudioSource>();
    music.SetBus(AudioBus::Music);
    for (AudioSource* s : {source, &music}) {
        s->SetClip(engine);
        s->SetLoop(true);
        s->Play();
    }
    const VoiceHandle effect{0, 1};
    // Voices are numbered in the order they start: the loop above plays the effect source first
    // and the music second.
    const VoiceHandle song{1, 1};
    Audio().SetMasterVolume(0.8f);
    Audio().SetBusVolume(AudioBus::Music, 0.5f);
    Audio().SetBusVolume(AudioBus::Effects, 0.25f);
    world.Step();
    // Dividing by master times effects volume, 0.8 * 0.25 = 0.2, leaves the gain without any
    // volume setting. The music is then expected at 0.8 * 0.5 = 0.4 times that value.
    const float centre = Audio().VoiceGains(effect).left / (0.8f * 0.25f);  // a 2D voice's gain per ear
    EXPECT_NEAR(Audio().VoiceGains(song).left, centre * 0.8f * 0.5f, 1e-6f);
    Audio().PlayClipAtPoint(punch, Vector3::Zero());
    EXPECT_NEAR(Audio().PlayLog().back().gains.left, centre * 0.8f * 0.25f, 1e-6f)
        << "point sounds are effects";

    Audio().SetWindowFocused(false);
    world.Step();
    EXPECT_GT(Audio().VoiceGains(song).left, 0.0f) << "not muted unless asked";
    // The focus is already lost when muting is switched on, so the option must act on the present
    // state and not only on the next change of focus.
    Audio().SetMuteWhenUnfocused(true);
    world.Step();
    EXPECT_EQ(Audio().VoiceGains(song), (StereoGains{0.0f, 0.0f}));
    EXPECT_EQ(Audio().VoiceGains(effect), (StereoGains{0.0f, 0.0f}));
    EXPECT_TRUE(Audio().IsVoicePlaying(song)) << "muted, not stopped";
    Audio().SetWindowFocused(true);
    world.Step();
    // The volumes survive the muting: the song returns to exactly the gain it had before.
    EXPECT_NEAR(Audio().VoiceGains(song).left, centre * 0.8f * 0.5f, 1e-6f);
}

TEST_F(AudioSystemTest, EffectsStartedInSlowMotionPlayLowerAndLonger) {
    struct Case {
        float timeScale;
        float pitch;
    };
    // The pitches below 1 agree with the square root of the time scale, rounded to steps of 0.05:
    // for 0.2 the root is 0.447, giving 0.45. A stopped clock and a scale above 1 both leave the
    // pitch at 1.
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 0.7f}, Case{0.2f, 0.45f}, Case{0.01f, 0.1f},
                         Case{0.0f, 1.0f} /* paused: the dialogs' sounds */, Case{2.0f, 1.0f}}) {
        SCOPED_TRACE(c.timeScale);
        world->SetTimeScale(c.timeScale);
        source->PlayOneShot(punch);
        Audio().PlayClipAtPoint(punch, Vector3::Zero());
        const auto& log = Audio().PlayLog();
        ASSERT_GE(log.size(), 2u);
        // The last two records are this round's one-shot and, after it, the point sound; earlier
        // rounds remain in the log before them.
        EXPECT_NEAR(log[log.size() - 2].pitch, c.pitch, 1e-6f);
        EXPECT_NEAR(log.back().pitch, c.pitch, 1e-6f);
        EXPECT_EQ(log.back().clip, punch) << "the log names the clip, not its slowed copy";
        // Clears this round's one-shot, so that IsPlaying further down speaks only of the shot
        // started there.
        source->Stop();
    }

    // Started at 0.2, the punch sounds 1 / 0.45 times as long, to its end after time runs normally again.
    world->SetTimeScale(0.2f);
    source->PlayOneShot(punch);
    world->SetTimeScale(1.0f);
    // The slowed copy lasts 1 / 0.45 = 2.22 clip lengths, so it still has 0.22 lengths to go after
    // two. The second wait covers that rest plus 0.05 seconds.
    world.StepSeconds(punch->Length() * 2.0);
    EXPECT_TRUE(source->IsPlaying()) << "twice the clip's length: the slowed copy still plays";
    world.StepSeconds(punch->Length() * (1.0 / 0.45 - 2.0) + 0.05);
    EXPECT_FALSE(source->IsPlaying());

    // Music and loops keep their pitch: they outlast the slow motion.
    GameObject& radio = world->CreateObject("Radio");
    AudioSource& music = radio.AddComponent<AudioSource>();
    music.SetBus(AudioBus::Music);
    music.PlayOneShot(punch);
    EXPECT_EQ(Audio().PlayLog().back().pitch, 1.0f);
    source->SetClip(engine);
    source->SetLoop(true);
    source->Play();
    EXPECT_EQ(Audio().PlayLog().back().pitch, 1.0f);
}

TEST(AudioClipPitchTest, ASlowedCopyIsMadeOnceAndIsLongerByOneOverThePitch) {
    auto punch = Generated("punch_hit.wav");
    ASSERT_NE(punch, nullptr);
    const AudioClip& slowed = punch->AtPitch(0.45f);
    EXPECT_NE(&slowed, punch.get());
    EXPECT_EQ(&punch->AtPitch(0.45f), &slowed) << "kept with the clip";
    // 0.4502 rounds to 0.450 at three decimals and so finds the copy already made for 0.45.
    EXPECT_EQ(&punch->AtPitch(0.4502f), &slowed) << "told apart to a thousandth";
    // The copy holds a whole number of frames, so its length may differ from the exact quotient by
    // up to one source frame stretched by the pitch.
    EXPECT_NEAR(slowed.Length(), punch->Length() / 0.45f, 1.0f / 44100.0f / 0.45f);
    EXPECT_EQ(slowed.Path(), punch->Path());
    // Only a pitch above 0 and below 1 makes a copy; for the others the clip returns itself.
    for (float unchanged : {1.0f, 0.0f, -1.0f, 1.5f})
        EXPECT_EQ(&punch->AtPitch(unchanged), punch.get()) << unchanged;
}

TEST_F(AudioSystemTest, LoopPlaysUntilStoppedAndPlayRestarts) {
    source->SetClip(engine);
    source->SetLoop(true);
    source->Play();
    // Three clip lengths are enough to show that the voice wraps round instead of ending.
    world.StepSeconds(engine->Length() * 3.0);
    EXPECT_TRUE(source->IsPlaying());
    source->Play();
    EXPECT_EQ(Audio().PlayingVoiceCount(), 1) << "Play restarts the own clip instead of stacking it";

    source->PlayOneShot(footstep);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying()) << "Stop ends the own clip and the one-shots";
    EXPECT_EQ(Audio().PlayingVoiceCount(), 0);

    const auto& log = Audio().PlayLog();
    // Two calls of Play and one one-shot make three records. A restart is logged anew, and Stop
    // adds nothing.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].loop);
    EXPECT_EQ(log[0].kind, PlayKind::Source);
    EXPECT_FALSE(log[0].IsOneShot());
}

TEST_F(AudioSystemTest, NonLoopingClipEndsAndDeactivationStopsTheSource) {
    source->SetClip(punch);
    source->Play();
    world.StepSeconds(punch->Length() + 0.02);
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->GetGameObject().SetActive(false);
    // Counted without a step in between: deactivating the object ends its voice at once.
    EXPECT_EQ(Audio().PlayingVoiceCount(), 0);
}

TEST_F(AudioSystemTest, PlayOnAwakeStartsTheClipWhenTheSceneLoads) {
    world.LoadSceneJson({{"objects",
                          {{{"name", "Ambience"},
                            {"components",
                             {{{"type", "AudioSource"},
                               {"clip", "content/audio/generated/ambient_city_loop.wav"},
                               {"loop", true},
                               {"volume", 0.3}}}}}}}});
    // No step follows the load, so the sound must have started while the scene was being loaded.
    // The scene does not mention playing on awake, which shows that it is the default.
    const auto& log = Audio().PlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].clip->Path(), "content/audio/generated/ambient_city_loop.wav");
    EXPECT_TRUE(log[0].loop);
    EXPECT_FLOAT_EQ(log[0].volume, 0.3f);
}

TEST_F(AudioSystemTest, BadClipFieldsAreClearLoadErrors) {
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* expected;
    };
    const Case cases[] = {
        {"clip", "content/audio/missing.wav", "audio: clip \"content/audio/missing.wav\" not found"},
        {"clip", "tests/platform/audio/fixtures/not_a_sound.wav",
         "is not a readable WAV or OGG Vorbis sound"},
        {"clip", 7, "an audio clip path"},
        {"volume", 3, "a volume in 0..1"},
    };
    for (const Case& c : cases) {
        // Each case puts one bad field into an otherwise valid source, so the reported path can
        // end only in that field's name.
        const nlohmann::json scene = {
            {"objects",
             {{{"name", "Speaker"}, {"components", {{{"type", "AudioSource"}, {c.field, c.value}}}}}}}};
        const std::string error = world.TryLoadSceneJson(scene);
        EXPECT_NE(error.find(std::string("test scene: /objects/0/components/0/") + c.field),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(AudioSystemDeviceTest, MissingSoundDeviceIsOneWarningAndSilentPlay) {
    // A driver that does not exist stands in for a machine without a sound card.
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    RegisterAudioTypes(TypeRegistry::Instance());
    // Set up before the world, so that a warning given during its creation would be counted too.
    test::LogCapture log;
    {
        ProjectSettings settings;
        // A plain World is used because the headless test world expects no device and would not
        // warn about a missing one.
        World world(settings, {});
        GameObject& object = world.CreateObject("Speaker");
        auto& source = object.AddComponent<AudioSource>();
        source.PlayOneShot(Generated("ui_click.wav"));
        world.RunFrame(1.0f / 60.0f);
        EXPECT_FALSE(world.System<AudioSystem>().IsAudible());
        // The sound is logged although nothing can be heard, so game code need not care whether a
        // device exists.
        EXPECT_EQ(world.System<AudioSystem>().PlayLog().size(), 1u);
    }
    ::unsetenv("SDL_AUDIODRIVER");
    // Counted after the block has destroyed the world, which includes messages from its shutdown.
    // Together with the next check, this shows that the single warning is the one about the
    // device.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "audio: no sound device"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sky
