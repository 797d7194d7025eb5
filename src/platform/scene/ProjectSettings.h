#pragma once
// The project settings file (content/settings/project.json): the build list of scenes, tags, layer names,
// the layer collision matrix and each subsystem's own section (input, audio, graphics, navigation...).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/scene/LayerMask.h"

namespace sky {

class ProjectSettings {
public:
    /// Reads the file; on failure returns false with a message naming the file, JSON path and expectation.
    bool Load(const std::string& path, std::string& error);
    /// Same, from JSON already in memory (tests); `file` names it in errors.
    bool Parse(const nlohmann::json& json, const std::string& file, std::string& error);

    /// Scene names in build order; the index in this list is the scene's build index.
    const std::vector<std::string>& BuildList() const { return m_buildList; }
    /// The scene file of a build-list name (<sceneFolder>/<name>.scene.json, by default under
    /// content/scenes); a path is taken as it is, relative to the project root.
    std::string ScenePath(std::string_view name) const;
    int BuildIndexOf(std::string_view name) const;

    /// Layer number of a name, or −1.
    int LayerByName(std::string_view name) const;
    const std::string& LayerName(int layer) const { return m_layers[static_cast<size_t>(layer)]; }
    bool IsKnownTag(std::string_view tag) const;
    /// Whether colliders on the two layers touch (a symmetric matrix; all pairs collide by default).
    bool LayersCollide(int a, int b) const { return (m_collision[static_cast<size_t>(a)] >> b) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);

    /// A subsystem's own section ("input", "audio", "navigation", ...); an empty object when absent.
    const nlohmann::json& Section(std::string_view name) const;
    /// How large, deep and many the files and objects of one load may be (the "content" section).
    const ReadLimits& Limits() const { return m_limits; }
    /// The folder that holds content/ (asset paths are relative to it).
    const std::string& Root() const { return m_root; }
    void SetRoot(std::string root) { m_root = std::move(root); }

private:
    std::string m_root = ".";
    std::string m_sceneFolder = "content/scenes";
    ReadLimits m_limits;
    std::vector<std::string> m_buildList;
    std::vector<std::string> m_tags = {"Untagged", "MainCamera", "Player"};
    std::array<std::string, kLayerCount> m_layers = {"Default", "TransparentFX", "Ignore Raycast",
                                                     "",        "Water",         "UI"};
    std::array<uint32_t, kLayerCount> m_collision = AllLayersCollide();
    static constexpr std::array<uint32_t, kLayerCount> AllLayersCollide() {
        std::array<uint32_t, kLayerCount> all{};
        all.fill(0xFFFFFFFFu);
        return all;
    }
    nlohmann::json m_json = nlohmann::json::object();
};

}  // namespace sky
