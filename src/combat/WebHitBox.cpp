#include "combat/WebHitBox.h"

#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void WebHitBox::Describe(sky::TypeBuilder<WebHitBox>& t) {
    t.Field("Splash", &WebHitBox::Splash);
}

void WebHitBox::OnTriggerEnter(sky::Collider& other) {
    // The removal waits for the end of the frame: a second contact in the same step must not strike again.
    if (m_spent)
        return;
    m_spent = true;
    sky::GameObject& struck = other.GetGameObject();
    if (EnemyReactionController* reaction = struck.GetComponent<EnemyReactionController>())
        reaction->Hit();
    if (HealthManager* health = struck.GetComponent<HealthManager>())
        health->OnHitWeb(health->HP);
    if (Splash)
        Splash->Instantiate(GetWorld(), GetTransform().Position(), GetTransform().Rotation());
    GetWorld().Destroy(GetGameObject());
}

}  // namespace skyline
