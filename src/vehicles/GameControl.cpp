#include "vehicles/GameControl.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

sky::Ref<GameControl> GameControl::manager;
std::optional<ControlMode> GameControl::s_requestedMode;

void GameControl::Describe(sky::TypeBuilder<GameControl>& t) {
    t.Field("controlMode", &GameControl::controlMode);
}

ControlMode GameControl::CurrentMode() {
    const GameControl* live = manager.Get();
    return live ? live->controlMode : ControlMode::simple;
}

bool GameControl::ParseControlMode(std::string_view text, ControlMode& mode) {
    for (const auto& [value, name] : sky::EnumNames<ControlMode>::kValues) {
        if (text == name) {
            mode = value;
            return true;
        }
    }
    return false;
}

void GameControl::Awake() {
    manager = this;
    ApplyConfiguredMode();
}

void GameControl::OnDestroy() {
    if (manager == this)
        manager = nullptr;
}

void GameControl::ApplyConfiguredMode() {
    if (s_requestedMode) {
        controlMode = *s_requestedMode;
        return;
    }
    const nlohmann::json& section = GetWorld().Settings().Section("controls");
    if (!section.is_object() || !section.contains("mode"))
        return;
    const nlohmann::json& mode = section["mode"];
    if (!mode.is_string() || !ParseControlMode(mode.get<std::string>(), controlMode)) {
        sky::Log::Error(sky::Concat("GameControl: settings section \"controls\": \"mode\" is ", mode.dump(),
                                    ", expected \"simple\" or \"touch\"; keeping ",
                                    controlMode == ControlMode::touch ? "touch" : "simple"));
    }
}

}  // namespace skyline
