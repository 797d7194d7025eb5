#pragma once
// Builds one clip file: bone rotation keys sampled from a pose function of the play time, and a root-motion
// track. Numbers are rounded so that the files are small, readable and identical on every run.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "BodyPose.h"

namespace clipgen {

class ClipBuilder {
public:
    /// A clip of `length` seconds that repeats or plays once.
    ClipBuilder(float length, bool loop) : m_length(length), m_loop(loop) {}

    /// Keys the pose at `time` seconds for every bone it names.
    ClipBuilder& Pose(float time, const BodyPose& pose);
    /// Keys `pose(t)` at `count` + 1 evenly spaced times t from 0 to the length, both included (a looping
    /// clip's pose function returns the same pose at both ends).
    ClipBuilder& Sample(int count, const std::function<BodyPose(float phase)>& pose);
    /// The root's position (metres, in the frame it starts in) at `time`.
    ClipBuilder& RootPosition(float time, float x, float y, float z);
    /// The root's rotation (Euler degrees) at `time`.
    ClipBuilder& RootRotation(float time, Euler euler);

    nlohmann::json ToJson() const;

private:
    struct Key {
        float time;
        nlohmann::json value;
    };

    float m_length;
    bool m_loop;
    std::map<std::string, std::vector<Key>> m_bones;
    std::vector<Key> m_rootPosition;
    std::vector<Key> m_rootRotation;
};

/// A clip that plays once through the given (time, pose) keys.
ClipBuilder OneShot(float length, std::initializer_list<std::pair<float, BodyPose>> keys);

}  // namespace clipgen
