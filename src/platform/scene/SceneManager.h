#pragma once
// Scene loading by build index, name or file path. A load replaces every object of the world at the end of the
// frame (step 7), after every hook of the frame has run; statics of gameplay classes are untouched. A
// background load reads and checks the file on a worker thread and, while activation is held back, waits
// with progress 0.9 until allowed. LoadSceneNow is for start-up and tests only: called from inside a frame
// (a hook) it asserts in the test build, and in Release the load waits for the end of the frame.

#include <atomic>
#include <future>
#include <memory>
#include <optional>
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

/// A scene as the manager names it: its name (the file name without ".scene.json") and its file.
struct SceneRef {
    std::string name;
    std::string path;
};

class SceneManager {
public:
    SceneManager(World& world, const ProjectSettings& settings) : m_world(world), m_settings(settings) {}
    ~SceneManager();

    void SetSource(std::unique_ptr<SceneSource> source) { m_source = std::move(source); }

    /// The scene a build index, a name of the build list (or of the scene folder), a string of digits (a
    /// build index) or a file path names; false with a message for an empty name or an index outside the
    /// build list. Whether the file exists is found out by loading it.
    bool Resolve(std::string_view nameIndexOrPath, SceneRef& scene, std::string& error) const;
    bool Resolve(int buildIndex, SceneRef& scene, std::string& error) const;

    /// Requests a load; it takes effect at the end of the frame. An unknown name or index logs an error.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view nameIndexOrPath);
    /// Starts reading in the background; the returned operation lives until the scene is active (null, with
    /// an error logged, when the scene cannot be resolved).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameIndexOrPath);

    /// Loads now, between frames (start-up and tests); false with a message on failure, the world left empty.
    bool LoadSceneNow(std::string_view nameIndexOrPath, std::string& error);

    const std::string& ActiveSceneName() const { return m_activeName; }
    /// Build index of the active scene, or −1 for a scene loaded by path.
    int ActiveSceneIndex() const { return m_settings.BuildIndexOf(m_activeName); }
    int SceneCountInBuildSettings() const { return static_cast<int>(m_settings.BuildList().size()); }

    /// Step 7: performs a requested load, or activates a finished background load that is allowed to.
    void ApplyPendingLoad();
    bool HasPendingLoad() const { return m_requested.has_value() || m_async != nullptr; }
    /// Blocks until a running background read is finished, so that the next frame's step 7 activates it
    /// (when allowed). For tests and tools that must not let the machine's speed decide in which frame a
    /// load lands; the game itself never waits.
    void WaitForBackgroundRead() const;

private:
    /// The scene, or nothing with the error logged under the caller's name.
    template <typename Request>
    std::optional<SceneRef> ResolveOrLog(const Request& request, std::string_view caller) const;
    /// A build-list name (even one of digits), a scene folder name or a path: never a build index.
    SceneRef NamedScene(std::string_view nameOrPath) const;
    bool Load(const SceneRef& scene, std::string& error);
    std::shared_ptr<AsyncOperation> StartAsync(SceneRef scene);
    bool Activate(const std::string& name, const PreparedScene& scene, std::string& error);

    World& m_world;
    const ProjectSettings& m_settings;
    std::unique_ptr<SceneSource> m_source;
    std::string m_activeName;
    std::optional<SceneRef> m_requested;
    std::shared_ptr<AsyncOperation> m_async;
    bool m_loading = false;  ///< a load is replacing the objects (its hooks may not load again at once)
};

}  // namespace sky
