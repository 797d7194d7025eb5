#pragma once
// A vehicle's headlights. They are lit while its engine runs and the sun is low (the scene's darkness,
// RenderSystem::Darkness, at `duskDarkness` or more): the lamps then wear `lampOn` (glowing) instead of
// `lampOff`, and `beam`, the light they throw on the road ahead (a soft, see-through patch lying on the road),
// shows, brighter the darker it is. Switched only when something changes, so a car costs a comparison a frame.

#include <memory>
#include <vector>

#include "platform/scene/Component.h"

namespace sky {
class Material;
class MeshRenderer;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class VehicleControl;

class Headlights : public sky::Behaviour {
    SKY_COMPONENT(Headlights, sky::Behaviour)

public:
    /// Content fields: the public fields below.
    static void Describe(sky::TypeBuilder<Headlights>& t);

    void Awake() override;
    /// Follows the engine and the sun.
    void Update() override;

    bool IsOn() const { return m_on; }

    std::vector<sky::Ref<sky::MeshRenderer>> lamps;  ///< the lamps' own meshes
    std::shared_ptr<sky::Material> lampOn;           ///< the lamps lit
    std::shared_ptr<sky::Material> lampOff;          ///< the lamps unlit (by day, or the engine off)
    sky::Ref<sky::MeshRenderer> beam;                ///< the lit road ahead (optional)
    float duskDarkness = 0.3f;                       ///< darkness from which they are on, 0..1

private:
    void Switch(bool on, float darkness);

    sky::Ref<VehicleControl> m_control;
    bool m_on = false;
    float m_shownDarkness = -1.0f;  ///< the darkness the beam was last faded to
};

}  // namespace skyline
