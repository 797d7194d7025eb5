#pragma once
// Small helpers for physics tests: a headless world with the physics types registered, objects with shapes,
// and a behaviour that records the contact hooks it receives.

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace sky::test {

/// Records every trigger and collision hook as "<Hook> <other object name>".
class ContactRecorder final : public Behaviour {
    SKY_COMPONENT(ContactRecorder, Behaviour)

public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;  ///< copies of the records of collision enters

    void OnTriggerEnter(Collider& other) override { Record("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Record("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Record("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Record("CollisionEnter", *c.collider);
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { Record("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Record("CollisionExit", *c.collider); }

    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events)
            n += e == event ? 1 : 0;
        return n;
    }

private:
    void Record(const char* hook, const Collider& other) {
        events.push_back(std::string(hook) + " " + other.GetGameObject().Name());
    }
};

/// A headless world with physics registered; settings default to the project file's.
class PhysicsScene {
public:
    PhysicsScene() { RegisterPhysicsTypes(TypeRegistry::Instance()); }
    explicit PhysicsScene(const nlohmann::json& settings) : m_world(settings) {
        RegisterPhysicsTypes(TypeRegistry::Instance());
    }

    World& GetWorld() { return m_world.GetWorld(); }
    PhysicsWorld& Physics() { return GetWorld().System<PhysicsWorld>(); }
    TestWorld& Test() { return m_world; }

    /// Runs whole fixed steps (frames of exactly one step).
    void StepPhysics(int steps = 1) { m_world.Step(steps, Time::kFixedDeltaTime); }

    /// A static box (or a body when mass > 0) of the given size at position.
    GameObject& Box(const std::string& name, const Vector3& position, const Vector3& size, float mass = 0.0f,
                    int layer = 0) {
        GameObject& object = GetWorld().CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        if (mass > 0.0f)
            object.AddComponent<Rigidbody>().SetMass(mass);
        return object;
    }

    /// A sphere body (or a static sphere when mass is 0).
    GameObject& Ball(const std::string& name, const Vector3& position, float radius, float mass = 1.0f,
                     int layer = 0) {
        GameObject& object = GetWorld().CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().SetRadius(radius);
        if (mass > 0.0f)
            object.AddComponent<Rigidbody>().SetMass(mass);
        return object;
    }

private:
    TestWorld m_world;
};

}  // namespace sky::test
