// Campaign levels the game cannot play as written are refused when the play is set up: one line naming
// the level and what is wrong, and back to the level selection.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Debug.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/gameplay/LevelCheck.h"

namespace ls {
namespace {

using testing::GameplayTest;

class LevelCheckTest : public GameplayTest {
protected:
    // A level with its objects, off as the scene keeps them: a start point and two T-rex, one of them in
    // a group of its own that is off too.
    LevelsData Level() {
        LevelsData l;
        GameObject* objects = GameObject::Create("Level");
        objects->SetActive(false);
        l.LevelsObject = objects;
        l.Playerpos = GameObject::Create("Start", objects->transform())->transform();
        Enemy("Trex", objects);
        GameObject* group = GameObject::Create("Group", objects->transform());
        group->SetActive(false);
        Enemy("Trex", group);
        l.targets = {{"Trex", 2, nullptr}};
        return l;
    }
    static GameObject* Enemy(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->setTag("Enemy");
        return go;
    }
};

TEST_F(LevelCheckTest, EachFaultIsNamedInOneLine) {
    struct Case {
        const char* what;
        std::function<void(LevelsData&)> spoil;
        std::string fault;
    };
    const Case cases[] = {
        {"playable", [](LevelsData&) {}, ""},
        {"no targets", [](LevelsData& l) { l.targets.clear(); }, "no targets"},
        {"a target wanting no kill",
         [](LevelsData& l) {
             l.targets.push_back({"Trex", 0, nullptr});
         },
         "target Trex wants 0 kills"},
        {"no start point", [](LevelsData& l) { l.Playerpos = nullptr; }, "no start point"},
        {"a kind the level lacks",
         [](LevelsData& l) {
             l.targets.push_back({"Raptor", 1, nullptr});
         },
         "target Raptor names no creature in the level"},
        {"a namesake that is no creature",
         [](LevelsData& l) {
             GameObject::Create("Raptor", l.LevelsObject->transform());  // a waypoint, say
             l.targets = {{"Raptor", 1, nullptr}};
         },
         "target Raptor names no creature in the level"},
        {"more kills than creatures",
         [](LevelsData& l) {
             l.targets = {{"Trex", 3, nullptr}};
         },
         "target Trex wants 3 kills but the level has 2"},
        {"a bare record is checked for its targets alone",
         [](LevelsData& l) {
             l.LevelsObject = nullptr;
             l.Playerpos = nullptr;
             l.targets = {{"Stegosaurus", 4, nullptr}};
         },
         ""},
    };
    for (const Case& c : cases) {
        LevelsData l = Level();
        c.spoil(l);
        EXPECT_EQ(LevelFault(l), c.fault) << c.what;
    }
}

TEST_F(LevelCheckTest, TheControllerRefusesTheLevelBeingPlayedWithOneLine) {
    LogCapture log;
    Holders(ModeType::Campaign, 2);
    Build([&](GamePlayScene& g) {
        g.level = {Level(), Level()};
        g.level[1].targets.push_back({"Raptor", 1, nullptr});
    });
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.lines()[0].text.find("Campaign level 2: target Raptor names no creature in the level"),
              std::string::npos)
        << log.lines()[0].text;
    Frames(2);
    EXPECT_EQ(world.activeSceneName(), "LevelSelection");
}

}  // namespace
}  // namespace ls
