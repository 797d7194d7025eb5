#pragma once
// Scenes built in code for the renderer's tests and benchmark: a block city of instanced boxes under a sun,
// jointed mannequins and particle effects, seen by a main camera.

#include <cstdint>
#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/World.h"

namespace sky::test {

class CityFixture {
public:
    struct Counts {
        int boxes = 2000;         ///< buildings
        int mannequins = 20;      ///< characters with a full skeleton
        int particleSystems = 4;  ///< each keeps about 50 particles alive
    };

    /// Builds the city into `world`; the render types must be registered (RegisterRenderTypes).
    static void Build(World& world, const Counts& counts, uint64_t seed = 7);
    /// A camera tagged "MainCamera" at `position` looking at `target`.
    static GameObject& AddMainCamera(World& world, const Vector3& position, const Vector3& target);
    /// A character at `position` with the humanoid bones a MannequinRenderer draws, arms hanging, wearing
    /// `outfit` on torso, arms and legs and `skin` on the head.
    static GameObject& AddMannequin(World& world, const Vector3& position, std::shared_ptr<Material> outfit,
                                    std::shared_ptr<Material> skin);
};

}  // namespace sky::test
