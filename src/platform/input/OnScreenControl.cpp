/*
 * Ties a widget's registration with the on-screen controls to its enabled state, and releases it
 * when it is disabled or made non-interactable.
 */
#include "platform/input/OnScreenControl.h"

#include "platform/input/InputSystem.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace sky {

void OnScreenControl::Describe(TypeBuilder<OnScreenControl>& t) {
    t.Field("interactable", &OnScreenControl::m_interactable);
}

void OnScreenControl::SetInteractable(bool interactable) {
    // Only the change from on to off releases; repeating false does nothing more.
    if (!interactable && m_interactable)
        Release();
    m_interactable = interactable;
}

void OnScreenControl::OnEnable() {
    GetWorld().System<InputSystem>().OnScreen().Register(*this);
}

void OnScreenControl::OnDisable() {
    Release();
    GetWorld().System<InputSystem>().OnScreen().Unregister(*this);
}

}  // namespace sky
