#pragma once
// The numbered missions of the mission runtime, as the scene lists them. Plain records.

#include <string>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/GameObject.h"

namespace skyline {

/// One enemy as its two scene objects; switched only as a pair, and only when both are set.
struct AIObject {
    sky::Ref<sky::GameObject> Controller;  ///< the live, animated body
    sky::Ref<sky::GameObject> Ragdol;      ///< its ragdoll counterpart

    bool IsComplete() const { return Controller && Ragdol; }
    /// Switches both objects when both are set.
    void SetActive(bool active) const {
        if (!IsComplete())
            return;
        Controller->SetActive(active);
        Ragdol->SetActive(active);
    }

    static void Describe(sky::RecordBuilder<AIObject>& b) {
        b.Field("Controller", &AIObject::Controller);
        b.Field("Ragdol", &AIObject::Ragdol);
    }
};

struct Mission {
    std::string name;                                        ///< for the people who edit the scene
    std::string Description;                                 ///< likewise
    std::vector<AIObject> AIs;                               ///< the enemies of this mission
    std::vector<sky::Ref<sky::Transform>> ExtraObjectsToEnable;   ///< listed for the scene's editors
    std::vector<sky::Ref<sky::Transform>> ExtraObjectsToDisable;  ///< likewise

    static void Describe(sky::RecordBuilder<Mission>& b) {
        b.Field("name", &Mission::name);
        b.Field("Description", &Mission::Description);
        b.Field("AIs", &Mission::AIs);
        b.Field("ExtraObjectsToEnable", &Mission::ExtraObjectsToEnable);
        b.Field("ExtraObjectsToDisable", &Mission::ExtraObjectsToDisable);
    }
};

}  // namespace skyline
