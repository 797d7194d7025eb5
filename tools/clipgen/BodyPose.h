#pragma once
// A pose of the mannequin written in body terms (leg forward, knee bend, arm lowered...) and turned into the
// local Euler rotations [pitch, yaw, roll] that clips key. The mannequin stands in a T-pose: arms along ±x,
// legs down −y. Positive pitch swings a downward-pointing limb backward and leans an upward one forward;
// positive roll lowers the left arm and raises the right one; positive yaw turns +z toward +x.

#include <map>
#include <string>

namespace clipgen {

struct Euler {
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
};

enum class Side { Left, Right };

class BodyPose {
public:
    /// Hips turned as a whole (the root of every other bone), degrees.
    BodyPose& Hips(float pitch, float yaw = 0.0f, float roll = 0.0f);
    /// Lean forward of spine and chest (degrees, positive forward) and the chest's twist (positive right).
    BodyPose& Torso(float spineLean, float chestLean, float twist = 0.0f);
    /// Neck and head nod (positive looks down).
    BodyPose& Head(float neckNod, float headNod = 0.0f);
    /// Thigh swung forward (degrees, negative back), knee bent (degrees, positive), thigh spread out
    /// sideways.
    BodyPose& Leg(Side side, float forward, float knee, float spread = 0.0f);
    /// Arm lowered from the T-pose (degrees, 90 hangs at the side), swung forward, elbow bent forward.
    BodyPose& Arm(Side side, float lowered, float forward, float elbow);

    const std::map<std::string, Euler>& Bones() const { return m_bones; }

private:
    void Set(const std::string& bone, Euler euler) { m_bones[bone] = euler; }

    std::map<std::string, Euler> m_bones;
};

}  // namespace clipgen
