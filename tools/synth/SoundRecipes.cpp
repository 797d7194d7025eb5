#include "SoundRecipes.h"

#include <array>
#include <cmath>

#include "Envelope.h"
#include "Oscillator.h"
#include "StateVariableFilter.h"

namespace synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPeak = 0.89f;  // −1 dBFS: loud but never clipping after 16-bit rounding

enum class FilterMode { LowPass, BandPass, HighPass };

float Pick(const StateVariableFilter::Output& out, FilterMode mode) {
    switch (mode) {
        case FilterMode::LowPass:
            return out.lowPass;
        case FilterMode::BandPass:
            return out.bandPass;
        case FilterMode::HighPass:
            return out.highPass;
    }
    return out.lowPass;
}

/// A body blow: a sine whose pitch falls exponentially from startHz to endHz while it decays.
SampleBuffer Thump(float seconds, float startHz, float endHz, float tau) {
    SampleBuffer out(seconds);
    Oscillator osc;
    for (size_t i = 0; i < out.Size(); ++i) {
        const float t = SampleBuffer::TimeOf(i);
        const float hz = endHz + (startHz - endHz) * envelope::Decay(t, seconds * 0.25f);
        out[i] = osc.Sine(hz) * envelope::AttackDecay(t, 0.002f, tau);
    }
    return out;
}

/// Filtered noise whose cutoff slides from fromHz to toHz while it decays (impacts, cracks, blasts).
SampleBuffer NoiseBurst(NoiseSource& noise, float seconds, float fromHz, float toHz, float tau,
                        FilterMode mode) {
    SampleBuffer out(seconds);
    StateVariableFilter filter(0.8f);
    for (size_t i = 0; i < out.Size(); ++i) {
        const float t = SampleBuffer::TimeOf(i);
        const float cutoff = envelope::Ramp(t, seconds, fromHz, toHz);
        out[i] = Pick(filter.Process(noise.Next(), cutoff), mode) * envelope::AttackDecay(t, 0.001f, tau);
    }
    return out;
}

/// Air pushed past the ear: band-passed noise that swells and fades while its centre rises and falls.
SampleBuffer Whoosh(NoiseSource& noise, float seconds, float lowHz, float highHz, float resonance) {
    SampleBuffer out(seconds);
    StateVariableFilter filter(resonance);
    for (size_t i = 0; i < out.Size(); ++i) {
        const float bump = envelope::Hann(SampleBuffer::TimeOf(i), seconds);
        out[i] = filter.Process(noise.Next(), lowHz + (highHz - lowHz) * bump).bandPass * bump;
    }
    return out;
}

/// One musical note with a soft onset and an exponential tail.
SampleBuffer Note(float seconds, float hz, float tau, float (Oscillator::*wave)(float)) {
    SampleBuffer out(seconds);
    Oscillator osc;
    for (size_t i = 0; i < out.Size(); ++i) {
        out[i] = (osc.*wave)(hz)*envelope::AttackDecay(SampleBuffer::TimeOf(i), 0.004f, tau);
    }
    return out;
}

/// Struck metal: inharmonic partials, the higher ones dying first.
SampleBuffer Clang(float seconds, float baseHz) {
    constexpr std::array<float, 4> kRatios = {1.0f, 2.76f, 5.40f, 8.93f};
    SampleBuffer out(seconds);
    for (size_t p = 0; p < kRatios.size(); ++p) {
        Oscillator osc;
        const float tau = 0.25f / static_cast<float>(p + 1);
        const float gain = 1.0f / static_cast<float>(p + 1);
        for (size_t i = 0; i < out.Size(); ++i) {
            out[i] += osc.Sine(baseHz * kRatios[p]) * gain *
                      envelope::AttackDecay(SampleBuffer::TimeOf(i), 0.001f, tau);
        }
    }
    return out;
}

SampleBuffer Finish(SampleBuffer sound) {
    sound.Normalize(kPeak);
    return sound;
}

