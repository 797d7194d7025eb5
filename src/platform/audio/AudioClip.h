#pragma once
// A sound loaded from a content file (WAV or OGG Vorbis), decoded once into the mixer's format and shared by
// every source that plays it. Clips are cached by path: loading the same path again returns the same clip
// while anything still holds it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/FieldCodec.h"

struct Mix_Chunk;

namespace sky {

class AudioClip {
public:
    /// The clip at `path` (a content path such as "content/audio/generated/footstep.wav", relative to
    /// `assetRoot`), loaded now or taken from the cache; null with a message in `error` when the file is
    /// missing or is not a WAV or OGG Vorbis sound.
    static std::shared_ptr<const AudioClip> Load(const std::string& assetRoot, std::string_view path,
                                                 std::string& error);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The content path it was loaded from, as written in content files.
    const std::string& Path() const { return m_path; }
    /// Duration of one play, seconds.
    float Length() const { return m_length; }
    /// The decoded samples, for the mixer back end.
    Mix_Chunk* Chunk() const { return m_chunk; }

private:
    AudioClip(std::string path, Mix_Chunk* chunk);

    std::string m_path;
    Mix_Chunk* m_chunk;
    float m_length;
};

/// Clip fields in content files: a content path string, or null for no clip.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static constexpr const char* kName = "audio clip path";
    static bool Read(const nlohmann::json& j, std::shared_ptr<const AudioClip>& out, ReadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<const AudioClip>& clip, WriteContext&);
};

}  // namespace sky
