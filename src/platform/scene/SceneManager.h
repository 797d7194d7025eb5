#pragma once
// Scene loading by build index or name. A load replaces every object of the world at the end of the frame
// (step 7); statics of gameplay classes are untouched. A background load reads and checks the file on a
// worker thread and, while activation is held back, waits with progress 0.9 until allowed.

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/ProjectSettings.h"

namespace sky {

class World;

/// A scene read and checked, ready to be built into a world (made by the content module).
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
};

/// Turns scene files into objects. Prepare may run on a worker thread; Build runs on the main thread.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::shared_ptr<PreparedScene> Prepare(const std::string& path, std::string& error) const = 0;
    virtual bool Build(World& world, const PreparedScene& scene, std::string& error) const = 0;
};

/// Progress of a background load.
class AsyncOperation {
public:
    /// 0..0.9 while reading, 0.9 while activation is held back, 1 once the scene is active.
    float Progress() const { return m_progress.load(); }
    bool IsDone() const { return m_done.load(); }
    /// While false the loaded scene waits; set it to true to let the scene replace the current one.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::atomic<float> m_progress{0.0f};
    std::atomic<bool> m_done{false};
    std::string m_name;
    std::future<std::shared_ptr<PreparedScene>> m_pending;
    std::string m_error;
};

class SceneManager {
public:
    SceneManager(World& world, const ProjectSettings& settings) : m_world(world), m_settings(settings) {}
    ~SceneManager();

    void SetSource(std::unique_ptr<SceneSource> source) { m_source = std::move(source); }

    /// Requests a load; it takes effect at the end of the frame. An unknown name or index logs an error.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view nameOrPath);
    /// Starts reading in the background; the returned operation lives until the scene is active.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    /// Loads now (start-up and tests); false with a message on failure, the world left empty.
    bool LoadSceneNow(std::string_view nameOrPath, std::string& error);

    const std::string& ActiveSceneName() const { return m_activeName; }
    /// Build index of the active scene, or −1 for a scene loaded by path.
    int ActiveSceneIndex() const { return m_settings.BuildIndexOf(m_activeName); }
    int SceneCountInBuildSettings() const { return static_cast<int>(m_settings.BuildList().size()); }

    /// Step 7: performs a requested load, or activates a finished background load that is allowed to.
    void ApplyPendingLoad();
    bool HasPendingLoad() const { return !m_requested.empty() || m_async != nullptr; }

private:
    bool ResolveName(std::string_view nameOrPath, std::string& name, std::string& path) const;
    bool Activate(const std::string& name, const PreparedScene& scene, std::string& error);

    World& m_world;
    const ProjectSettings& m_settings;
    std::unique_ptr<SceneSource> m_source;
    std::string m_activeName;
    std::string m_requested;
    std::shared_ptr<AsyncOperation> m_async;
};

}  // namespace sky
