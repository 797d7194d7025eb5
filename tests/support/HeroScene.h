#pragma once
// Small play scenes for the hero's tests and benchmark: a floor, static blocks (walls, roofs, low ceilings),
// the fixture hero (tests/fixtures/hero), its orbit camera, the on-screen sticks and the play-scene referees.
// Objects are named "Floor", "Hero", "Main Camera", "Controls/WalkStick", "Controls/CrawlStick",
// "Controls/TouchPad", "Referees", "FailurePanel" and as given for blocks.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Vector3.h"

namespace sky::test {

class HeroScene {
public:
    static constexpr const char* kHeroTemplate = "tests/fixtures/hero/hero.template.json";

    /// A floor 400 × 400 m whose top is at y = 0 (layer Ground).
    HeroScene& Floor();
    /// A static box centred at `center` with edge lengths `size`.
    HeroScene& Block(const std::string& name, const Vector3& center, const Vector3& size,
                     const std::string& layer = "Buildings");
    /// The fixture hero standing at `position` facing `yaw` degrees; `character` overrides fields of its
    /// ThirdPersonCharacter.
    HeroScene& Hero(const Vector3& position, float yaw = 0.0f, const nlohmann::json& character = {});
    /// A camera tagged "MainCamera" at `position` looking along `euler`, with a PlayerCamera following the
    /// hero (overrides in `fields`) unless `orbit` is false.
    HeroScene& Camera(const Vector3& position, const Vector3& euler, const nlohmann::json& fields = {},
                      bool orbit = true);
    /// The walking stick, the crawling stick (hidden) and the camera touch pad, wired into the hero.
    HeroScene& Controls();
    /// GameManager, GameDialogs (with a hidden failure panel), ObjectiveHandler and GameControl in `controlMode`.
    HeroScene& Referees(const std::string& controlMode = "simple");

    const nlohmann::json& Document() const { return m_document; }

private:
    nlohmann::json& Add(nlohmann::json object);
    nlohmann::json* FindObject(const std::string& name);

    nlohmann::json m_document = {{"objects", nlohmann::json::array()}};
};

}  // namespace sky::test
