#pragma once
// Spins its object about the vertical axis at 100 degrees per second.

#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"

namespace sky {
template <typename T>
class TypeBuilder;
}

namespace skyline {

class Rotate : public sky::Behaviour {
    SKY_COMPONENT(Rotate, sky::Behaviour)

public:
    /// Content fields: "angle".
    static void Describe(sky::TypeBuilder<Rotate>& t);

    void Start() override;
    void Update() override;

    sky::Vector3 angle;  ///< Euler angles kept between frames, degrees
};

}  // namespace skyline
