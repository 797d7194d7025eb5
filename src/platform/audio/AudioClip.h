#pragma once
// A sound loaded from a content file (WAV or OGG Vorbis), decoded once into the mixer's format and shared by
// every source that plays it. Clips are cached by path: loading the same path again returns the same clip
// while anything still holds it. A clip also keeps its slowed copies (AtPitch), made the first time each is
// asked for.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    /// This clip played at `pitch` (0 < pitch < 1: lower and 1 / pitch times as long), resampled the first time
    /// that pitch is asked for and kept with the clip; the clip itself for a pitch of 1 or one it cannot take.
    /// Pitches are told apart to a thousandth. Main thread only (where sounds start).
    const AudioClip& AtPitch(float pitch) const;

private:
    AudioClip(std::string path, Mix_Chunk* chunk);

    std::string m_path;
    Mix_Chunk* m_chunk;
    float m_length;
    /// The slowed copies made so far, by pitch in thousandths (few: the pitches the game slows time to).
    mutable std::vector<std::pair<int, std::unique_ptr<AudioClip>>> m_slowed;
};

/// Clip fields in content files: a content path string, or null for no clip.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
    static constexpr const char* kName = "audio clip path";
    static bool Read(const nlohmann::json& j, std::shared_ptr<const AudioClip>& out, ReadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<const AudioClip>& clip, WriteContext&);
};

}  // namespace sky
