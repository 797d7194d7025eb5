/*
 * Describes a level as JSON, loads it into a test world in one go, then steps that world and reads
 * the kill counts back. The placing calls take effect only before Load: fighters, shooters and
 * further objects queue in m_objects, while blocks go straight to m_scene. Load joins both to the
 * hero. The first frame stepped afterwards installs a kill objective, and EnemyKilledCalls is
 * worked out from what that objective still wants, so at least one frame must pass before kills
 * are counted.
 */
#include "enemies/EnemyArena.h"

#include <gtest/gtest.h>

#include "combat/HealthManager.h"
#include "flow/GameManager.h"
#include "missions/ObjectiveHandler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace sky::test {

namespace {

nlohmann::json ToJson(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}

nlohmann::json Placed(const std::string& name, const std::string& templateName, const Vector3& at, float yaw) {
    return {{"name", name},
            {"template", "content/templates/" + templateName + ".template.json"},
            {"position", ToJson(at)},
            {"rotation", {0.0f, yaw, 0.0f}}};
}

}  // namespace

EnemyArena::EnemyArena(bool referees) {
    m_scene.Floor();
    if (referees)
        m_scene.Referees();
}

EnemyArena& EnemyArena::StreetFighter(const std::string& name, const Vector3& at, float yaw,
                                      const nlohmann::json& fields) {
    nlohmann::json object = Placed(name, "enemy", at, yaw);
    nlohmann::json ped = {{"type", "FightingPed"}};
    // The default argument is a JSON null, which update() would reject with an exception. Keys
    // given by the caller win over those already in `ped`.
    if (fields.is_object())
        ped.update(fields);
    object["components"] = {ped};
    return Object(object);
}

EnemyArena& EnemyArena::ChasingFighter(const std::string& name, const Vector3& at, float yaw) {
    return Object(Placed(name, "gangster", at, yaw));
}

EnemyArena& EnemyArena::Shooter(const std::string& name, const Vector3& at, float yaw) {
    return Object(Placed(name, "shooter", at, yaw));
}

EnemyArena& EnemyArena::Block(const std::string& name, const Vector3& center, const Vector3& size) {
    m_scene.Block(name, center, size);
    return *this;
}

EnemyArena& EnemyArena::Object(const nlohmann::json& object) {
    m_objects.push_back(object);
    return *this;
}

void EnemyArena::Load(const Vector3& heroAt) {
    nlohmann::json document = m_scene.Document();
    document["objects"].push_back(
        {{"name", "Hero"},
         {"tag", "Player"},
         {"layer", "Player"},
         {"position", ToJson(heroAt)},
         {"components",
          {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
           {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
           {{"type", "HealthManager"}, {"HP", kHeroHealth}}}}});
    // Queued objects follow the hero in the order in which they were placed.
    for (const nlohmann::json& object : m_objects)
        document["objects"].push_back(object);
    m_world.LoadSceneJson(document);
}

void EnemyArena::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_world.Step();
        ArmKillObjectiveOnce();
    }
}

void EnemyArena::StepSeconds(double seconds) {
    // The first frame goes through Step so that the objective gets armed, and its time is taken
    // off: 0.5 s is still one frame plus the remainder, not 0.5 s and a frame more.
    if (!m_armed) {
        Step();
        seconds -= TestWorld::kFrameTime;
    }
    m_world.StepSeconds(seconds);
}

// A kill objective larger than any test needs: the kills it still wants tell how often EnemyKilled came.
void EnemyArena::ArmKillObjectiveOnce() {
    if (m_armed)
        return;
    // Set before the referees are looked for, so an arena without them doesn't search again after
    // every frame.
    m_armed = true;
    if (!skyline::ObjectiveHandler::instance)
        return;  // an arena without referees
    skyline::ObjectiveHandler& objectives = *skyline::ObjectiveHandler::instance;
    skyline::Objective kill;
    kill.type = skyline::ObjectiveTypes::Kill;
    kill.AsociatedObjects.resize(kKillsWanted);
    objectives.AllObjectives.assign(1, skyline::Level{"arena", {kill}});
    objectives.InitObjeiveMech();
}

GameObject& EnemyArena::Find(const std::string& path) {
    GameObject* object = m_world->Find(path);
    // Throws with the path in the message, so a missing object ends the test there. To check that
    // something is gone, use Exists.
    if (!object)
        throw std::runtime_error("no object " + path);
    return *object;
}

void EnemyArena::MoveHero(const Vector3& to) {
    Hero().GetTransform().SetPosition(to);
}

skyline::HealthManager& EnemyArena::HeroHealth() {
    return *Hero().GetComponent<skyline::HealthManager>();
}

int EnemyArena::CountDeadAI() {
    // Needs an arena built with referees and already loaded, as does EnemyKilledCalls.
    return skyline::GameManager::instance->CountDeadAI;
}

int EnemyArena::EnemyKilledCalls() {
    // With 100 wanted and 99 still open the answer is 1. A second report of the same death would
    // make it 2, which is how tests catch double counting.
    return kKillsWanted - skyline::ObjectiveHandler::instance->Enemies;
}

}  // namespace sky::test
