/*
 * Exposes the component's one hook as a named operation; no fields are registered.
 */
#include "player/JumpParticles.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void JumpParticles::Describe(sky::TypeBuilder<JumpParticles>& t) {
    t.Operation("Jump_Attack", &JumpParticles::Jump_Attack);
}

}  // namespace skyline
