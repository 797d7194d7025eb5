/*
 * Parses animation clips from JSON and samples them. Load goes through a shared cache and has
 * Parse build the clip, which reads the length first because key times are checked against it,
 * then the bone and root tracks. Sampling finds the keys around a time and blends them, linearly
 * or along a curve through four keys. SamplePose adds weighted bone rotations to an accumulator,
 * while RootMotionBetween derives the root's movement between two play times, joining pieces where
 * a looping clip wraps.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AssetCache.h"
#include "platform/animation/ContentFields.h"

namespace sky {

namespace {

/// More whole loops than this in one update cannot be told apart from each other; the rest are dropped.
constexpr int kMaximumLoopsPerUpdate = 64;

// Load and PathOf must share this one instance, or the path of a loaded clip could not be found.
AssetCache<AnimationClip>& Cache() {
    static AssetCache<AnimationClip> cache;
    return cache;
}

// The curve passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the slope there. For
// 0, 0, 1, 1 at u = 0.5 it gives 0.5 * (0.5 + 0.75 - 0.25) = 0.5.
float CatmullRom(float p0, float p1, float p2, float p3, float u) {
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u * u +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u * u);
}

// q and -q are the same rotation, but blending towards one or the other is not the same. A
// negative dot product means the long way round, so the sign is flipped.
Quaternion SameSide(const Quaternion& q, const Quaternion& reference) {
    return Quaternion::Dot(q, reference) < 0.0f ? Quaternion{-q.x, -q.y, -q.z, -q.w} : q;
}

/// The key segment that holds `time`: the keys i − 1 and i with the fraction between them, or a single key.
struct Segment {
    size_t first;
    size_t second;
    float fraction;
};

// With times 0, 1, 3, time 1.5 gives next = 2 and so keys 1 and 2 with fraction 0.5 / 2 = 0.25;
// time 3 gives key 2 alone. The list must not be empty, since callers index values with the
// result.
Segment FindSegment(const std::vector<float>& times, float time) {
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    if (next == 0)
        return {0, 0, 0.0f};
    if (next == times.size())
        return {next - 1, next - 1, 0.0f};
    // Above 0, because ReadKeyTime refuses a time equal to the previous one.
    const float span = times[next] - times[next - 1];
    return {next - 1, next, (time - times[next - 1]) / span};
}

RootMotion Inverse(const RootMotion& motion) {
    const Quaternion back = motion.rotation.Inverse();
    return {-(back * motion.position), back};
}

/// Reads a key's time and checks that the times increase and stay inside the clip.
bool ReadKeyTime(ContentFields& fields, float length, std::vector<float>& times) {
    float time = 0.0f;
    if (!fields.Required("time", time))
        return false;
    if (time < 0.0f || time > length)
        return fields.FailAt("time", Concat("a time from 0 to the length ", length));
    if (!times.empty() && time <= times.back())
        return fields.FailAt("time", "a time after the previous key's");
    times.push_back(time);
    return true;
}

// The time is stored before the value is read, so a key that fails here can leave times longer
// than values. Such a track must not be sampled; Parse returns no clip when ctx has errors.
bool ReadRotationKey(const nlohmann::json& json, ReadContext& ctx, float length,
                     AnimationClip::RotationTrack& track) {
    ContentFields fields(json, ctx, {"time", "euler", "quaternion"});
    if (!fields.Valid() || !ReadKeyTime(fields, length, track.times))
        return false;
    const bool hasEuler = fields.Find("euler") != nullptr;
    const bool hasQuaternion = fields.Find("quaternion") != nullptr;
    if (hasEuler == hasQuaternion) {
        return ctx.Fail("exactly one of \"euler\" [pitch, yaw, roll] and \"quaternion\" [x, y, z, w]");
    }
    Quaternion value;
    if (hasEuler) {
        if (!fields.Required("euler", value))
            return false;
    } else {
        std::vector<float> q;
        if (!fields.Required("quaternion", q))
            return false;
        // A wrong count becomes all zeros, so the one check below refuses both that and a real
        // zero quaternion, which could not be normalised.
        const Quaternion raw = q.size() == 4 ? Quaternion{q[0], q[1], q[2], q[3]} : Quaternion{0, 0, 0, 0};
        if (Quaternion::Dot(raw, raw) < 1e-6f)
            return fields.FailAt("quaternion", "four numbers [x, y, z, w], not all 0");
        value = raw.Normalized();
    }
    track.values.push_back(value);
    return true;
}

bool ReadPositionKey(const nlohmann::json& json, ReadContext& ctx, float length,
                     AnimationClip::PositionTrack& track) {
    ContentFields fields(json, ctx, {"time", "position"});
    if (!fields.Valid() || !ReadKeyTime(fields, length, track.times))
        return false;
    Vector3 value;
    if (!fields.Required("position", value))
        return false;
    track.values.push_back(value);
    return true;
}

// A missing list is accepted and leaves the track empty, while a list that is present needs at
// least one key.
template <typename Track, typename ReadKey>
bool ReadKeys(ContentFields& fields, std::string_view member, ReadContext& ctx, float length, Track& track,
              ReadKey readKey) {
    const nlohmann::json* keys = fields.Find(member);
    if (!keys)
        return true;
    PathScope scope(ctx, member);
    if (!keys->is_array() || keys->empty())
        return ctx.Fail("a list of at least one key", *keys);
    bool ok = true;
    for (size_t i = 0; i < keys->size(); ++i) {
        PathScope item(ctx, i);
        // readKey stands before && so the remaining keys are still read after a failure and their
        // errors are reported in one go.
        ok = readKey((*keys)[i], ctx, length, track) && ok;
    }
    return ok;
}

}  // namespace

Quaternion AnimationClip::RotationTrack::Sample(float time) const {
    const Segment s = FindSegment(times, time);
    if (s.first == s.second)
        return values[s.first];
    const Quaternion& a = values[s.first];
    const Quaternion b = SameSide(values[s.second], a);
    if (interpolation == KeyInterpolation::Linear)
        return Quaternion::Slerp(a, b, s.fraction);
    // Each key is flipped to match its neighbour, so the four blend without sign jumps. At either
    // end of the track the missing neighbour is replaced by the end key itself.
    const Quaternion before = SameSide(values[s.first == 0 ? 0 : s.first - 1], a);
    const Quaternion after = SameSide(values[std::min(s.second + 1, values.size() - 1)], b);
    const float u = s.fraction;
    return Quaternion{CatmullRom(before.x, a.x, b.x, after.x, u), CatmullRom(before.y, a.y, b.y, after.y, u),
                      CatmullRom(before.z, a.z, b.z, after.z, u), CatmullRom(before.w, a.w, b.w, after.w, u)}
        .Normalized();
}

Vector3 AnimationClip::PositionTrack::Sample(float time) const {
    const Segment s = FindSegment(times, time);
    if (s.first == s.second)
        return values[s.first];
    const Vector3& a = values[s.first];
    const Vector3& b = values[s.second];
    if (interpolation == KeyInterpolation::Linear)
        return Vector3::Lerp(a, b, s.fraction);
    const Vector3& before = values[s.first == 0 ? 0 : s.first - 1];
    const Vector3& after = values[std::min(s.second + 1, values.size() - 1)];
    const float u = s.fraction;
    return {CatmullRom(before.x, a.x, b.x, after.x, u), CatmullRom(before.y, a.y, b.y, after.y, u),
            CatmullRom(before.z, a.z, b.z, after.z, u)};
}

std::string AnimationClip::PathOf(const AnimationClip* asset) {
    return Cache().PathOf(asset);
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path, ReadContext& requester) {
    return Cache().Load(path, requester, &AnimationClip::Parse);
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const nlohmann::json& json, ReadContext& ctx) {
    auto clip = std::make_shared<AnimationClip>();
    ContentFields fields(json, ctx, {"length", "loop", "interpolation", "bones", "rootMotion"});
    if (!fields.Valid())
        return nullptr;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    bool ok = fields.Required("length", clip->m_length);
    ok = fields.Optional("loop", clip->m_loop) && ok;
    ok = fields.Optional("interpolation", interpolation) && ok;
    if (!ok)
        return nullptr;
    // Written as a negation so that NaN is refused too. RootMotionBetween divides by the length.
    if (!(clip->m_length > 0.0f)) {
        fields.FailAt("length", "a length above 0 seconds");
        return nullptr;
    }
    if (const nlohmann::json* bones = fields.Find("bones")) {
        PathScope scope(ctx, "bones");
        if (!bones->is_array()) {
            ctx.Fail("a list of bone tracks", *bones);
            return nullptr;
        }
        for (size_t i = 0; i < bones->size(); ++i) {
            PathScope item(ctx, i);
            // The result can be ignored because failures are recorded on ctx and checked below;
            // the other tracks still get read.
            clip->ReadBoneTrack((*bones)[i], ctx, interpolation);
        }
    }
    if (const nlohmann::json* root = fields.Find("rootMotion")) {
        PathScope scope(ctx, "rootMotion");
        clip->ReadRootMotion(*root, ctx, interpolation);
    }
    if (ctx.HasErrors())
        return nullptr;
    const bool anyBone = std::any_of(clip->m_bones.begin(), clip->m_bones.end(),
                                     [](const RotationTrack& track) { return !track.IsEmpty(); });
    if (!anyBone && !clip->HasRootMotion()) {
        ctx.Fail("keys: at least one bone track or a root-motion track");
        return nullptr;
    }
    return clip;
}

bool AnimationClip::ReadBoneTrack(const nlohmann::json& json, ReadContext& ctx,
                                  KeyInterpolation defaultInterpolation) {
    ContentFields fields(json, ctx, {"bone", "interpolation", "keys"});
    HumanBone bone;
    if (!fields.Valid() || !fields.Required("bone", bone))
        return false;
    RotationTrack& track = m_bones[static_cast<size_t>(bone)];
    if (!track.IsEmpty())
        return fields.FailAt("bone", "each bone keyed by one track only");
    track.interpolation = defaultInterpolation;
    if (!fields.Optional("interpolation", track.interpolation))
        return false;
    // ReadKeys accepts a missing list, so a bone track has to check for it here.
    if (!fields.Find("keys"))
        return fields.FailAt("keys", "a list of at least one key");
    return ReadKeys(fields, "keys", ctx, m_length, track, ReadRotationKey);
}

bool AnimationClip::ReadRootMotion(const nlohmann::json& json, ReadContext& ctx,
                                   KeyInterpolation defaultInterpolation) {
    ContentFields fields(json, ctx, {"interpolation", "position", "rotation"});
    KeyInterpolation interpolation = defaultInterpolation;
    if (!fields.Valid() || !fields.Optional("interpolation", interpolation))
        return false;
    if (!fields.Find("position") && !fields.Find("rotation")) {
        return ctx.Fail("a \"position\" or a \"rotation\" list of keys");
    }
    m_rootPosition.interpolation = interpolation;
    m_rootRotation.interpolation = interpolation;
    // Kept in a variable so that the rotation keys are read, and their errors reported, even when
    // the positions fail.
    const bool positions = ReadKeys(fields, "position", ctx, m_length, m_rootPosition, ReadPositionKey);
    return ReadKeys(fields, "rotation", ctx, m_length, m_rootRotation, ReadRotationKey) && positions;
}

void AnimationClip::SamplePose(float time, float weight, const BoneRotations& rest,
                               PoseAccumulator& pose) const {
    // Unkeyed bones add their rest rotation at the same weight, so the single pose.weight holds
    // for all bones.
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        const Quaternion q = m_bones[i].IsEmpty() ? rest[i] : m_bones[i].Sample(time);
        AccumulateRotation(pose.rotations[i], q, weight, rest[i]);
    }
    pose.weight += weight;
}

RootMotion AnimationClip::RootAt(float time) const {
    return {m_rootPosition.IsEmpty() ? Vector3::Zero() : m_rootPosition.Sample(time),
            m_rootRotation.IsEmpty() ? Quaternion::Identity() : m_rootRotation.Sample(time)};
}

// The result is expressed in the root's own frame at from. Moving from x = 1 to x = 3 gives +2 on
// x without a starting rotation, but -2 if the root started turned half round the y axis.
RootMotion AnimationClip::SegmentMotion(float from, float to) const {
    const RootMotion start = RootAt(from);
    const RootMotion end = RootAt(to);
    const Quaternion back = start.rotation.Inverse();
    return {back * (end.position - start.position), back * end.rotation};
}

RootMotion AnimationClip::RootMotionBetween(float from, float to, bool loop) const {
    if (!HasRootMotion())
        return {};
    if (!loop)
        return SegmentMotion(std::clamp(from, 0.0f, m_length), std::clamp(to, 0.0f, m_length));
    // Backward play is the forward motion undone; with the ends swapped, the call recurses only
    // once.
    if (to < from)
        return Inverse(RootMotionBetween(to, from, loop));
    // floor keeps local times in range for negative play times as well: with length 2, from = -0.5
    // is loop -1 at local time 1.5.
    const float firstLoop = std::floor(from / m_length);
    const float lastLoop = std::floor(to / m_length);
    const float fromLocal = from - firstLoop * m_length;
    const float toLocal = to - lastLoop * m_length;
    if (firstLoop == lastLoop)
        return SegmentMotion(fromLocal, toLocal);
    // With length 2, from 1.5 to 6.5 spans loops 0 to 3: the piece 1.5 to 2, then 3 - 0 - 1 = 2
    // whole loops, then 0 to 0.5, in total 5 seconds. The order matters because each piece is
    // relative to where the previous one ended.
    RootMotion motion = SegmentMotion(fromLocal, m_length);
    const RootMotion wholeLoop = SegmentMotion(0.0f, m_length);
    const int wholeLoops = std::min(static_cast<int>(lastLoop - firstLoop) - 1, kMaximumLoopsPerUpdate);
    for (int i = 0; i < wholeLoops; ++i)
        motion = motion.Then(wholeLoop);
    return motion.Then(SegmentMotion(0.0f, toLocal));
}

}  // namespace sky