/// A blow on a body or the ground: a falling thump under a short crack of low-passed noise.
struct ImpactShape {
    float seconds;                 ///< whole sound
    float thumpFromHz, thumpToHz;  ///< pitch of the thump as it falls
    float thumpTau, thumpGain;     ///< its decay (s) and level
    float crackSeconds;            ///< length of the crack
    float crackFromHz, crackToHz;  ///< the crack's cutoff as it darkens
    float crackTau, crackGain;     ///< its decay (s) and level
};

SampleBuffer Impact(NoiseSource& noise, const ImpactShape& s) {
    SampleBuffer out(s.seconds);
    out.Mix(Thump(s.seconds - 0.02f, s.thumpFromHz, s.thumpToHz, s.thumpTau), 0.0f, s.thumpGain);
    out.Mix(NoiseBurst(noise, s.crackSeconds, s.crackFromHz, s.crackToHz, s.crackTau, FilterMode::LowPass),
            0.0f, s.crackGain);
    return Finish(out);
}

SampleBuffer Footstep(NoiseSource& noise) {
    return Impact(noise, {0.14f, 110.0f, 60.0f, 0.025f, 0.8f, 0.12f, 1800.0f, 400.0f, 0.02f, 0.6f});
}

SampleBuffer PunchHit(NoiseSource& noise) {
    return Impact(noise, {0.22f, 140.0f, 55.0f, 0.05f, 1.0f, 0.06f, 5000.0f, 1500.0f, 0.012f, 0.7f});
}

SampleBuffer KickHit(NoiseSource& noise) {
    return Impact(noise, {0.3f, 95.0f, 40.0f, 0.07f, 1.0f, 0.08f, 3000.0f, 800.0f, 0.02f, 0.6f});
}

SampleBuffer SwingWhoosh(NoiseSource& noise) {
    return Finish(Whoosh(noise, 0.35f, 400.0f, 2500.0f, 2.0f));
}

SampleBuffer WebShot(NoiseSource& noise) {
    SampleBuffer out(0.3f);
    Oscillator osc;
    for (size_t i = 0; i < out.Size(); ++i) {
        const float t = SampleBuffer::TimeOf(i);
        out[i] = osc.Sine(envelope::Ramp(t, 0.25f, 2400.0f, 700.0f)) *
                 envelope::AttackDecay(t, 0.003f, 0.06f) * 0.5f;
    }
    out.Mix(NoiseBurst(noise, 0.2f, 6000.0f, 2000.0f, 0.04f, FilterMode::BandPass), 0.0f, 1.0f);
    return Finish(out);
}

SampleBuffer HammerThrow(NoiseSource& noise) {
    SampleBuffer out = Whoosh(noise, 0.6f, 250.0f, 900.0f, 3.0f);
    // The spinning head sweeps past the ear 14 times a second.
    for (size_t i = 0; i < out.Size(); ++i)
        out[i] *= 0.6f + 0.4f * std::sin(kTwoPi * 14.0f * SampleBuffer::TimeOf(i));
    return Finish(out);
}

SampleBuffer HammerReturn(NoiseSource& noise) {
    SampleBuffer out(0.9f);
    out.Mix(Whoosh(noise, 0.45f, 300.0f, 1400.0f, 3.0f), 0.0f, 1.0f);
    out.Mix(Clang(0.5f, 520.0f), 0.38f, 0.4f);
    return Finish(out);
}

SampleBuffer Explosion(NoiseSource& noise) {
    SampleBuffer out(2.0f);
    out.Mix(NoiseBurst(noise, 2.0f, 3000.0f, 150.0f, 0.45f, FilterMode::LowPass), 0.0f, 1.0f);
    out.Mix(Thump(1.2f, 70.0f, 28.0f, 0.3f), 0.0f, 1.0f);
    out.Mix(NoiseBurst(noise, 0.5f, 4000.0f, 2500.0f, 0.1f, FilterMode::HighPass), 0.02f, 0.3f);
    return Finish(out);
}

