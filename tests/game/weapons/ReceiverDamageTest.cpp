// Hit receivers: zone damage arithmetic, the damage each receiver hands its creature, effects and the
// impact sound.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "game/creatures/CreatureTestKit.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Hit_BodyKit.h"
#include "game/weapons/Hit_BoxKit.h"
#include "game/weapons/Hit_HeadKit.h"
#include "game/weapons/Hit_NormalKit.h"
#include "game/weapons/SoundOnHit.h"

using namespace ls;
using ls::testing::CreatureTest;

namespace {

// The two functions differ in when they truncate. For 1.5 x 25 the ray hit computes 37.5 and drops
// the fraction to give 37, while the direct hit first cuts 1.5 to 1 and gives 25. A multiplier
// below one therefore cancels a direct hit: 0.5 x 3 gives 1 by ray and 0 directly. Truncation goes
// towards zero, so -1.5 x 10 gives -10 directly, not -20.
TEST(ZoneArithmetic, RayHitTruncatesTheProductDirectHitTruncatesTheMultiplier) {
    struct Case {
        float mult;
        int damage;
        int ray;
        int direct;
    };
    const Case cases[] = {{1.5f, 25, 37, 25}, {0.5f, 3, 1, 0},       {10, 10, 100, 100}, {2.9f, 10, 29, 20},
                          {1, 7, 7, 7},       {-1.5f, 10, -15, -10}, {0, 50, 0, 0}};
    for (const Case& c : cases) {
        // The argument orders are opposite: multiplier first here, damage first in
        // DirectHitDamage. Swapped arguments would still compile through implicit conversions.
        EXPECT_EQ(ZoneHitDamage(c.mult, c.damage), c.ray) << c.mult << " x " << c.damage;
        EXPECT_EQ(DirectHitDamage(c.damage, c.mult), c.direct) << c.damage << " x " << c.mult;
    }
    // Out-of-range products saturate instead of wrapping.
    EXPECT_EQ(ZoneHitDamage(1e12f, 10), std::numeric_limits<int>::max());
    // The product is 1e12, far above the int maximum of about 2.1e9. Converting such a float to
    // int is undefined in C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(DirectHitDamage(1000000, 1e6f), std::numeric_limits<int>::max());
    // NaN compares false with every bound, so a plain range comparison does not catch it; the
    // expected result is no damage.
    EXPECT_EQ(ZoneHitDamage(std::numeric_limits<float>::quiet_NaN(), 10), 0);
}

// Shares one creature and one inactive bullet between the tests. Zone builds a receiver on a given
// parent and HitOn makes up the ray hit for it, so OnHit can be called directly without a flight
// or a physics query.
class ReceiverTest : public CreatureTest {
protected:
    ReceiverTest() {
        AddGameplay();
        // A creature: the damage manager on the root, zones below it.
        creature = Creature("Trex", "Enemy", 1000);
        GameObject* bulletObject = GameObject::Create("Bullet");
        bulletObject->SetActive(false);  // a bullet's fields without its flight
        bullet = bulletObject->AddComponent<Bullet>();
        bullet->Damage = 25;
        bullet->HitForce = 3000;
        // The muzzle is 40 units from the hit point that HitOn supplies but 39 from the bullet's
        // own position, so an expected distance of 40 tells the two apart. The shot runs along +z,
        // which turns a HitForce of 3000 into a hit velocity of (0, 0, 3000).
        bullet->pointShoot = Vector3(0, 2, -40);
        bulletObject->transform()->setPosition({0, 2, -1});
    }

    // The collider is added before the receiver, and HitOn later looks it up on the same object.
    // With the creature at the origin, the local offset puts the zone exactly at HitOn's point.
    template <class T>
    T* Zone(const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->setTag("Enemy");
        go->transform()->setLocalPosition({0, 2, 0});
        go->AddComponent<BoxCollider>();
        return go->AddComponent<T>();
    }

    // The normal points along -z, back towards the muzzle, as it would on a surface struck by this
    // shot.
    RaycastHit HitOn(Component* receiver) const {
        RaycastHit hit;
        hit.point = Vector3(0, 2, 0);
        hit.normal = Vector3(0, 0, -1);
        hit.collider = receiver->GetComponent<Collider>();
        hit.transform = receiver->transform();
        return hit;
    }

