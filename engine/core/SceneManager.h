#pragma once
#include <memory>
#include <string>

namespace ls {

struct Scene {
    std::string name;
    int buildIndex = -1;
};

// A scene loading in the background. Its progress climbs over a few frames to 0.9, where it waits for
// allowSceneActivation; the switch happens at the end of a frame, then isDone is true.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;

private:
    friend class SceneManager;
    friend class SceneLoadService;
    std::string scene;
    int stage = 0;
};

// Scene switching for game code. Loads happen at the end of the frame in which they are asked for.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene GetActiveScene();
    static int sceneCountInBuildSettings();
};

}  // namespace ls
