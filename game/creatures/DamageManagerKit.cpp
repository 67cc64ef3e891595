/*
 * Keeps an object's hit points and turns running out of them into a death. The damage overloads
 * lower hp and give feedback by tag, and the two bullet overloads also store the hit's details.
 * Update notices hp at or below zero and starts the Dead coroutine once. Dead informs the scene,
 * spawns a ragdoll in the living body's pose, destroys the object (or deactivates the player's)
 * and hands over to AfterDead. The stored velocity, struck object, distance and suffix link the
 * hit to the death.
 */
#include "game/creatures/DamageManagerKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/creatures/EnemyAI.h"
#include "game/gameplay/DamageIndicator.h"
#include "game/gameplay/EventsManager.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/NPCPoolManager.h"
#include "game/gameplay/PainFade.h"
#include "game/gameplay/ScoresManagerKit.h"
#include "game/player/FPSControllerKit.h"

namespace ls {

// The third band contains the first two, so the order of the tests matters. 50 gives 4 and -90
// gives 3, while 20, -50 and exactly 120 fall through to 2; 150 and -170 give 1.
int HitDirectionCode(float a) {
    if (a > 40 && a < 120) return 4;
    if (a > -120 && a < -60) return 3;
    if (a > -140 && a < 140) return 2;
    return 1;
}

namespace {
void RaiseCivilianKilled() {
    if (EventsManager* events = EventsManager::instance.get()) events->CivilianKilled.Invoke();
    Debug::Log("You KIlled Civilain");
}

void AddKillScore(int score, float distance, int suffix) {
    if (auto* scores = FindObjectOfType<ScoresManagerKit>()) scores->AddScore(score, distance, suffix);
}
}  // namespace

void DamageManagerKit::Start() {
    // Overwrites whatever hp held before, so a starting value belongs in maxHp.
    hp = maxHp;
    NPCPoolManager* pool = NPCPoolManager::instance.get();
    if (!pool) return;
    if (CompareTag("Enemy"))
        pool->RegisterEnemyNPC(gameObject());
    else if (CompareTag("civilian"))
        pool->RegisterCivilianNPC(gameObject());
}

void DamageManagerKit::Update() {
    // Clearing the flag while hp is positive lets an object that was healed die again later.
    if (hp > 0) {
        dying_ = false;
        return;
    }
    if (dying_) return;
    // Set at once, because Dead can wait across frames and Update would otherwise start it again.
    dying_ = true;
    StartCoroutine(Dead(deadsuffix));
}

void DamageManagerKit::PlayFirstHitSound() {
    if (hitsound.empty() || !hitsound.front()) return;
    if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(hitsound.front(), 1);
}

void DamageManagerKit::ApplyDamage(int damage, GameObject* attacker) {
    hp -= damage;
    if (CompareTag("Player")) {
        // The pain overlay's flash, as cached in `fader`.
        PainFade* pain = fader.get();
        // The sound is skipped while an earlier hit's flash is still running, so this test has to
        // come before StartFader.
        if (!pain || !pain->IsFading()) PlayFirstHitSound();
        if (pain && pain->gameObject()->activeSelf()) pain->StartFader();
        if (healthBar) {
            if (GameObject* filler = healthBarFiller.get())
                if (auto* image = filler->GetComponent<Image>())
                    image->fillAmount = maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f;
        }
        if (attacker) ApplyHitDirection(attacker->transform());
    } else if (CompareTag("civilian")) {
        PlayFirstHitSound();
        if (GamePlayScene* game = GamePlayScene::instance.get())
            game->SetEnemyAlarm("Civilian in Danger. Help !!!");
    }
}

void DamageManagerKit::ApplyHitDirection(Transform* hitTransform) {
    if (!hitTransform) return;
    // The first-person controller turns its own object when it has no separate look object.
    const auto* controller = GetComponent<FPSControllerKit>();
    if (!controller) return;
    const Transform* look = controller->transform();
    // Facings are compared, not positions: an attacker facing the same way as the player gives
    // about 0, hence code 2.
    const float angle = Vector3::SignedAngle(look->forward(), hitTransform->forward(), look->up());
    if (DamageIndicator* indicator = DamageIndicator::instance.get())
        indicator->ShowDamageDirection(HitDirectionCode(angle));
}

bool DamageManagerKit::ApplyDamage(int damage, Vector3 velosity, GameObject* hit, float distance) {
    // A dead body takes no further hit, so the killing shot's velocity, object and distance are
    // kept for the ragdoll and the score.
    if (hp < 1) return true;
    hitvelocity = velosity;
    hitobject = hit;
    distancedamage = distance;
    hp -= damage;
    // The early return above means only the shot that takes hp below 1 announces the death.
    if (CompareTag("civilian") && hp < 1) RaiseCivilianKilled();
    if (CompareTag("Enemy")) {
        if (auto* ai = GetComponent<EnemyAI>()) ai->Flinch(velosity, hit);
        PlayFirstHitSound();
        if (GameObject* bar = healthBar.get()) {
            bar->SetActive(true);
            // A zero maximum would make the ratio meaningless; the bar then keeps its width.
            const float ratio = maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f;
            // With hp 30 of 120 the filler's x scale becomes 0.25; a killing hit gives zero or
            // less and leaves the scale alone.
            if (GameObject* filler = healthBarFiller.get(); filler && ratio > 0) {
                Vector3 s = filler->transform()->localScale();
                s.x = ratio;
                filler->transform()->setLocalScale(s);
            }
        }
    }
    return hp < 1;
}

bool DamageManagerKit::ApplyDamage(int damage, Vector3 velosity, GameObject* hit, float distance,
                                   int suffix) {
    if (hp <= 0) return true;
    hitvelocity = velosity;
    hitobject = hit;
    deadsuffix = suffix;
    // Receivers run before hp drops, so they find the new velocity, object and suffix but the old
    // hp and distance.
    SendMessage("OnHit", {}, SendMessageOptions::DontRequireReceiver);
    distancedamage = distance;
    hp -= damage;
    if (const GameObject* blood = bloodPrefab.get())
        Instantiate(blood, transform()->position(), blood->transform()->rotation());
    if (hp > 0) return false;
    if (CompareTag("civilian")) {
        RaiseCivilianKilled();
    } else if (CompareTag("Enemy")) {
        AddKillScore(GiveScore, distancedamage, suffix);
    } else if (CompareTag("Player")) {
        Debug::Log("Player Died");
    }
    return true;
}

void DamageManagerKit::Shot(std::string shotType, int bonus) {
    // Raised before the popup, which therefore shows the new total: 10 with a bonus of 5 shows 15.
    GiveScore += bonus;
    if (GamePlayScene* game = GamePlayScene::instance.get()) game->GiveScorePopUp(GiveScore, shotType);
}

Routine DamageManagerKit::Dead(int suffix) {
    const bool isPlayerObject = CompareTag("Player");
    if (GamePlayScene* game = GamePlayScene::instance.get()) {
        if (CompareTag("Enemy")) game->EnemyKilled(gameObject());
        if (CompareTag("civilian")) game->CivilianKilled();
        if (isPlayerObject) {
            if (GameObject* panel = game->cfPanel.get()) panel->SetActive(false);
            game->failMessage = "You are dead ! Try again ?";
        }
    }
    if (!deadbody.empty()) {
        if (isPlayerObject) co_await WaitForSeconds(1);
        const int index = Random::Range(0, static_cast<int>(deadbody.size()));
        if (const GameObject* body = deadbody[index].get()) {
            GameObject* ragdoll = Instantiate(body, transform()->position(), transform()->rotation());
            // The scene is looked up again because a player's death has waited a second since the
            // first lookup.
            if (GamePlayScene* game = GamePlayScene::instance.get()) game->playerDeadBody = ragdoll;
            CopyTransformsRecurse(transform(), ragdoll);
        }
    }
    if (!isPlayerObject)
        Destroy(gameObject());
    else
        gameObject()->SetActive(false);
    if (!IsPlayer) AfterDead(suffix);
}

void DamageManagerKit::AfterDead(int suffix) {
    if (CompareTag("civilian")) return;
    AddKillScore(GiveScore, distancedamage, suffix);
}

// Each call poses one bone in world space, then recurses into the children that have a namesake in
// the source. The parent goes first because moving it carries its children along.
void DamageManagerKit::CopyTransformsRecurse(Transform* src, GameObject* dst) {
    if (!src || !dst) return;
    Transform* fx = src->Find("FX");
    Transform* d = dst->transform();
    d->setRotation(src->rotation());
    d->setPosition(src->position());
    // Re-parenting "FX" below changes child lists, so walk a copy.
    const std::vector<Transform*> children = d->children();
    for (Transform* c : children) {
        Transform* namesake = src->Find(c->gameObject()->name());
        if (!namesake || namesake == fx) continue;
        // FX moves over to the ragdoll so that it does not disappear with the source object.
        if (fx) fx->SetParent(d, true);
        CopyTransformsRecurse(namesake, c->gameObject());
    }
    const GameObject* struck = hitobject.get();
    // Names are compared because the struck object belongs to the living body and dst to the
    // ragdoll. Only a part with that name gets the impulse and the camera's attention.
    if (!struck || dst->name() != struck->name()) return;
    if (ActionCamera* cam = AS_SniperKit::ActionCam.get()) cam->ObjectLookAt = dst;
    if (auto* rb = dst->GetComponent<Rigidbody>()) rb->AddForce(hitvelocity, ForceMode::Impulse);
}

LS_COMPONENT(DamageManagerKit);

}  // namespace ls
