// Plain damage on the player: the pain flash, the hit sound and the side the hit came from.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/creatures/CreatureTestKit.h"
#include "game/gameplay/PainFade.h"
#include "game/player/FPSControllerKit.h"

using namespace ls;
using ls::testing::CreatureTest;
using ls::testing::RecordingIndicator;

namespace {

struct RecordingPain : PainFade {
    bool fading = false;
    int flashes = 0;
    bool IsFading() const override { return fading; }
    void StartFader() override { ++flashes; }
};

class PlayerDamageTest : public CreatureTest {
protected:
    PlayerDamageTest() {
        indicator = GameObject::Create("Indicator")->AddComponent<RecordingIndicator>();
        painObject = GameObject::Create("Pain");
        pain = painObject->AddComponent<RecordingPain>();
        player = GameObject::Create("Player");
        player->setTag("Player");
        player->transform()->setRotation(Quaternion::Euler(0, 30, 0));  // the look of the controller
        player->AddComponent<FPSControllerKit>();
        source = player->AddComponent<AudioSource>();
        dm = player->AddComponent<DamageManagerKit>();
        dm->fader = pain;
        std::string err;
        dm->hitsound = {AudioClip::Synthesize("synth:click", err)};
        Frames(1);
    }
    GameObject* Attacker(float yawFromLook) {
        GameObject* a = GameObject::Create("Attacker");
        a->transform()->setRotation(Quaternion::Euler(0, 30 + yawFromLook, 0));
        return a;
    }

    RecordingIndicator* indicator = nullptr;
    GameObject* painObject = nullptr;
    RecordingPain* pain = nullptr;
    GameObject* player = nullptr;
    AudioSource* source = nullptr;
    DamageManagerKit* dm = nullptr;
};

TEST_F(PlayerDamageTest, IndicatorShowsTheSideOfTheAttackersFacing) {
    const std::pair<float, int> cases[] = {{0, 2}, {180, 1}, {50, 4}, {-50, 2}, {-90, 3}, {90, 4}};
    for (auto [yaw, code] : cases) {
        indicator->shown.clear();
        dm->ApplyDamage(1, Attacker(yaw));
        ASSERT_EQ(indicator->shown.size(), 1u) << yaw;
        EXPECT_EQ(indicator->shown[0], code) << yaw;
    }
    indicator->shown.clear();
    dm->ApplyDamage(1);
    EXPECT_TRUE(indicator->shown.empty()) << "no attacker, no direction";
}

TEST_F(PlayerDamageTest, PainFlashAndHitSoundWaitForARunningFlash) {
    dm->ApplyDamage(10);
    EXPECT_EQ(pain->flashes, 1);
    EXPECT_EQ(dm->hp, 90);
    EXPECT_TRUE(source->isPlaying());

    source->Stop();
    pain->fading = true;
    dm->ApplyDamage(10);
    EXPECT_FALSE(source->isPlaying()) << "no new hit sound while the flash runs";
    EXPECT_EQ(pain->flashes, 2) << "the flash itself ignores a second start";

    painObject->SetActive(false);
    dm->ApplyDamage(10);
    EXPECT_EQ(pain->flashes, 2);
}

}  // namespace
