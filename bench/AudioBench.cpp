// The slowed copy of the longest effect (the 2 s explosion, stereo at 44.1 kHz) at the slow-motion pitch:
// what the first explosion heard in slow motion costs once; later ones reuse the copy.

#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerDevice.h"
#include "platform/audio/Resampler.h"
#include "support/TestWorld.h"

namespace {

void BM_SlowedCopyOfTheExplosion(benchmark::State& state) {
    std::string error;
    const auto clip = sky::AudioClip::Load(sky::test::SourceDir(), "content/audio/generated/explosion.wav", error);
    if (!clip) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Mix_Chunk& chunk = *clip->Chunk();
    const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(chunk.abuf),
                                           chunk.alen / sizeof(int16_t));
    std::vector<int16_t> slowed;
    for (auto _ : state) {
        sky::Resampler::Slow(samples, sky::MixerDevice::kChannels, 0.45f, slowed);
        benchmark::DoNotOptimize(slowed.data());
    }
    state.counters["frames_in"] = static_cast<double>(samples.size() / sky::MixerDevice::kChannels);
}
BENCHMARK(BM_SlowedCopyOfTheExplosion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
