/*
 * Gathers rotation keys per bone and optional root keys, then writes them out as one JSON clip.
 * Key values are rounded as they are added, key times only in ToJson, which leaves the builder
 * unchanged. Nothing sorts keys or merges equal times, so the order of calls is the order in the
 * clip.
 */
#include "ClipBuilder.h"

#include <cmath>

namespace clipgen {

namespace {

/// Rounded to 1/1000: enough for degrees, metres and seconds, and stable across compilers.
double Round(float value) {
    // Working in double matters: float 0.1 widened unrounded would print as 0.10000000149011612,
    // while here it becomes 0.1.
    const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    // -0.0004 rounds to -0.0, which compares equal to 0.0 and so is replaced by the plain zero.
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0" in the files
}

nlohmann::json EulerJson(const Euler& e) {
    return nlohmann::json::array({Round(e.pitch), Round(e.yaw), Round(e.roll)});
}

}  // namespace

ClipBuilder& ClipBuilder::Pose(float time, const BodyPose& pose) {
    // A bone the pose doesn't name gets no key at this time, so bones may end up with different
    // key counts.
    for (const auto& [bone, euler] : pose.Bones())
        m_bones[bone].push_back({time, EulerJson(euler)});
    return *this;
}

ClipBuilder& ClipBuilder::Sample(int count, const std::function<BodyPose(float phase)>& pose) {
    // Needs a count of at least 1, as the phase divides by it. Count 8 over 0.8 s gives nine keys
    // 0.1 s apart, with phases 0 to 1.
    for (int i = 0; i <= count; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(count);
        Pose(phase * m_length, pose(phase));
    }
    return *this;
}

ClipBuilder& ClipBuilder::RootPosition(float time, float x, float y, float z) {
    m_rootPosition.push_back({time, nlohmann::json::array({Round(x), Round(y), Round(z)})});
    return *this;
}

ClipBuilder& ClipBuilder::RootRotation(float time, Euler euler) {
    m_rootRotation.push_back({time, EulerJson(euler)});
    return *this;
}

nlohmann::json ClipBuilder::ToJson() const {
    const auto keys = [](const std::vector<Key>& list, const char* member) {
        nlohmann::json out = nlohmann::json::array();
        for (const Key& key : list)
            out.push_back({{"time", Round(key.time)}, {member, key.value}});
        return out;
    };
    nlohmann::json clip = {{"length", Round(m_length)}, {"loop", m_loop}, {"interpolation", "Smooth"}};
    nlohmann::json bones = nlohmann::json::array();
    // The map iterates by bone name, so the order in which poses set their bones never shows in
    // the output.
    for (const auto& [bone, list] : m_bones)
        bones.push_back({{"bone", bone}, {"keys", keys(list, "euler")}});
    clip["bones"] = bones;
    if (!m_rootPosition.empty() || !m_rootRotation.empty()) {
        // Root motion is keyed where its speed changes, so straight lines between the keys are meant.
        nlohmann::json root = {{"interpolation", "Linear"}};
        if (!m_rootPosition.empty())
            root["position"] = keys(m_rootPosition, "position");
        if (!m_rootRotation.empty())
            root["rotation"] = keys(m_rootRotation, "euler");
        clip["rootMotion"] = root;
    }
    return clip;
}

ClipBuilder OneShot(float length, std::initializer_list<std::pair<float, BodyPose>> keys) {
    ClipBuilder clip(length, false);
    for (const auto& [time, pose] : keys)
        clip.Pose(time, pose);
    return clip;
}

}  // namespace clipgen
