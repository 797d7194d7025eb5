#pragma once
// A small play scene with everything a level runs through: the fixture hero on a floor with his camera and
// controls, the referees (GameManager, GameDialogs, ObjectiveHandler, MissionController), the play
// interface as plain objects, an intro camera, five spawn points and twenty levels, each with an intro
// flight of one point, an enemy group of plain objects and an objective chain.
//
// Objects: "UI/PlayButton", "UI/PauseBtn", "UI/GamePlayUI", "UI/Briefing", "UI/Fade", "UI/Success",
// "UI/Success/Next", "UI/Failed", "UI/Paused", "UI/Rate", "IntroCamera", "Spawn0".."Spawn4",
// "Levels/LevelNN/Intro" (NN = 00..19), "Levels/LevelNN/Intro/Point", "Levels/LevelNN/Enemies/E<k>",
// "Levels/LevelNN/Marker<k>", "Levels/LevelNN/Checkpoint<k>", "Referees".

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky::test {

class PlayScene {
public:
    /// One objective of a chain: its kind and how many objects it shows (markers for kills, checkpoints
    /// otherwise; checkpoints are flat pads on the floor 6 m ahead of the spawn point, 4 m apart).
    struct Goal {
        std::string type;  ///< "Kill", "Secure" or "Rescue"
        int objects = 1;
        bool disableOnNext = true;
    };

    /// Every level gets `chain` (default: one kill objective of two) and an intro of `introSeconds`.
    PlayScene();
    PlayScene& Chain(std::vector<Goal> chain);
    PlayScene& IntroSeconds(float seconds);
    PlayScene& EnemiesPerLevel(int count);

    nlohmann::json Document() const;
    /// "Levels/Level07" for 7.
    static std::string LevelPath(int level);

private:
    std::vector<Goal> m_chain = {{"Kill", 2, true}};
    float m_introSeconds = 2.0f;
    int m_enemies = 3;
};

}  // namespace sky::test
