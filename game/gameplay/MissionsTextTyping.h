#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace ls {

// The mission panel: the briefing of the mode or Campaign level, and the OK that starts the play.
class MissionsTextTyping : public Behaviour {
public:
    Ref<Text> txt;
    std::vector<std::string> story;
    Ref<GameObject> arrowForObjective;

    void Awake() override;
    void Start() override;
    // Starts the play once, however often it is pressed before the panel goes.
    void ok();

    template <class B>
    static void Describe(B& b) {
        b.Field("txt", &MissionsTextTyping::txt);
        b.Field("story", &MissionsTextTyping::story);
        b.Field("arrowForObjective", &MissionsTextTyping::arrowForObjective);
        b.Method("ok", &MissionsTextTyping::ok);
    }

private:
    Routine TypeStory();
    bool pressed_ = false;
};

}  // namespace ls
