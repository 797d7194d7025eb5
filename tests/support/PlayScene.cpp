/*
 * Generates a play scene as a JSON document from three settings: the objective chain, the intro
 * length and the number of enemies per level. Document() starts from a HeroScene, adds the
 * interface, the intro camera and the spawn points, then builds the levels and finally the
 * referees that refer to them. Objects refer to each other by path strings beginning with "@", so
 * a renamed object needs its references changed as well. Each call builds a fresh document and
 * leaves the settings alone.
 */
#include "support/PlayScene.h"

#include <cstdio>

#include "support/HeroScene.h"

namespace sky::test {

namespace {

constexpr int kLevels = 20;
constexpr int kSpawnPoints = 5;

// Becomes a JSON object, not an array, because each inner pair starts with a string.
nlohmann::json Plain(const std::string& name, bool active = true) {
    return {{"name", name}, {"active", active}};
}

// The points lie 20 m apart on a line: 0 is at x = -40, 2 at x = 0 and 4 at x = 40, all at z =
// -30.
nlohmann::json SpawnPosition(int point) {
    return nlohmann::json::array({point * 20.0f - 40.0f, 0.0f, -30.0f});
}

}  // namespace

PlayScene::PlayScene() = default;

PlayScene& PlayScene::Chain(std::vector<Goal> chain) {
    m_chain = std::move(chain);
    return *this;
}

PlayScene& PlayScene::IntroSeconds(float seconds) {
    m_introSeconds = seconds;
    return *this;
}

PlayScene& PlayScene::EnemiesPerLevel(int count) {
    m_enemies = count;
    return *this;
}

std::string PlayScene::LevelPath(int level) {
    char name[32];
    std::snprintf(name, sizeof(name), "Levels/Level%02d", level);
    return name;
}

nlohmann::json PlayScene::Document() const {
    HeroScene hero;
    // Hero() precedes Camera() and Controls() because both write links into an existing hero.
    hero.Floor().Hero({0, 0, 0}).Camera({0, 2.5f, -4}, {15, 0, 0}).Controls();
    nlohmann::json document = hero.Document();
    nlohmann::json& objects = document["objects"];
    // Controls() was the last step, so back() is its object; another step after it would give the
    // canvas to the wrong one. The referees refer to this component as "@Controls#Canvas".
    objects.back()["components"] = {{{"type", "Canvas"}}};  // the controls, switched as a whole

    nlohmann::json ui = Plain("UI");
    ui["children"] = {Plain("PlayButton", false),
                      Plain("PauseBtn", false),
                      Plain("GamePlayUI"),
                      {{"name", "Briefing"}, {"components", {{{"type", "Text"}}}}},
                      {{"name", "Fade"}, {"active", false}, {"components", {{{"type", "Image"}, {"color", {0, 0, 0, 0}}}}}},
                      {{"name", "Success"}, {"active", false}, {"children", {Plain("Next")}}},
                      Plain("Failed", false),
                      Plain("Paused", false),
                      Plain("Rate", false)};
    objects.push_back(ui);
    objects.push_back({{"name", "IntroCamera"},
                       {"active", false},
                       {"components", {{{"type", "Camera"}, {"depth", 1}}, {{"type", "SmoothFollow"}}}}});
    nlohmann::json spawnPoints = nlohmann::json::array();
    for (int point = 0; point < kSpawnPoints; ++point) {
        objects.push_back({{"name", "Spawn" + std::to_string(point)},
                           {"position", SpawnPosition(point)},
                           {"rotation", {0, point * 30, 0}}});
        spawnPoints.push_back("@Spawn" + std::to_string(point));
    }

    nlohmann::json levels = Plain("Levels");
    nlohmann::json chains = nlohmann::json::array();
    nlohmann::json intros = nlohmann::json::array();
    nlohmann::json groups = nlohmann::json::array();
    for (int level = 0; level < kLevels; ++level) {
        const std::string path = LevelPath(level);
        // Drops the parent's part of the path: "Levels/Level07" leaves "Level07".
        const std::string name = path.substr(path.find('/') + 1);
        nlohmann::json intro = Plain("Intro", false);
        intro["children"] = {Plain("Point", false)};
        intro["components"] = {{{"type", "LevelIntro"},
                                {"Cam", "@IntroCamera"},
                                {"CamDummies", {{{"CamDummy", "@" + path + "/Intro/Point"}, {"delay", m_introSeconds}}}},
                                {"delay", m_introSeconds}}};
        nlohmann::json group = Plain("Enemies", false);
        // Set explicitly so that a count of 0 still writes an empty array.
        group["children"] = nlohmann::json::array();
        for (int k = 0; k < m_enemies; ++k)
            group["children"].push_back(Plain("E" + std::to_string(k)));
        nlohmann::json levelObject = {{"name", name}, {"children", {intro, group}}};

        nlohmann::json objectives = nlohmann::json::array();
        // Numbered across the whole chain of a level, not per goal: two kill goals of 2 and 1
        // objects get Marker0, Marker1 and Marker2. Both counters restart at 0 for the next level,
        // whose path keeps the names apart.
        int markers = 0;
        int checkpoints = 0;
        for (const Goal& goal : m_chain) {
            nlohmann::json associated = nlohmann::json::array();
            for (int k = 0; k < goal.objects; ++k) {
                std::string objectName;
                if (goal.type == "Kill") {
                    objectName = "Marker" + std::to_string(markers++);
                    levelObject["children"].push_back(Plain(objectName, false));
                } else {
                    objectName = "Checkpoint" + std::to_string(checkpoints);
                    // The first pad is at x = -40, the second at -36. The counter goes up here,
                    // after the name has used it. Below, z = 6 - 30 = -24 is 6 m ahead of spawn
                    // point 0, and y = 0.05 is half the pad's height, so it rests on the floor.
                    const float x = SpawnPosition(0)[0].get<float>() + 4.0f * checkpoints++;
                    levelObject["children"].push_back({{"name", objectName},
                                                       {"active", false},
                                                       {"position", {x, 0.05f, 6.0f - 30.0f}},
                                                       {"components",
                                                        {{{"type", "BoxCollider"}, {"size", {2, 0.1f, 2}}},
                                                         {{"type", "CheckPoint"}}}}});
                }
                associated.push_back({{"DisableOnNext", goal.disableOnNext}, {"AObject", "@" + path + "/" + objectName}});
            }
            objectives.push_back({{"type", goal.type}, {"AsociatedObjects", associated}});
        }
        // The first push_back turns the missing children entry into an array.
        levels["children"].push_back(levelObject);
        // These three lists grow together, so entry i of each belongs to level i.
        chains.push_back({{"Name", name}, {"All", objectives}});
        intros.push_back("@" + path + "/Intro");
        groups.push_back("@" + path + "/Enemies");
    }
    objects.push_back(levels);

    objects.push_back(
        {{"name", "Referees"},
         {"components",
          {{{"type", "GameManager"},
            {"PlayButton", "@UI/PlayButton"},
            {"Missionhandler", "@Referees"},
            {"MobileControls", "@Controls#Canvas"},
            {"ContinueBtn", "@UI/Success/Next"}},
           {{"type", "GameDialogs"},
            {"successPanel", "@UI/Success"},
            {"failedPanel", "@UI/Failed"},
            {"pausedPanel", "@UI/Paused"},
            {"RateUsPanel", "@UI/Rate"},
            {"GamePlayUI", "@UI/GamePlayUI"},
            {"PauseBtn", "@UI/PauseBtn"},
            {"mobileControls", "@Controls#Canvas"}},
           {{"type", "ObjectiveHandler"}, {"AllObjectives", chains}, {"toFade", "@UI/Fade#Image"}},
           {{"type", "MissionController"},
            {"EnemyinLevels", groups},
            {"IntroLevels", intros},
            {"Player", "@Hero"},
            {"playerposition", spawnPoints},
            {"missionstatement", "@UI/Briefing#Text"}},
           {{"type", "GameControl"}, {"controlMode", "simple"}}}}});
    return document;
}

}  // namespace sky::test
