/*
 * Run resolves a binding at call time: the reference gives the component, its type gives the
 * operation by name, and the call follows only if both are found; otherwise it logs and returns.
 */
#include "platform/ui/UiAction.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace sky {

void UiAction::Run(std::string_view source) const {
    Component* component = target.Get();
    if (!component) {
        Log::Warning(
            Concat("ui: ", source, ": the target of \"", operation, "\" no longer exists; nothing called"));
        return;
    }
    const OperationInfo* info = component->Type().FindOperation(operation);
    if (!info) {
        Log::Error(Concat("ui: ", source, ": ", component->Type().Name(), " has no operation \"", operation,
                          "\" (expected one of its named operations)"));
        return;
    }
    info->call(*component, argument);
}

}  // namespace sky
