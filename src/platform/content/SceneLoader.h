#pragma once
// Scene files (content/scenes/<Name>.scene.json): { "objects": [ ...object entries... ] }.
// Reading and checking the JSON may run on a worker thread; building the objects runs on the main thread.

#include "platform/scene/SceneManager.h"

namespace sky {

class SceneLoader final : public SceneSource {
public:
    std::shared_ptr<PreparedScene> Prepare(const std::string& path, std::string& error) const override;
    bool Build(World& world, const PreparedScene& scene, std::string& error) const override;

    /// Builds the objects of a scene document already in memory (tests, tools); `file` names it in errors.
    static bool BuildFromJson(World& world, const nlohmann::json& document, const std::string& file,
                              std::string& error);
};

}  // namespace sky