    DamageManagerKit* creature = nullptr;
    Bullet* bullet = nullptr;
};

// With a bullet damage of 25, the body gives 1.5 x 25 = 37.5, cut to 37, and the crate 0.5 x 25 =
// 12.5, cut to 12. The head gives 250 because its name overrides the multiplier of 2. The skull
// sets no multiplier here and its 75 comes from the receiver's own factor of 3.
TEST_F(ReceiverTest, EachZoneDealsItsMultiplierOnTheOwningCreature) {
    auto* body = Zone<Hit_BodyKit>("Body", creature->transform());
    body->DamageMult = 1.5f;
    body->Suffix = 0;
    auto* head = Zone<Hit_BodyKit>("Head", creature->transform());
    head->hitPoint = "Head";
    head->DamageMult = 2;  // a "Head" body zone deals ten-fold whatever the scene says
    head->Suffix = 1;
    auto* skull = Zone<Hit_HeadKit>("Skull", creature->transform());
    auto* crate = Zone<Hit_BoxKit>("Crate", creature->transform());
    crate->DamageMult = 0.5f;
    crate->Suffix = 4;
    Frames(1);

    struct Case {
        BulletHiter* zone;
        int damage;
        int suffix;
    };
    // The four hits add up to 374, so the creature with 1000 hit points survives the whole table.
    for (const Case& c : {Case{body, 37, 0}, Case{head, 250, 1}, Case{skull, 75, 0}, Case{crate, 12, 4}}) {
        SCOPED_TRACE(c.zone->gameObject()->name());
        // Damage accumulates over the cases, so each one is measured against the health just
        // before its own hit.
        const int before = creature->hp;
        EXPECT_EQ(c.zone->RootObject.get(), creature->gameObject());
        c.zone->OnHit(HitOn(c.zone), bullet);
        EXPECT_EQ(before - creature->hp, c.damage);
        EXPECT_EQ(creature->deadsuffix, c.suffix);
        EXPECT_EQ(creature->hitobject.get(), c.zone->gameObject());
        EXPECT_FLOAT_EQ(creature->distancedamage, 40.0f);
        EXPECT_EQ(creature->hitvelocity, Vector3(0, 0, 3000));
    }
}

// This overload receives a transform instead of a ray hit. It leaves the health alone, and the
// sound appears at the bullet's position.
TEST_F(ReceiverTest, DirectHitOnABodyZoneOnlyPlaysEffectsAndSound) {
    auto* body = Zone<Hit_BodyKit>("Body", creature->transform());
    Frames(1);
    body->OnHit(bullet->transform(), bullet);
    EXPECT_EQ(creature->hp, 1000);
    GameObject* sound = GameObject::Find("SoundHit");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform()->position(), bullet->transform()->position());
}

// Neither the rock nor the wall sits below a creature, so both receivers have to manage without
// anyone to damage. Effects and sound must still appear, with nothing written to the log.
TEST_F(ReceiverTest, ReceiversWithoutADamageManagerStillShowTheirEffects) {
    GameObject* rock = GameObject::Create("Rock");
    rock->AddComponent<BoxCollider>();
    auto* zone = rock->AddComponent<Hit_BoxKit>();
    auto* scenery = GameObject::Create("Wall")->AddComponent<Hit_NormalKit>();
    scenery->gameObject()->AddComponent<BoxCollider>();
    GameObject* spark = GameObject::Create("Spark");
    zone->ParticleHit = spark;
    scenery->ParticleHit = spark;
    Frames(1);
    LogCapture log;
    zone->OnHit(HitOn(zone), bullet);
    scenery->OnHit(HitOn(scenery), bullet);
    // One sound object per hit, counted by component because both receivers make objects of the
    // same kind.
    EXPECT_EQ(world.FindObjectsOfType<SoundOnHit>().size(), 2u);
    EXPECT_NE(zone->transform()->Find("FX"), nullptr);
    EXPECT_NE(scenery->transform()->Find("FX"), nullptr);
    EXPECT_EQ(creature->hp, 1000);
    EXPECT_TRUE(log.lines().empty());
}

