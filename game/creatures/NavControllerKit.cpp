/*
 * Update compares the agent's destination with the target and corrects it when they drift apart;
 * touching a "drop" collider shows that object's first child.
 */
#include "game/creatures/NavControllerKit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void NavControllerKit::OnEnable() {
    agent = GetComponent<NavMeshAgent>();
    if (NavMeshAgent* a = agent.get()) destination = a->destination();
}

void NavControllerKit::Update() {
    agent = GetComponent<NavMeshAgent>();
    NavMeshAgent* a = agent.get();
    if (!a) return;
    // Repeated every frame, so an agent switched off elsewhere is back on at the next Update.
    a->setEnabled(true);
    destination = a->destination();
    Transform* t = target.get();
    // Moves of the target within 1 unit set no new destination.
    if (t && Vector3::Distance(destination, t->position()) > 1) a->SetDestination(t->position());
}

void NavControllerKit::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag("drop")) return;
    Transform* drop = other->transform();
    if (drop->childCount() > 0) drop->GetChild(0)->gameObject()->SetActive(true);
}

LS_COMPONENT(NavControllerKit);

}  // namespace ls