SampleBuffer CarDoor(NoiseSource& noise) {
    SampleBuffer out(0.35f);
    out.Mix(Thump(0.3f, 150.0f, 80.0f, 0.05f), 0.0f, 1.0f);
    // The latch: two short clicks as the catch passes and locks.
    out.Mix(NoiseBurst(noise, 0.015f, 4000.0f, 4000.0f, 0.004f, FilterMode::BandPass), 0.0f, 0.8f);
    out.Mix(NoiseBurst(noise, 0.015f, 3500.0f, 3500.0f, 0.004f, FilterMode::BandPass), 0.06f, 0.6f);
    return Finish(out);
}

SampleBuffer EngineLoop(NoiseSource& noise) {
    constexpr float kFade = 0.25f;
    SampleBuffer out(2.0f + kFade);
    Oscillator buzz;
    StateVariableFilter tone(0.9f);
    StateVariableFilter rumble(0.7f);
    for (size_t i = 0; i < out.Size(); ++i) {
        const float t = SampleBuffer::TimeOf(i);
        const float firing = 0.7f + 0.3f * std::sin(kTwoPi * 22.5f * t);  // cylinder firings at idle
        const float hz = 45.0f + 1.5f * std::sin(kTwoPi * 0.5f * t);
        out[i] = tone.Process(buzz.Saw(hz), 600.0f).lowPass * firing +
                 rumble.Process(noise.Next(), 300.0f).lowPass * 0.2f;
    }
    out.MakeSeamlessLoop(kFade);
    return Finish(out);
}

/// Rubber slipping over tarmac: a high, wavering screech (a few close band-passed partials of noise that beat
/// against each other) over a hiss.
SampleBuffer TyreSquealLoop(NoiseSource& noise) {
    constexpr float kFade = 0.2f;
    SampleBuffer out(1.5f + kFade);
    StateVariableFilter low(14.0f);
    StateVariableFilter high(14.0f);
    StateVariableFilter hiss(0.7f);
    for (size_t i = 0; i < out.Size(); ++i) {
        const float t = SampleBuffer::TimeOf(i);
        const float waver = std::sin(kTwoPi * 3.0f * t) * 40.0f + std::sin(kTwoPi * 7.3f * t) * 25.0f;
        const float grain = noise.Next();
        out[i] = low.Process(grain, 1150.0f + waver).bandPass + high.Process(grain, 1720.0f - waver).bandPass * 0.7f +
                 hiss.Process(noise.Next(), 4000.0f).highPass * 0.15f;
    }
    out.MakeSeamlessLoop(kFade);
    return Finish(out);
}

/// Tyres rolling on the road: a low, steady roar of filtered noise with a faint grain of the surface.
SampleBuffer TyreRollLoop(NoiseSource& noise) {
    constexpr float kFade = 0.25f;
    SampleBuffer out(2.0f + kFade);
    StateVariableFilter roar(0.8f);
    StateVariableFilter grain(1.5f);
    for (size_t i = 0; i < out.Size(); ++i) {
        const float t = SampleBuffer::TimeOf(i);
        const float surface = 0.85f + 0.15f * std::sin(kTwoPi * 1.7f * t);
        out[i] = roar.Process(noise.Next(), 220.0f).lowPass * surface +
                 grain.Process(noise.Next(), 900.0f).bandPass * 0.12f;
    }
    out.MakeSeamlessLoop(kFade);
    // Under the engine: a bed the speed swells, not a sound of its own.
    out.Normalize(kPeak * 0.6f);
    return out;
}

SampleBuffer UiClick(NoiseSource&) {
    SampleBuffer out(0.05f);
    out.Mix(Note(0.05f, 2200.0f, 0.008f, &Oscillator::Sine), 0.0f, 1.0f);
    out.Mix(Note(0.05f, 1100.0f, 0.012f, &Oscillator::Triangle), 0.0f, 0.4f);
    return Finish(out);
}

