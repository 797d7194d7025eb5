#pragma once
// One binding of a button event to a named operation in the scene file:
//   {"target": "@Canvas/Pause#GameDialogs", "operation": "OnPause", "argument": 1}
// The operation is looked up in the target's type (its named operations) the first time it runs.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/UiCodecs.h"

namespace sky {

struct UiAction {
    Ref<Component> target;
    std::string operation;
    OperationArgument argument;

    static void Describe(RecordBuilder<UiAction>& b) {
        b.Field("target", &UiAction::target)
            .Field("operation", &UiAction::operation)
            .Field("argument", &UiAction::argument);
    }

    /// Calls the operation on the target if it still exists; an unknown operation logs one error naming the
    /// target's class and the operation.
    void Run(std::string_view source) const;
};

}  // namespace sky
