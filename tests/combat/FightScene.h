#pragma once
// The play-scene hero (content template, with his fists, feet and web) on a floor, with his camera, the
// referees and training dummies from the content template; for the fighting tests and benchmark.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Vector3.h"
#include "support/HeroScene.h"

namespace sky::test {

inline constexpr const char* kContentHero = "content/templates/hero.template.json";
inline constexpr const char* kDummyTemplate = "content/templates/training_dummy.template.json";

/// The hero at the origin facing +z, the camera behind him, the referees; dummies are added with Dummy.
class FightScene {
public:
    FightScene() {
        HeroScene base;
        base.Floor().Referees();
        m_document = base.Document();
        Add({{"name", "Hero"}, {"template", kContentHero}, {"position", {0, 0, 0}}});
        Add({{"name", "Main Camera"},
             {"tag", "MainCamera"},
             {"position", {0, 2.5, -4}},
             {"rotation", {15, 0, 0}},
             {"components", {{{"type", "Camera"}}}}});
    }
    /// A dummy standing at `position`, facing the hero (−z); `dummy` overrides its TrainingDummy fields.
    FightScene& Dummy(const std::string& name, const Vector3& position, const nlohmann::json& dummy = {}) {
        nlohmann::json components = nlohmann::json::array();
        if (dummy.is_object()) {
            nlohmann::json fields = {{"type", "TrainingDummy"}};
            fields.update(dummy);
            components.push_back(fields);
        }
        Add({{"name", name},
             {"template", kDummyTemplate},
             {"position", {position.x, position.y, position.z}},
             {"rotation", {0, 180, 0}},
             {"components", components}});
        return *this;
    }
    FightScene& Add(nlohmann::json object) {
        m_document["objects"].push_back(std::move(object));
        return *this;
    }
    const nlohmann::json& Document() const { return m_document; }

private:
    nlohmann::json m_document;
};

}  // namespace sky::test
