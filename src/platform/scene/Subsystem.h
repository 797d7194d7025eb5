#pragma once
// An engine service that lives in a World (physics, navigation, animation, input, audio, rendering) and
// takes part in the frame at fixed points. A world creates each subsystem on first use (World::System<T>())
// and keeps it across scene loads; components register with it in their lifecycle hooks.

namespace sky {

class World;

class Subsystem {
public:
    explicit Subsystem(World& world) : m_world(world) {}
    virtual ~Subsystem() = default;
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;

    /// Step 1: poll devices and compute this frame's edges (unscaled frame time).
    virtual void BeginFrame(float /*unscaledDeltaTime*/) {}
    /// Step 2, in each fixed step, after FixedUpdate: animators in physics mode.
    virtual void FixedAnimate(float /*stepTime*/) {}
    /// Step 2, in each fixed step, last: the physics step and its contact hooks.
    virtual void FixedSimulate(float /*stepTime*/) {}
    /// Step 5, first: navigation agents (scaled frame time).
    virtual void Simulate(float /*deltaTime*/) {}
    /// Step 5: animators in normal mode (scaled frame time).
    virtual void Animate(float /*deltaTime*/) {}
    /// Step 8: draw, mix, present.
    virtual void Present() {}
    /// After the objects of a newly loaded scene have been created and awoken.
    virtual void SceneLoaded() {}

protected:
    World& GetWorld() const { return m_world; }

private:
    World& m_world;
};

}  // namespace sky
