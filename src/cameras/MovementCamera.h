#pragma once
// Circles its camera about the vertical axis through a fixed point (the target's position on the first frame)
// at 20 × speedMove degrees per second.

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace sky {
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MovementCamera : public sky::Behaviour {
    SKY_COMPONENT(MovementCamera, sky::Behaviour)

public:
    /// Content fields: "target", "speedMove", "point".
    static void Describe(sky::TypeBuilder<MovementCamera>& t);

    void Start() override;
    void Update() override;

    sky::Ref<sky::GameObject> target;  ///< whose first-frame position is the orbit centre
    float speedMove = 1.0f;            ///< orbit rate in units of 20 degrees per second
    sky::Vector3 point;                ///< the orbit centre
};

}  // namespace skyline
