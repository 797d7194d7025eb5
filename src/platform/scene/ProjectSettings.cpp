/*
 * Reads the settings JSON into members and answers lookups on them. Load reads the file and hands
 * it to Parse, which refuses unknown sections, applies the ones it understands and finally keeps a
 * copy of the JSON for Section(). Sections are applied as they are read, so a Parse that returns
 * false can leave some members changed and the old JSON in place. Layer names go in before the
 * ignored pairs, which refer to layers by name.
 */
#include "platform/scene/ProjectSettings.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "platform/core/JsonRead.h"
#include "platform/core/Log.h"

namespace sky {

namespace {

bool Fail(std::string& error, const std::string& file, std::string_view path, std::string_view expectation) {
    error = Concat(file, ": ", path, ": expected ", expectation);
    return false;
}

// Every top-level section the game reads; anything else is a typo or a file of another version. A system
// that reads a new section adds it here (Section() asserts it).
constexpr std::string_view kSections[] = {
    "scenes", "sceneFolder", "tags",       "layers",  "ignoredLayerPairs", "content",  "input",
    "audio",  "graphics",    "navigation", "physics", "controls",          "developer"};

std::string SectionList() {
    std::string list;
    for (std::string_view section : kSections)
        list += Concat(list.empty() ? "" : ", ", section);
    return list;
}

// A layer number key: "0".."31" written plainly (no sign, no leading zeros, no spaces).
int LayerNumberOf(const std::string& key) {
    int layer = -1;
    const auto [end, failure] = std::from_chars(key.data(), key.data() + key.size(), layer);
    // The round trip through to_string turns away spellings that from_chars accepts: "07" parses
    // as 7, but "7" differs from "07". Otherwise both keys could name layer 7 in one file.
    if (failure != std::errc() || end != key.data() + key.size() || std::to_string(layer) != key)
        return -1;
    // A key such as "-5" gets this far and comes back as -5, so callers test for a negative
    // result, not for -1.
    return layer < kLayerCount ? layer : -1;
}

// Reads one limit of the "content" section: a whole number in [low, high].
template <typename T>
bool ReadLimit(const nlohmann::json& section, const char* key, T low, T high, T& out, std::string& error,
               const std::string& file) {
    // An absent key is no error: out keeps the value it had.
    if (!section.contains(key))
        return true;
    const auto& value = section[key];
    int64_t number = 0;
    if (!JsonWholeNumber(value, int64_t(low), int64_t(high), number)) {
        return Fail(error, file, Concat("/content/", key),
                    Concat("a whole number in ", low, "..", high, ", found ", JsonPreview(value)));
    }
    out = static_cast<T>(number);
    return true;
}

bool ReadContentLimits(const nlohmann::json& section, const std::string& file, ReadLimits& limits,
                       std::string& error) {
    if (!section.is_object())
        return Fail(error, file, "/content", "an object of reading limits");
    // Unknown keys are refused here because ReadLimit looks only for the name it is given and
    // would pass over a misspelt one.
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (it.key() != "maxFileBytes" && it.key() != "maxJsonDepth" && it.key() != "maxObjectsPerLoad")
            return Fail(error, file, "/content/" + JsonPointerKey(it.key()),
                        "one of maxFileBytes, maxJsonDepth, maxObjectsPerLoad");
    }
    return ReadLimit<uint64_t>(section, "maxFileBytes", 1, uint64_t(1) << 40, limits.maxFileBytes, error,
                               file) &&
           ReadLimit<int>(section, "maxJsonDepth", 8, 1000, limits.maxJsonDepth, error, file) &&
           ReadLimit<int64_t>(section, "maxObjectsPerLoad", 1, int64_t(1) << 32, limits.maxObjectsPerLoad,
                              error, file);
}

bool HasNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

}  // namespace

bool ProjectSettings::Load(const std::string& path, std::string& error) {
    nlohmann::json json;
    // The file is read under the limits held before the call; its own "content" section counts
    // from the next read on.
    return ReadJsonFile(path, m_limits, json, error) && Parse(json, path, error);
}

