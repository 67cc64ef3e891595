#pragma once
// The shipped gameplay scene played in one chosen environment: Campaign level 1 under the testing set-up,
// with the level table pointing level 1 at the environment, and the mission panel's OK pressed.
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/JsonAsset.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace ls::testing {

inline bool LoadEnvironmentPlay(World& world, int environment, std::string& error) {
    std::string text;
    if (!Assets::ReadText("scenes/GameplayScene.json", text, error)) return false;
    Json doc;
    if (!ParseJsonText(text, doc, error)) return false;
    bool found = false;
    for (Json& o : doc["objects"]) {
        if (o["name"] == "GamePlay") o["components"][0]["testing"] = true;
        if (o["name"] == "World")
            for (Json& c : o["components"])
                if (c["type"] == "EnvironmentSetting") {
                    c["levelEnvironment"] = Json::array({{{"level", 1}, {"environmentNum", environment}}});
                    found = true;
                }
    }
    if (!found) return error = "GameplayScene has no EnvironmentSetting on its World", false;
    if (!world.LoadSceneDocument(doc, "GameplayScene", error)) return false;
    world.RunFrames(1);
    GameObject* ok = GameObject::Find("OK");
    if (!ok || !ok->GetComponent<Button>()) return error = "no mission panel OK button", false;
    ok->GetComponent<Button>()->onClick.Invoke();
    world.RunFrames(2);
    return true;
}

}  // namespace ls::testing
