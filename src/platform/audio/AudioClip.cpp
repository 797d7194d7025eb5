#include "platform/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/audio/MixerDevice.h"
#include "platform/audio/Resampler.h"
#include "platform/content/ContentFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

// Weak entries: a clip is freed once no source or field holds it, and loaded again when next asked for.
std::unordered_map<std::string, std::weak_ptr<const AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<const AudioClip>> cache;
    return cache;
}

constexpr int kBytesPerFrame = MixerDevice::kChannels * 2;  // 16-bit stereo

// A WAV file (its bytes) decoded and converted to the mixer's format by SDL alone, as the mixer itself does it, so that a
// world without a sound device (headless runs) opens none and starts no audio thread to read its sounds. Null
// when the file is not a WAV SDL reads (an OGG Vorbis file is left to the mixer's own decoders).
SDL_RWops* ReadFromMemory(const std::string& bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// A chunk that Mix_FreeChunk frees with its samples (SDL_free for both); it takes `samples`. Null when out of
// memory (the samples are freed then).
Mix_Chunk* AllocatedChunk(Uint8* samples, Uint32 bytes) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(samples);
        return nullptr;
    }
    chunk->allocated = 1;
    chunk->abuf = samples;
    chunk->alen = bytes;
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// The chunk's samples played at `pitch`, or null when they cannot be slowed (or memory runs out).
Mix_Chunk* SlowedChunk(const Mix_Chunk& chunk, float pitch) {
    const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(chunk.abuf),
                                           chunk.alen / sizeof(int16_t));
    std::vector<int16_t> slowed;
    if (!Resampler::Slow(samples, MixerDevice::kChannels, pitch, slowed) || slowed.empty())
        return nullptr;
    const size_t bytes = slowed.size() * sizeof(int16_t);
    auto* copy = static_cast<Uint8*>(SDL_malloc(bytes));
    if (!copy)
        return nullptr;
    SDL_memcpy(copy, slowed.data(), bytes);
    return AllocatedChunk(copy, static_cast<Uint32>(bytes));
}

Mix_Chunk* DecodeWav(const std::string& bytes) {
    SDL_AudioSpec source;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(ReadFromMemory(bytes), 1, &source, &samples, &length))
        return nullptr;
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, source.format, source.channels, source.freq, AUDIO_S16SYS, MixerDevice::kChannels,
                          MixerDevice::kFrequency) < 0) {
        SDL_FreeWAV(samples);
        return nullptr;
    }
    convert.len = static_cast<int>(length);
    convert.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(length) * convert.len_mult));
    if (!convert.buf) {
        SDL_FreeWAV(samples);
        return nullptr;
    }
    SDL_memcpy(convert.buf, samples, length);
    SDL_FreeWAV(samples);
    if (SDL_ConvertAudio(&convert) < 0) {
        SDL_free(convert.buf);
        return nullptr;
    }
    return AllocatedChunk(convert.buf, static_cast<Uint32>(convert.len_cvt));
}

}  // namespace

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk)
    : m_path(std::move(path)),
      m_chunk(chunk),
      m_length(static_cast<float>(chunk->alen / kBytesPerFrame) / MixerDevice::kFrequency) {}

AudioClip::~AudioClip() {
    Mix_FreeChunk(m_chunk);
}

const AudioClip& AudioClip::AtPitch(float pitch) const {
    const int key = static_cast<int>(std::lround(pitch * 1000.0f));
    if (key <= 0 || key >= 1000)
        return *this;
    for (const auto& [made, copy] : m_slowed) {
        if (made == key)
            return copy ? *copy : *this;
    }
    // A chunk that cannot be slowed is remembered as such (null), so it is not tried again at every sound.
    Mix_Chunk* chunk = SlowedChunk(*m_chunk, static_cast<float>(key) / 1000.0f);
    std::unique_ptr<AudioClip> copy(chunk ? new AudioClip(m_path, chunk) : nullptr);
    const AudioClip& result = copy ? *copy : *this;
    m_slowed.emplace_back(key, std::move(copy));
    return result;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& assetRoot, std::string_view path,
                                                 std::string& error) {
    const std::filesystem::path file = (std::filesystem::path(assetRoot) / path).lexically_normal();
    const std::string key = file.string();

    MixerDevice& device = MixerDevice::Instance();
    std::lock_guard lock(device.Lock());
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto clip = it->second.lock())
            return clip;
    }

    std::string inside, fault;
    if (!ContentFile::ResolveInside(assetRoot, std::string(path), inside, fault)) {
        error = Concat("audio: clip \"", path, "\": expected a path inside the project folder (", fault, ")");
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = Concat("audio: clip \"", path, "\" not found (looked for ", key, ")");
        return nullptr;
    }
    // Read whole by the checked reader, so a folder, FIFO or device named as a sound is refused at once.
    std::string bytes;
    if (!ReadRegularFile(key, ReadLimits{}.maxFileBytes, bytes, fault)) {
        error = Concat("audio: clip \"", path, "\" cannot be read: ", fault);
        return nullptr;
    }
    Mix_Chunk* chunk = DecodeWav(bytes);
    if (!chunk) {
        std::string deviceError;
        if (!device.EnsureOpen(deviceError)) {
            error = Concat("audio: cannot decode clip \"", path, "\": ", deviceError);
            return nullptr;
        }
        chunk = Mix_LoadWAV_RW(ReadFromMemory(bytes), 1);
    }
    if (!chunk) {
        error =
            Concat("audio: clip \"", path, "\" is not a readable WAV or OGG Vorbis sound: ", Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<const AudioClip> clip(new AudioClip(std::string(path), chunk));
    cache[key] = clip;
    return clip;
}

bool FieldCodec<std::shared_ptr<const AudioClip>>::Read(const nlohmann::json& j,
                                                        std::shared_ptr<const AudioClip>& out,
                                                        ReadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string())
        return ctx.Fail("an audio clip path (\"content/audio/....wav\" or .ogg) or null", j);
    std::string error;
    out = AudioClip::Load(ctx.AssetRoot(), j.get<std::string>(), error);
    return out ? true : ctx.Fail(Concat("a WAV or OGG Vorbis clip (", error, ")"), j);
}

nlohmann::json FieldCodec<std::shared_ptr<const AudioClip>>::Write(
    const std::shared_ptr<const AudioClip>& clip, WriteContext&) {
    return clip ? nlohmann::json(clip->Path()) : nlohmann::json(nullptr);
}

}  // namespace sky
