/*
 * Builds a scene document by appending objects to one JSON array, each public step returning the
 * builder so that calls chain. Links between objects are strings such as "@Hero" written into the
 * document. The links from the hero to his camera and controls are patched into his first
 * component afterwards, so Hero() has to come before Camera() and Controls(); added later, he is
 * left without them.
 */
#include "support/HeroScene.h"

namespace sky::test {

namespace {
nlohmann::json ToJson(const Vector3& v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}
}  // namespace

// The returned reference points into the array and is good only until the next Add(), which may
// move the elements.
nlohmann::json& HeroScene::Add(nlohmann::json object) {
    m_document["objects"].push_back(std::move(object));
    return m_document["objects"].back();
}

// Looks at top-level objects only, not at children, and returns the first match; the pointer too
// is good only until the next Add().
nlohmann::json* HeroScene::FindObject(const std::string& name) {
    for (nlohmann::json& object : m_document["objects"]) {
        if (object.value("name", "") == name)
            return &object;
    }
    return nullptr;
}

HeroScene& HeroScene::Floor() {
    // Tiles centred on the round coordinates the tests stand the hero on: a ray exactly down the seam where
    // boxes meet can miss them (see docs/physics.md).
    constexpr int kTiles = 10;
    constexpr float kTile = 20.0f;
    for (int i = 0; i < kTiles; ++i) {
        for (int j = 0; j < kTiles; ++j) {
            // Indices 0 to 9 give centres from -100 to 80, so one tile (Floor55) is centred on the
            // origin and the floor spans -110 to 90. A centre at y = -0.5 with height 1 puts the
            // top at y = 0.
            const Vector3 center{(i - kTiles / 2) * kTile, -0.5f, (j - kTiles / 2) * kTile};
            Block("Floor" + std::to_string(i * kTiles + j), center, {kTile, 1.0f, kTile}, "Ground");
        }
    }
    return *this;
}

HeroScene& HeroScene::Block(const std::string& name, const Vector3& center, const Vector3& size,
                            const std::string& layer) {
    Add({{"name", name},
         {"layer", layer},
         {"position", ToJson(center)},
         {"components", {{{"type", "BoxCollider"}, {"size", ToJson(size)}, {"navigationStatic", true}}}}});
    return *this;
}

HeroScene& HeroScene::Hero(const Vector3& position, float yaw, const nlohmann::json& character) {
    nlohmann::json body = {{"type", "ThirdPersonCharacter"}};
    // The default argument is a JSON null, which update() would reject with an exception.
    if (character.is_object())
        body.update(character);
    Add({{"name", "Hero"},
         {"template", kHeroTemplate},
         {"position", ToJson(position)},
         {"rotation", {0.0f, yaw, 0.0f}},
         {"components", {body}}});
    return *this;
}

HeroScene& HeroScene::Camera(const Vector3& position, const Vector3& euler, const nlohmann::json& fields,
                             bool orbit) {
    nlohmann::json components = {{{"type", "Camera"}}};
    if (orbit) {
        nlohmann::json camera = {{"type", "PlayerCamera"}, {"target", "@Hero"}};
        if (fields.is_object())
            camera.update(fields);
        components.push_back(camera);
    }
    Add({{"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"position", ToJson(position)},
         {"rotation", ToJson(euler)},
         {"components", components}});
    // Searched for after Add(), since appending may have moved the hero. Index 0 is the
    // ThirdPersonCharacter that Hero() wrote.
    if (nlohmann::json* hero = FindObject("Hero"); hero && orbit) {
        hero->at("components")[0]["Cam"] = "@Main Camera";
    }
    return *this;
}

HeroScene& HeroScene::Controls() {
    Add({{"name", "Controls"},
         {"children",
          {{{"name", "WalkStick"}, {"components", {{{"type", "OnScreenStick"}}}}},
           {{"name", "CrawlStick"},
            {"active", false},
            {"components",
             {{{"type", "OnScreenStick"},
               {"horizontalAxisName", "HCrawlJoystick"},
               {"verticalAxisName", "VCrawlJoystick"}}}}},
           {{"name", "TouchPad"}, {"components", {{{"type", "OnScreenTouchPad"}}}}},
           {{"name", "Sprint"}, {"components", {{{"type", "OnScreenButton"}, {"buttonName", "Sprint"}}}}},
           {{"name", "Roll"}, {"components", {{{"type", "OnScreenButton"}, {"buttonName", "Roll"}}}}},
           {{"name", "Jump"}, {"components", {{{"type", "OnScreenButton"}, {"buttonName", "Jump"}}}}}}}});
    // Without a hero the controls are still added, only unwired.
    if (nlohmann::json* hero = FindObject("Hero")) {
        nlohmann::json& body = hero->at("components")[0];
        body["WalkJoystick"] = "@Controls/WalkStick";
        body["CrawlJoystick"] = "@Controls/CrawlStick";
        body["StandardTochPad"] = "@Controls/TouchPad";
    }
    return *this;
}

HeroScene& HeroScene::Referees(const std::string& controlMode) {
    Add({{"name", "FailurePanel"}, {"active", false}});
    Add({{"name", "Referees"},
         {"components",
          {{{"type", "GameManager"}},
           {{"type", "GameDialogs"}, {"failedPanel", "@FailurePanel"}},
           {{"type", "ObjectiveHandler"}},
           {{"type", "GameControl"}, {"controlMode", controlMode}}}}});
    return *this;
}

}  // namespace sky::test
