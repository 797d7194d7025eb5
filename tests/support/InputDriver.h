#pragma once
// Scripted input for tests and benchmarks: each call becomes one event through InputSystem::Inject and takes
// effect at the start of the next frame, exactly as a playing input script's event would.
//
//   InputDriver input(world->System<InputSystem>());
//   input.PressButton("Jump");
//   world.Step();

#include <optional>
#include <string_view>

#include "platform/input/InputSystem.h"

namespace sky::test {

class InputDriver {
public:
    explicit InputDriver(InputSystem& input) : m_input(input) {}

    /// Sets a plain axis to `value` until cleared (nullopt hands it back to the devices).
    void SetAxis(std::string_view name, std::optional<float> value);
    void SetOnScreenAxis(std::string_view name, std::optional<float> value);
    /// Holds a button or key down for `frames` frames, then releases it.
    void PressButton(std::string_view name, int frames = 1);
    void PressOnScreenButton(std::string_view name, int frames = 1);
    void PressKey(KeyCode key, int frames = 1);
    /// Holds until the matching release.
    void HoldButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    void HoldOnScreenButton(std::string_view name);
    void ReleaseOnScreenButton(std::string_view name);
    void HoldKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    /// A pointer (0 = mouse, 1.. fingers) goes down, moves or lifts at a screen position.
    void PointerDown(int pointer, Point2 position);
    void PointerMove(int pointer, Point2 position);
    void PointerUp(int pointer, Point2 position);

private:
    InputSystem& m_input;
};

}  // namespace sky::test
