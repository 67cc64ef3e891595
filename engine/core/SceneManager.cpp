/*
 * Turns scene loads into requests to the World, either at once or in steps spread over frames.
 * LoadSceneAsync shares an AsyncOperation between the caller, who watches its progress, and the
 * SceneLoadService, whose EndFrame moves it through stages 0, 1 and 2. Build indices are first
 * turned into names, so both ways end in the same request by name.
 */
#include "engine/core/SceneManager.h"

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace ls {

// Steps background loads once per frame: checks the scene, reads its file ahead, then hands it over.
class SceneLoadService final : public Subsystem {
public:
    explicit SceneLoadService(World& w) : world_(w) {}
    void Add(std::shared_ptr<AsyncOperation> op) { ops_.push_back(std::move(op)); }
    // Each call moves an operation on by one stage at most, so progress reads 0.3, 0.9 and 1.0
    // after three calls. With allowSceneActivation off it stays at 0.9 until the caller turns it
    // on.
    void EndFrame() override {
        for (auto it = ops_.begin(); it != ops_.end();) {
            AsyncOperation& op = **it;
            if (op.stage == 0) {
                op.progress = 0.3f;
                op.stage = 1;
            } else if (op.stage == 1) {
                std::string text, err;
                int idx = BuildSettings::Get().Find(op.scene);
                // The index is tested first, so the list is never read at a negative position. A
                // scene must be in the build settings here; a plain file path fails. The text read
                // is not kept.
                if (idx < 0 || !Assets::ReadText(BuildSettings::Get().scenes[idx].path, text, err)) {
                    Debug::LogError(
                        idx < 0
                            ? "Scene '" + op.scene +
                                  "' couldn't be loaded because it has not been added to the build settings"
                            : err);
                    op.failed = true;
                    op.isDone = true;
                    // Drops only the service's share: the caller's pointer still shows failed and
                    // isDone. erase returns the next entry, so the loop must not step on again.
                    it = ops_.erase(it);
                    continue;
                }
                op.progress = 0.9f;
                op.stage = 2;
            } else if (op.stage == 2 && op.allowSceneActivation) {
                // isDone, set below, means that the request was made, not that the new scene has
                // been built.
                world_.RequestSceneLoad(op.scene);
                op.progress = 1.0f;
                op.isDone = true;
                it = ops_.erase(it);
                continue;
            }
            ++it;
        }
    }

private:
    World& world_;
    std::vector<std::shared_ptr<AsyncOperation>> ops_;
};

// The constant exists for its initializer, which registers the service during static
// initialization.
static const bool kSceneLoadRegistered = RegisterSubsystem(
    {"scene-load", 1000, [](World& w) { return std::unique_ptr<Subsystem>(new SceneLoadService(w)); }});

void SceneManager::LoadScene(const std::string& name) {
    World::Get().RequestSceneLoad(name);
}

void SceneManager::LoadScene(int buildIndex) {
    const auto& bs = BuildSettings::Get();
    // Checked before indexing; a bad index is logged and the current scene stays.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(bs.scenes.size())) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    LoadScene(bs.scenes[buildIndex].name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene = name;
    if (auto* s = World::Get().GetSubsystem<SceneLoadService>()) s->Add(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    const auto& bs = BuildSettings::Get();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(bs.scenes.size())) {
        auto op = std::make_shared<AsyncOperation>();
        // Marked as ended from the start, so a caller waiting for isDone does not wait forever.
        // This operation never reaches the service.
        op->failed = op->isDone = true;
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return op;
    }
    return LoadSceneAsync(bs.scenes[buildIndex].name);
}

Scene SceneManager::GetActiveScene() {
    World& w = World::Get();
    return {w.activeSceneName(), w.activeSceneIndex()};
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildSettings::Get().scenes.size());
}

}  // namespace ls