// The two zones differ in ParticleSticky: the sticky effect becomes a child of the zone, the loose
// one a root object. Only the sticky zone also has a flow effect and a decal.
TEST_F(ReceiverTest, StickyImpactFollowsTheBodyLooseOneStaysAndBothExpire) {
    GameObject* spark = GameObject::Create("Spark");
    GameObject* flow = GameObject::Create("Flow");
    GameObject* decal = GameObject::Create("Decal");
    auto* sticky = Zone<Hit_BodyKit>("Sticky", creature->transform());
    auto* loose = Zone<Hit_BodyKit>("Loose", creature->transform());
    for (Hit_BodyKit* z : {sticky, loose}) {
        z->ParticleHit = spark;
        z->ParticleLifeTime = 1;
    }
    loose->ParticleSticky = false;
    sticky->ParticleFlow = flow;
    sticky->DecayFX = decal;
    sticky->DecayDuration = 0.5f;
    Frames(1);
    sticky->OnHit(HitOn(sticky), bullet);
    loose->OnHit(HitOn(loose), bullet);

    // The attached effect is found under the name FX, while the loose one keeps the clone name
    // Spark(Clone). That is how the test tells two copies of the same template apart.
    Transform* fx = sticky->transform()->Find("FX");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->gameObject()->name(), "FX");
    EXPECT_LT(Vector3::Distance(fx->forward(), Vector3(0, 0, -1)), 1e-4f) << "faces the surface normal";
    GameObject* looseFx = GameObject::Find("Spark(Clone)");
    ASSERT_NE(looseFx, nullptr);
    EXPECT_EQ(looseFx->transform()->parent(), nullptr);
    Transform* trail = bullet->transform()->Find("Flow(Clone)");
    ASSERT_NE(trail, nullptr) << "the trailing effect rides the bullet";
    // Although it is a child of the bullet, the trail starts at the point of impact, one unit
    // ahead of the bullet.
    EXPECT_EQ(trail->position(), sticky->transform()->position());
    GameObject* decay = GameObject::Find("Decal(Clone)");
    ASSERT_NE(decay, nullptr);
    // The decal looks into the surface, opposite to the normal, with a slight downward tilt.
    EXPECT_LT(Vector3::Distance(decay->transform()->forward(), Vector3(0, -0.2f, 1).normalized()), 1e-4f);

    // Moving the root carries the parented effect along by 5 units and leaves the loose one where
    // the bullet struck.
    creature->transform()->setPosition({5, 0, 0});
    EXPECT_EQ(fx->position(), Vector3(5, 2, 0));
    EXPECT_EQ(looseFx->transform()->position(), Vector3(0, 2, 0));

    // References are taken before time runs on, since the objects are destroyed during the next
    // frames and raw pointers to them would dangle.
    Ref<GameObject> fxRef = fx->gameObject(), looseRef = looseFx, decayRef = decay;
    // At 0.02 s a frame this is 0.6 s, past the decal's 0.5 s but short of the particles' 1 s. The
    // 25 frames after it bring the total to 1.1 s, when both impacts must be gone.
    Frames(30);
    EXPECT_FALSE(decayRef);
    EXPECT_TRUE(fxRef);
    Frames(25);
    EXPECT_FALSE(fxRef);
    EXPECT_FALSE(looseRef);
}

// Pitch equals the time scale with a floor of 0.5: 0.7 stays 0.7, while 0.1 and even a stopped
// clock give 0.5. The second half checks that a sound already playing follows each change of
// scale.
TEST_F(ReceiverTest, ImpactSoundFollowsSlowMotionDownToHalfPitch) {
    const std::pair<float, float> pitches[] = {{0.1f, 0.5f}, {0.7f, 0.7f}, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}};
    for (auto [scale, pitch] : pitches) EXPECT_FLOAT_EQ(SoundOnHit::PitchFor(scale), pitch) << scale;

    auto* zone = Zone<Hit_BodyKit>("Body", creature->transform());
    std::string err;
    zone->Sounds = {AudioClip::Synthesize("synth:click", err)};
    Frames(1);
    zone->AddAudio({1, 2, 3});
    Ref<GameObject> sound = GameObject::Find("SoundHit");
    ASSERT_TRUE(sound);
    Frames(1);
    auto* source = sound->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->spatialBlend, 1.0f);
    EXPECT_TRUE(source->isPlaying());
    // The time scale is shared by everything that reads Time, so it is put back to 1 before the
    // test waits for the sound to expire.
    Time::SetTimeScale(0.1f);
    Frames(1);
    EXPECT_FLOAT_EQ(source->pitch, 0.5f);
    Time::SetTimeScale(0.7f);
    Frames(1);
    EXPECT_FLOAT_EQ(source->pitch, 0.7f);
    Time::SetTimeScale(1);
    Frames(150);  // 3 s after it was made
    EXPECT_FALSE(sound);
}

// The component is used alone, with no clip and no receiver to set it up. It still exists after
// 195 frames (3.9 s) and is gone after 205 (4.1 s), so it removes itself at about 4 s.
TEST_F(ReceiverTest, SilentSoundObjectStillRemovesItself) {
    Ref<GameObject> go = GameObject::Create("Quiet");
    go->AddComponent<SoundOnHit>();
    EXPECT_NE(go->GetComponent<AudioSource>(), nullptr) << "the component brings its audio source";
    Frames(195);
    EXPECT_TRUE(go);
    Frames(10);
    EXPECT_FALSE(go);
}

}  // namespace
