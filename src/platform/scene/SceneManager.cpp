#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/scene/World.h"

namespace sky {

namespace {

constexpr float kProgressWhileHeld = 0.9f;

}  // namespace

SceneManager::~SceneManager() {
    if (m_async && m_async->m_pending.valid())
        m_async->m_pending.wait();
}

bool SceneManager::ResolveName(std::string_view nameOrPath, std::string& name, std::string& path) const {
    path = m_settings.ScenePath(nameOrPath);
    const size_t slash = path.find_last_of('/');
    name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos)
        name.resize(dot);
    return true;
}

void SceneManager::LoadScene(int buildIndex) {
    const auto& list = m_settings.BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error(Concat("scene: LoadScene: no scene at build index ", buildIndex, " (the build list has ",
                          list.size(), ")"));
        return;
    }
    m_requested = list[static_cast<size_t>(buildIndex)];
}

void SceneManager::LoadScene(std::string_view nameOrPath) {
    m_requested = std::string(nameOrPath);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const auto& list = m_settings.BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error(Concat("scene: LoadSceneAsync: no scene at build index ", buildIndex));
        return nullptr;
    }
    return LoadSceneAsync(list[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath) {
    if (!m_source) {
        Log::Error("scene: LoadSceneAsync: no scene source installed");
        return nullptr;
    }
    if (m_async) {
        Log::Warning(Concat("scene: LoadSceneAsync: a background load of ", m_async->m_name,
                            " is running; the new request replaces it"));
    }
    auto operation = std::make_shared<AsyncOperation>();
    std::string path;
    ResolveName(nameOrPath, operation->m_name, path);
    const SceneSource* source = m_source.get();
    AsyncOperation* op = operation.get();
    operation->m_pending = std::async(std::launch::async, [source, path, op]() {
        std::string error;
        auto scene = source->Prepare(path, error);
        op->m_error = error;
        op->m_progress = kProgressWhileHeld;
        return scene;
    });
    m_async = operation;
    return operation;
}

bool SceneManager::LoadSceneNow(std::string_view nameOrPath, std::string& error) {
    if (!m_source) {
        error = "scene: no scene source installed";
        return false;
    }
    std::string name, path;
    ResolveName(nameOrPath, name, path);
    auto scene = m_source->Prepare(path, error);
    if (!scene)
        return false;
    return Activate(name, *scene, error);
}

bool SceneManager::Activate(const std::string& name, const PreparedScene& scene, std::string& error) {
    m_world.DestroyAllNow();
    m_activeName = name;
    if (!m_source->Build(m_world, scene, error))
        return false;
    m_world.NotifySceneLoaded();
    Log::Info(Concat("scene: loaded ", name));
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (!m_requested.empty()) {
        const std::string request = std::move(m_requested);
        m_requested.clear();
        std::string error;
        if (!LoadSceneNow(request, error))
            Log::Error(Concat("scene: loading ", request, " failed: ", error));
        return;
    }
    if (!m_async || !m_async->allowSceneActivation)
        return;
    if (m_async->m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    std::shared_ptr<AsyncOperation> operation = std::move(m_async);
    m_async.reset();
    auto scene = operation->m_pending.get();
    std::string error = operation->m_error;
    if (!scene || !Activate(operation->m_name, *scene, error)) {
        Log::Error(Concat("scene: loading ", operation->m_name, " failed: ", error));
    }
    operation->m_progress = 1.0f;
    operation->m_done = true;
}

}  // namespace sky