SampleBuffer CoinReward(NoiseSource&) {
    SampleBuffer out(0.6f);
    out.Mix(Note(0.1f, 988.0f, 0.05f, &Oscillator::Square), 0.0f, 0.5f);     // B5
    out.Mix(Note(0.52f, 1319.0f, 0.18f, &Oscillator::Square), 0.08f, 0.5f);  // E6
    return Finish(out);
}

SampleBuffer FailSting(NoiseSource&) {
    // Four falling semitones from G4, the last one held.
    constexpr std::array<float, 4> kNotes = {392.0f, 370.0f, 349.2f, 329.6f};
    SampleBuffer out(1.7f);
    for (size_t n = 0; n < kNotes.size(); ++n) {
        const bool last = n + 1 == kNotes.size();
        const float start = 0.28f * static_cast<float>(n);
        out.Mix(Note(last ? 0.85f : 0.3f, kNotes[n], last ? 0.35f : 0.12f, &Oscillator::Saw), start, 0.35f);
        out.Mix(Note(last ? 0.85f : 0.3f, kNotes[n], last ? 0.45f : 0.15f, &Oscillator::Triangle), start,
                0.6f);
    }
    return Finish(out);
}

SampleBuffer SuccessJingle(NoiseSource&) {
    // A rising C major arpeggio landing on the octave.
    constexpr std::array<float, 4> kNotes = {523.3f, 659.3f, 784.0f, 1046.5f};
    SampleBuffer out(1.5f);
    for (size_t n = 0; n < kNotes.size(); ++n) {
        const bool last = n + 1 == kNotes.size();
        out.Mix(Note(last ? 1.1f : 0.3f, kNotes[n], last ? 0.4f : 0.1f, &Oscillator::Triangle),
                0.12f * static_cast<float>(n), 1.0f);
    }
    return Finish(out);
}

SampleBuffer AmbientCityLoop(NoiseSource& noise) {
    constexpr float kFade = 1.0f;
    SampleBuffer out(8.0f + kFade);
    StateVariableFilter rumble(0.6f);
    StateVariableFilter traffic(1.5f);
    Oscillator hum;
    for (size_t i = 0; i < out.Size(); ++i) {
        const float t = SampleBuffer::TimeOf(i);
        const float swell = 0.5f + 0.5f * std::sin(kTwoPi * t / 4.0f);  // distant traffic coming and going
        out[i] = rumble.Process(noise.Next(), 200.0f).lowPass +
                 traffic.Process(noise.Next(), 800.0f).bandPass * 0.25f * swell + hum.Sine(60.0f) * 0.05f;
    }
    out.MakeSeamlessLoop(kFade);
    // A background bed, well below the effects.
    out.Normalize(kPeak * 0.5f);
    return out;
}

constexpr std::array<SoundRecipe, 17> kRecipes = {{
    {"footstep.wav", 101, Footstep},
    {"punch_hit.wav", 102, PunchHit},
    {"kick_hit.wav", 103, KickHit},
    {"swing_whoosh.wav", 104, SwingWhoosh},
    {"web_shot.wav", 105, WebShot},
    {"hammer_throw.wav", 106, HammerThrow},
    {"hammer_return.wav", 107, HammerReturn},
    {"explosion.wav", 108, Explosion},
    {"car_door.wav", 109, CarDoor},
    {"engine_loop.wav", 110, EngineLoop},
    {"ui_click.wav", 111, UiClick},
    {"coin_reward.wav", 112, CoinReward},
    {"fail_sting.wav", 113, FailSting},
    {"success_jingle.wav", 114, SuccessJingle},
    {"ambient_city_loop.wav", 115, AmbientCityLoop},
    {"tyre_squeal_loop.wav", 116, TyreSquealLoop},
    {"tyre_roll_loop.wav", 117, TyreRollLoop},
}};

}  // namespace

std::span<const SoundRecipe> AllRecipes() {
    return kRecipes;
}

}  // namespace synth