bool ProjectSettings::Parse(const nlohmann::json& json, const std::string& file, std::string& error) {
    if (!json.is_object())
        return Fail(error, file, "/", "an object");
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (std::find(std::begin(kSections), std::end(kSections), it.key()) == std::end(kSections))
            return Fail(error, file, "/" + JsonPointerKey(it.key()),
                        Concat("one of the sections ", SectionList()));
    }
    if (json.contains("content") && !ReadContentLimits(json["content"], file, m_limits, error))
        return false;
    // Filled again on each Parse that gets this far, so pairs switched off earlier, by a file or
    // by SetLayersCollide, collide again even when this file has no ignoredLayerPairs.
    m_collision.fill(0xFFFFFFFFu);
    if (json.contains("scenes")) {
        const auto& scenes = json["scenes"];
        if (!scenes.is_array())
            return Fail(error, file, "/scenes", "a list of scene names");
        m_buildList.clear();
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (!scenes[i].is_string() || scenes[i].get_ref<const std::string&>().empty() ||
                HasNul(scenes[i].get<std::string>()))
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
            if (!tags[i].is_string() || tags[i].get_ref<const std::string&>().empty() ||
                HasNul(tags[i].get<std::string>()))
                return Fail(error, file, Concat("/tags/", i), "a tag name (not empty, no NUL character)");
            // Names add to the built-in tags and repeats are dropped: on a fresh object ["Player",
            // "Enemy"] adds just Enemy.
            if (!IsKnownTag(tags[i].get<std::string>()))
                m_tags.push_back(tags[i].get<std::string>());
        }
    }
    if (json.contains("layers")) {
        const auto& layers = json["layers"];
        if (!layers.is_object())
            return Fail(error, file, "/layers", "an object of layer number to name");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            const std::string where = "/layers/" + JsonPointerKey(it.key());
            const int layer = LayerNumberOf(it.key());
            if (layer < 0)
                return Fail(error, file, where, "a layer number 0..31 as the key");
            if (!it.value().is_string() || HasNul(it.value().get<std::string>()))
                return Fail(error, file, where, "a layer name (no NUL character)");
            m_layers[static_cast<size_t>(layer)] = it.value().get<std::string>();
        }
        // Runs after all keys are stored, so two layers can trade names in one file. Built-in
        // names count as well: "10": "Water" clashes with layer 4 unless the file also renames
        // layer 4. Empty names may repeat.
        for (int a = 0; a < kLayerCount; ++a) {
            const std::string& name = m_layers[static_cast<size_t>(a)];
            for (int b = a + 1; b < kLayerCount && !name.empty(); ++b) {
                if (m_layers[static_cast<size_t>(b)] == name) {
                    return Fail(error, file, Concat("/layers/", b),
                                Concat("a layer name used once, but \"", name, "\" also names layer ", a));
                }
            }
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

// With the default root and folder, "Intro" becomes "./content/scenes/Intro.scene.json" and
// "demo/Intro.json" becomes "./demo/Intro.json". A name with a slash is taken as a path even
// without ".json", and no suffix is added to it. A leading slash bypasses the root.
std::string ProjectSettings::ScenePath(std::string_view name) const {
    if (name.starts_with("/"))
        return std::string(name);
    if (name.find('/') != std::string_view::npos || name.ends_with(".json"))
        return Concat(m_root, "/", name);
    return Concat(m_root, "/", m_sceneFolder, "/", name, ".scene.json");
}

// A name listed twice gives its first index.
int ProjectSettings::BuildIndexOf(std::string_view name) const {
    auto it = std::find(m_buildList.begin(), m_buildList.end(), name);
    return it == m_buildList.end() ? -1 : static_cast<int>(it - m_buildList.begin());
}

int ProjectSettings::LayerByName(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this test an empty name would find the first
    // of them, layer 3 by default.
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

// Both rows are written to keep the matrix symmetric: for layers 4 and 5 that is bit 5 of row 4
// and bit 4 of row 5. Equal layers are allowed and set whether a layer collides with itself. Both
// numbers must be in 0..31, as nothing here checks them.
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

// The reference points into m_json or at the shared empty object, so one taken before a later
// successful Parse must not be used after it. Parse checks only the name of sections it does not
// read itself, so their values may be of any JSON type.
const nlohmann::json& ProjectSettings::Section(std::string_view name) const {
    static const nlohmann::json empty = nlohmann::json::object();
    assert(std::find(std::begin(kSections), std::end(kSections), name) != std::end(kSections) &&
           "a section the settings reader refuses");
    auto it = m_json.find(name);
    return it == m_json.end() ? empty : *it;
}

}  // namespace sky
