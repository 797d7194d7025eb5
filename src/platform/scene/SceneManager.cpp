/*
 * Turns a build index, name or path into a scene file and replaces the world's objects with that
 * scene's. LoadScene only records a request and LoadSceneAsync starts a read on a worker thread;
 * ApplyPendingLoad carries out either later, while LoadSceneNow loads at once between frames.
 * These routes meet in Activate, which empties the world, builds the prepared scene and notifies
 * the world. A source has to be set before a load can succeed.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

// Stored when Prepare returns, whether or not it succeeded; the worker reports no steps between 0
// and this value.
constexpr float kProgressWhileHeld = 0.9f;

}  // namespace

SceneManager::~SceneManager() {
    // The worker uses the source and the operation through raw pointers, so this read has to end
    // before the members are destroyed.
    if (m_async && m_async->m_pending.valid())
        m_async->m_pending.wait();
}

namespace {

template <typename Index>
std::string NoSceneAt(const Index& index, size_t sceneCount) {
    // Handled apart because sceneCount - 1 would wrap round to a huge number for an empty list.
    if (sceneCount == 0)
        return Concat("no scene at build index ", index, " (the build list is empty)");
    return Concat("no scene at build index ", index, " (expected 0..", sceneCount - 1, ": the build list has ",
                  sceneCount, " scenes)");
}

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool SceneManager::Resolve(int buildIndex, SceneRef& scene, std::string& error) const {
    const auto& list = m_settings.BuildList();
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
        error = NoSceneAt(buildIndex, list.size());
        return false;
    }
    scene = NamedScene(list[static_cast<size_t>(buildIndex)]);
    return true;
}

bool SceneManager::Resolve(std::string_view nameIndexOrPath, SceneRef& scene, std::string& error) const {
    if (nameIndexOrPath.empty()) {
        error = "no scene named \"\" (expected a build index, a scene name or a scene file path)";
        return false;
    }
    // With three scenes in the list, "2" and "02" both give the third, and "3" is refused. A
    // number too large for size_t fails in from_chars and gets the same message. "-1" is not all
    // digits, so it goes on as a name.
    if (IsDigits(nameIndexOrPath)) {
        const auto& list = m_settings.BuildList();
        size_t index = 0;
        const char* first = nameIndexOrPath.data();
        const char* last = first + nameIndexOrPath.size();
        const auto [end, failure] = std::from_chars(first, last, index);
        if (failure != std::errc() || end != last || index >= list.size()) {
            error = NoSceneAt(nameIndexOrPath, list.size());
            return false;
        }
        scene = NamedScene(list[index]);
        return true;
    }
    scene = NamedScene(nameIndexOrPath);
    return true;
}

SceneRef SceneManager::NamedScene(std::string_view nameOrPath) const {
    SceneRef scene;
    scene.path = m_settings.ScenePath(nameOrPath);
    const size_t slash = scene.path.find_last_of('/');
    scene.name = scene.path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Cuts at the first dot, so "Intro.scene.json" and "Intro.v2.json" both give "Intro".
    if (const size_t dot = scene.name.find('.'); dot != std::string::npos)
        scene.name.resize(dot);
    return scene;
}

template <typename Request>
std::optional<SceneRef> SceneManager::ResolveOrLog(const Request& request, std::string_view caller) const {
    SceneRef scene;
    std::string error;
    if (!Resolve(request, scene, error)) {
        Log::Error(Concat("scene: ", caller, ": ", error));
        return std::nullopt;
    }
    return scene;
}

void SceneManager::LoadScene(int buildIndex) {
    // The last request before ApplyPendingLoad wins; one that cannot be resolved leaves an earlier
    // request standing.
    if (auto scene = ResolveOrLog(buildIndex, "LoadScene"))
        m_requested = std::move(scene);
}

void SceneManager::LoadScene(std::string_view nameIndexOrPath) {
    if (auto scene = ResolveOrLog(nameIndexOrPath, "LoadScene"))
        m_requested = std::move(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto scene = ResolveOrLog(buildIndex, "LoadSceneAsync");
    return scene ? StartAsync(std::move(*scene)) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameIndexOrPath) {
    auto scene = ResolveOrLog(nameIndexOrPath, "LoadSceneAsync");
    return scene ? StartAsync(std::move(*scene)) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(SceneRef scene) {
    if (!m_source) {
        Log::Error("scene: LoadSceneAsync: no scene source installed");
        return nullptr;
    }
    if (m_async) {
        Log::Warning(Concat("scene: LoadSceneAsync: a background load of ", m_async->m_name,
                            " is running; the new request replaces it"));
    }
    auto operation = std::make_shared<AsyncOperation>();
    operation->m_name = std::move(scene.name);
    const SceneSource* source = m_source.get();
    AsyncOperation* op = operation.get();
    operation->m_pending = std::async(std::launch::async, [source, path = std::move(scene.path), op]() {
        std::string error;
        auto prepared = source->Prepare(path, error);
        op->m_error = error;
        op->m_progress = kProgressWhileHeld;
        return prepared;
    });
    m_async = operation;
    return operation;
}

bool SceneManager::LoadSceneNow(std::string_view nameIndexOrPath, std::string& error) {
    SceneRef scene;
    if (!Resolve(nameIndexOrPath, scene, error))
        return false;
    // Replacing the objects while the frame (or another load) walks them would pull them out from under it.
    const bool betweenFrames = !m_world.InFrame() && !m_loading;
    SKY_ASSERT(betweenFrames, "LoadSceneNow called from inside a frame or a load; hooks call LoadScene");
    if (!betweenFrames) {
        Log::Error(Concat("scene: LoadSceneNow(", scene.name,
                          ") called from inside a frame; the load happens at the end of the frame"));
        // True here means accepted, not loaded: if the load fails later, that is only logged.
        m_requested = std::move(scene);
        return true;
    }
    return Load(scene, error);
}

bool SceneManager::Load(const SceneRef& scene, std::string& error) {
    if (!m_source) {
        error = "scene: no scene source installed";
        return false;
    }
    // Prepared before anything is destroyed, so a file that cannot be read or checked leaves the
    // current objects in place.
    auto prepared = m_source->Prepare(scene.path, error);
    if (!prepared)
        return false;
    return Activate(scene.name, *prepared, error);
}

bool SceneManager::Activate(const std::string& name, const PreparedScene& scene, std::string& error) {
    m_loading = true;
    m_world.DestroyAllNow();
    // Set before Build, so code that runs while the objects are built sees the new name. It stays
    // set if Build fails, by which time the old objects are gone.
    m_activeName = name;
    const bool built = m_source->Build(m_world, scene, error);
    m_loading = false;
    if (!built)
        return false;
    m_world.NotifySceneLoaded();
    Log::Info(Concat("scene: loaded ", name));
    return true;
}

void SceneManager::WaitForBackgroundRead() const {
    if (m_async && m_async->m_pending.valid())
        m_async->m_pending.wait();
}

void SceneManager::ApplyPendingLoad() {
    if (m_requested) {
        // Taken out before loading, so a LoadScene call made by a hook during the load is kept for
        // the next ApplyPendingLoad instead of being wiped.
        const SceneRef request = std::move(*m_requested);
        m_requested.reset();
        std::string error;
        if (!Load(request, error))
            Log::Error(Concat("scene: loading ", request.name, " failed: ", error));
        // A background load stays in m_async for a later call and then replaces the scene loaded
        // here.
        return;
    }
    if (!m_async || !m_async->allowSceneActivation)
        return;
    if (m_async->m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // Emptied before Activate, so a LoadSceneAsync call made during activation can install its own
    // operation and have it kept.
    std::shared_ptr<AsyncOperation> operation = std::move(m_async);
    m_async.reset();
    auto scene = operation->m_pending.get();
    // The worker writes this before its result becomes ready, so reading it after get() needs no
    // lock.
    std::string error = operation->m_error;
    if (!scene || !Activate(operation->m_name, *scene, error)) {
        Log::Error(Concat("scene: loading ", operation->m_name, " failed: ", error));
    }
    // Also reached after a failure, so code that polls IsDone stops waiting.
    operation->m_progress = 1.0f;
    operation->m_done = true;
}

}  // namespace sky
