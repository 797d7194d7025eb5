/*
 * Each frame compares the engine state and the scene's darkness with what the lamps last showed,
 * and touches materials or tint only on a real difference. Awake has to run first, because it
 * finds the VehicleControl and forces the unlit look once.
 */
#include "vehicles/Headlights.h"

#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "vehicles/VehicleControl.h"

namespace skyline {

namespace {

// The beam is faded again only once the darkness has moved this much: dusk does not fall in a frame.
constexpr float kFadeStep = 0.02f;

}  // namespace

void Headlights::Describe(sky::TypeBuilder<Headlights>& t) {
    using H = Headlights;
    t.Field("lamps", &H::lamps);
    t.Field("lampOn", &H::lampOn);
    t.Field("lampOff", &H::lampOff);
    t.Field("beam", &H::beam);
    t.Field(
        "duskDarkness", &H::duskDarkness, [](float d) { return d >= 0.0f && d <= 1.0f; }, "a darkness in 0..1");
}

void Headlights::Awake() {
    m_control = GetComponent<VehicleControl>();
    Switch(false, 0.0f);
}

void Headlights::Update() {
    const VehicleControl* control = m_control.Get();
    const bool running = control && control->EngineRunning();
    const float darkness = running ? GetWorld().System<sky::RenderSystem>().Darkness() : 0.0f;
    const bool on = running && darkness >= duskDarkness;
    // The comparison is with the darkness last shown, not last frame's, so slow drift adds up: a
    // beam faded at 0.50 ignores 0.51 but follows 0.53.
    if (on != m_on || (on && std::abs(darkness - m_shownDarkness) >= kFadeStep))
        Switch(on, darkness);
}

void Headlights::Switch(bool on, float darkness) {
    // A negative m_shownDarkness means nothing has been shown yet, so Awake's call sets the
    // materials although `on` equals m_on.
    if (on != m_on || m_shownDarkness < 0.0f) {
        for (const sky::Ref<sky::MeshRenderer>& lamp : lamps) {
            if (sky::MeshRenderer* mesh = lamp.Get())
                mesh->SetMaterial(on ? lampOn : lampOff);
        }
    }
    m_on = on;
    m_shownDarkness = darkness;
    sky::MeshRenderer* road = beam.Get();
    if (!road)
        return;
    road->SetEnabled(on);
    // Faint as the sun sets, full at night.
    road->SetTint({1.0f, 1.0f, 1.0f, on ? 0.35f + 0.65f * darkness : 0.0f});
}

}  // namespace skyline
