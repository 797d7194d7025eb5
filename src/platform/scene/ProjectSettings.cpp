#include "platform/scene/ProjectSettings.h"

#include <algorithm>
#include <fstream>

#include "platform/core/Log.h"

namespace sky {

namespace {

bool Fail(std::string& error, const std::string& file, std::string_view path, std::string_view expectation) {
    error = Concat(file, ": ", path, ": expected ", expectation);
    return false;
}

}  // namespace

bool ProjectSettings::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = Concat(path, ": cannot open the project settings file");
        return false;
    }
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        error = Concat(path, ": not valid JSON");
        return false;
    }
    return Parse(json, path, error);
}

bool ProjectSettings::Parse(const nlohmann::json& json, const std::string& file, std::string& error) {
    if (!json.is_object())
        return Fail(error, file, "/", "an object");
    m_collision.fill(0xFFFFFFFFu);
    if (json.contains("scenes")) {
        const auto& scenes = json["scenes"];
        if (!scenes.is_array())
            return Fail(error, file, "/scenes", "a list of scene names");
        m_buildList.clear();
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (!scenes[i].is_string())
                return Fail(error, file, Concat("/scenes/", i), "a scene name");
            m_buildList.push_back(scenes[i].get<std::string>());
        }
    }
    if (json.contains("sceneFolder")) {
        if (!json["sceneFolder"].is_string())
            return Fail(error, file, "/sceneFolder", "a folder path");
        m_sceneFolder = json["sceneFolder"].get<std::string>();
    }
    if (json.contains("tags")) {
        const auto& tags = json["tags"];
        if (!tags.is_array())
            return Fail(error, file, "/tags", "a list of tag names");
        for (size_t i = 0; i < tags.size(); ++i) {
            if (!tags[i].is_string())
                return Fail(error, file, Concat("/tags/", i), "a tag name");
            if (!IsKnownTag(tags[i].get<std::string>()))
                m_tags.push_back(tags[i].get<std::string>());
        }
    }
    if (json.contains("layers")) {
        const auto& layers = json["layers"];
        if (!layers.is_object())
            return Fail(error, file, "/layers", "an object of layer number to name");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            int layer = -1;
            try {
                layer = std::stoi(it.key());
            } catch (const std::exception&) {
            }
            if (layer < 0 || layer >= kLayerCount || std::to_string(layer) != it.key()) {
                return Fail(error, file, "/layers/" + it.key(), "a layer number 0..31 as the key");
            }
            if (!it.value().is_string())
                return Fail(error, file, "/layers/" + it.key(), "a layer name");
            m_layers[static_cast<size_t>(layer)] = it.value().get<std::string>();
        }
    }
    if (json.contains("ignoredLayerPairs")) {
        const auto& pairs = json["ignoredLayerPairs"];
        if (!pairs.is_array())
            return Fail(error, file, "/ignoredLayerPairs", "a list of [layer, layer] pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto& pair = pairs[i];
            const std::string where = Concat("/ignoredLayerPairs/", i);
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                return Fail(error, file, where, "a pair of layer names");
            }
            const int a = LayerByName(pair[0].get<std::string>());
            const int b = LayerByName(pair[1].get<std::string>());
            if (a < 0 || b < 0)
                return Fail(error, file, where, "names of layers declared under /layers");
            SetLayersCollide(a, b, false);
        }
    }
    m_json = json;
    return true;
}

std::string ProjectSettings::ScenePath(std::string_view name) const {
    if (name.starts_with("/"))
        return std::string(name);
    if (name.find('/') != std::string_view::npos || name.ends_with(".json"))
        return Concat(m_root, "/", name);
    return Concat(m_root, "/", m_sceneFolder, "/", name, ".scene.json");
}

int ProjectSettings::BuildIndexOf(std::string_view name) const {
    auto it = std::find(m_buildList.begin(), m_buildList.end(), name);
    return it == m_buildList.end() ? -1 : static_cast<int>(it - m_buildList.begin());
}

int ProjectSettings::LayerByName(std::string_view name) const {
    if (name.empty())
        return -1;
    for (int i = 0; i < kLayerCount; ++i) {
        if (m_layers[static_cast<size_t>(i)] == name)
            return i;
    }
    return -1;
}

bool ProjectSettings::IsKnownTag(std::string_view tag) const {
    return std::find(m_tags.begin(), m_tags.end(), tag) != m_tags.end();
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    auto set = [&](int x, int y) {
        if (collide) {
            m_collision[static_cast<size_t>(x)] |= 1u << y;
        } else {
            m_collision[static_cast<size_t>(x)] &= ~(1u << y);
        }
    };
    set(a, b);
    set(b, a);
}

const nlohmann::json& ProjectSettings::Section(std::string_view name) const {
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = m_json.find(name);
    return it == m_json.end() ? empty : *it;
}

}  // namespace sky
