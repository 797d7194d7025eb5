#pragma once
// The objective chain of a level, as the scene lists it: a level is objectives in play order, an objective
// has a kind and the scene objects shown while it is current (checkpoints, markers). Plain records; the
// ObjectiveHandler gives them their behaviour.

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/GameObject.h"

namespace skyline {

/// Only Kill has behaviour of its own (enemy deaths clear it); Secure and Rescue are cleared at checkpoints.
enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };

/// One scene object of an objective.
struct AssociatedObject {
    bool DisableOnNext = false;           ///< hidden when its objective is left
    sky::Ref<sky::GameObject> AObject;    ///< shown while its objective is current

    static void Describe(sky::RecordBuilder<AssociatedObject>& b) {
        b.Field("DisableOnNext", &AssociatedObject::DisableOnNext);
        b.Field("AObject", &AssociatedObject::AObject);
    }
};

struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    /// The objects of this objective; for Kill their number is the number of kills required.
    std::vector<AssociatedObject> AsociatedObjects;

    static void Describe(sky::RecordBuilder<Objective>& b) {
        b.Field("type", &Objective::type);
        b.Field("AsociatedObjects", &Objective::AsociatedObjects);
    }
};

struct Level {
    std::string Name;          ///< for the people who edit the scene
    std::vector<Objective> All;  ///< in play order; never empty

    static void Describe(sky::RecordBuilder<Level>& b) {
        b.Field("Name", &Level::Name);
        b.Field("All", &Level::All);
    }
};

}  // namespace skyline

template <>
struct sky::EnumNames<skyline::ObjectiveTypes> {
    static constexpr std::pair<skyline::ObjectiveTypes, const char*> kValues[] = {
        {skyline::ObjectiveTypes::Secure, "Secure"},
        {skyline::ObjectiveTypes::Kill, "Kill"},
        {skyline::ObjectiveTypes::Rescue, "Rescue"}};
};
