#pragma once
// The enemies' test ground: the flat floor of the hero's tests (a navigation mesh over it), a stand-in hero
// ("Hero": tagged "Player", a kinematic capsule with a HealthManager of `kHeroHealth`, moved by the test), the
// play scene's referees, and enemies placed from the game's own templates. Real physics, navigation and
// animation run underneath.

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Vector3.h"
#include "support/HeroScene.h"
#include "support/TestWorld.h"

namespace skyline {
class HealthManager;
}

namespace sky::test {

class EnemyArena {
public:
    static constexpr int kHeroHealth = 10000;

    /// With the play scene's referees (the game manager and the objective tracker), or without any.
    explicit EnemyArena(bool referees = true);

    /// A street fighter ("enemy" template) named `name`; `fields` override its FightingPed.
    EnemyArena& StreetFighter(const std::string& name, const Vector3& at, float yaw = 0.0f,
                              const nlohmann::json& fields = {});
    /// A chasing fighter pair ("gangster" template): "<name>/Controller" and "<name>/Body".
    EnemyArena& ChasingFighter(const std::string& name, const Vector3& at, float yaw = 0.0f);
    /// A shooter ("shooter" template).
    EnemyArena& Shooter(const std::string& name, const Vector3& at, float yaw = 0.0f);
    /// A static block (a wall, a roof to stand the hero on).
    EnemyArena& Block(const std::string& name, const Vector3& center, const Vector3& size);
    /// Any further object.
    EnemyArena& Object(const nlohmann::json& object);

    /// Loads everything with the hero at `heroAt`.
    void Load(const Vector3& heroAt);

    TestWorld& World() { return m_world; }
    GameObject& Find(const std::string& path);
    template <typename T>
    T& Get(const std::string& path) {
        T* component = Find(path).GetComponent<T>();
        if (!component)
            throw std::runtime_error(path + " has no " + std::string(T::StaticType().Name()));
        return *component;
    }
    bool Exists(const std::string& path) { return m_world->Find(path) != nullptr; }

    GameObject& Hero() { return Find("Hero"); }
    void MoveHero(const Vector3& to);
    skyline::HealthManager& HeroHealth();
    /// Kills counted by the game manager, and EnemyKilled calls seen by the objective tracker (its log).
    int CountDeadAI();
    int EnemyKilledCalls();

    void Step(int frames = 1);
    void StepSeconds(double seconds);

private:
    static constexpr int kKillsWanted = 100;
    /// After the first frame (the tracker disarms itself when it starts).
    void ArmKillObjectiveOnce();
    bool m_armed = false;

    nlohmann::json m_objects = nlohmann::json::array();
    HeroScene m_scene;
    TestWorld m_world;
};

}  // namespace sky::test
