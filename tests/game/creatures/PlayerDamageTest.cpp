// Plain damage on the player: the pain flash, the hit sound and the side the hit came from.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/creatures/CreatureTestKit.h"
#include "game/gameplay/DamageIndicator.h"
#include "game/gameplay/PainFade.h"
#include "game/player/FPSControllerKit.h"

using namespace ls;
using ls::testing::CreatureTest;

namespace {

// Hits a player directly through ApplyDamage and reads the pictures, the overlay and the sound
// source straight afterwards. The constructor wires the four side pictures to the indicator and
// the pain overlay to the damage manager, then runs one frame before a test begins. The player is
// turned by 30 degrees and attackers are turned relative to that, so a check that used world
// directions instead of the look would fail.
class PlayerDamageTest : public CreatureTest {
protected:
    PlayerDamageTest() {
        // The real indicator with its four pictures, and the real pain overlay.
        GameObject* sides = GameObject::Create("Indicator");
        indicator = sides->AddComponent<DamageIndicator>();
        // The loop variable is a reference, so each new picture lands in the member array. All
        // start switched off, so one found on later was switched on by a hit.
        for (Image*& picture : pictures) {
            picture = GameObject::Create("Side", sides->transform())->AddComponent<Image>();
            picture->setEnabled(false);
        }
        // This order fixes the codes that Shown returns: 1 front, 2 back, 3 right, 4 left.
        indicator->frontHit = pictures[0];
        indicator->backHit = pictures[1];
        indicator->rightHit = pictures[2];
        indicator->leftHit = pictures[3];
        painObject = GameObject::Create("Pain");
        overlay = painObject->AddComponent<Image>();
        overlay->setEnabled(false);
        pain = painObject->AddComponent<PainFade>();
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
    // Only the rotation is set, because the side shown depends on where the attacker faces and not
    // on where it stands.
    GameObject* Attacker(float yawFromLook) {
        GameObject* a = GameObject::Create("Attacker");
        a->transform()->setRotation(Quaternion::Euler(0, 30 + yawFromLook, 0));
        return a;
    }

    // The side shown, 1 to 4, or 0 when no picture is on; each picture is hidden again first.
    int Shown() {
        int side = 0;
        for (int i = 0; i < 4; ++i)
            if (pictures[i]->enabled()) side = i + 1;
        for (Image* p : pictures) p->setEnabled(false);
        return side;
    }

    DamageIndicator* indicator = nullptr;
    Image* pictures[4] = {};
    GameObject* painObject = nullptr;
    Image* overlay = nullptr;
    PainFade* pain = nullptr;
    GameObject* player = nullptr;
    AudioSource* source = nullptr;
    DamageManagerKit* dm = nullptr;
};

TEST_F(PlayerDamageTest, IndicatorShowsTheSideOfTheAttackersFacing) {
    // An attacker facing the same way as the player (0) hits from behind, and one facing against
    // the look (180) hits from the front. The sides are not mirror images: 50 already gives left,
    // while -50 still gives back.
    const std::pair<float, int> cases[] = {{0, 2}, {180, 1}, {50, 4}, {-50, 2}, {-90, 3}, {90, 4}};
    for (auto [yaw, code] : cases) {
        dm->ApplyDamage(1, Attacker(yaw));
        EXPECT_EQ(Shown(), code) << yaw;
    }
    dm->ApplyDamage(1);
    EXPECT_EQ(Shown(), 0) << "no attacker, no direction";
}

TEST_F(PlayerDamageTest, PainFlashAndHitSoundWaitForARunningFlash) {
    dm->ApplyDamage(10);
    EXPECT_TRUE(pain->IsFading());
    EXPECT_TRUE(overlay->enabled());
    EXPECT_EQ(dm->hp, 90);
    EXPECT_TRUE(source->isPlaying());

    // Stopped by hand, so that a playing source after the second hit could only mean a new sound.
    source->Stop();
    dm->ApplyDamage(10);
    EXPECT_FALSE(source->isPlaying()) << "no new hit sound while the flash runs";
    Frames(51);  // the one flash ends a second after the first hurt
    EXPECT_FALSE(pain->IsFading());
    EXPECT_FALSE(overlay->enabled());

    // The first flash is over by now, so the sound is free to play again even though the hidden
    // overlay starts no flash.
    painObject->SetActive(false);
    dm->ApplyDamage(10);
    EXPECT_FALSE(pain->IsFading()) << "a hidden overlay does not flash";
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
