#pragma once
// Scene files (content/scenes/<Name>.scene.json): { "objects": [ ...object entries... ] }.
// Reading and checking the JSON may run on a worker thread; building the objects runs on the main thread.

#include "platform/core/Files.h"
#include "platform/scene/SceneManager.h"

namespace sky {

class SceneLoader final : public SceneSource {
public:
    /// Scene files are read within these limits (templates within those of the world's settings).
    explicit SceneLoader(ReadLimits limits = {}) : m_limits(limits) {}

    std::shared_ptr<PreparedScene> Prepare(const std::string& path, std::string& error) const override;
    bool Build(World& world, const PreparedScene& scene, std::string& error) const override;

    /// Builds the objects of a scene document already in memory (tests, tools); `file` names it in errors.
    static bool BuildFromJson(World& world, const nlohmann::json& document, const std::string& file,
                              std::string& error);

private:
    ReadLimits m_limits;
};

}  // namespace sky
