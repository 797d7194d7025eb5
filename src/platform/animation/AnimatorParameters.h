#pragma once
// One animator's parameter values (float, int, bool, trigger), indexed like its controller's parameters, with
// the velocity that damped float changes carry from update to update.

#include <vector>

#include "platform/animation/AnimatorController.h"

namespace sky {

class AnimatorParameters {
public:
    /// Takes the controller's parameters at their defaults (allocates; done when a controller is set).
    void Reset(const AnimatorController& controller);

    /// A float's value.
    float GetFloat(int index) const { return m_values[static_cast<size_t>(index)].number; }
    /// An int's value.
    int GetInteger(int index) const { return m_values[static_cast<size_t>(index)].integer; }
    /// A bool's value, or whether a trigger is set.
    bool GetBool(int index) const { return m_values[static_cast<size_t>(index)].flag; }

    /// Sets a float at once (any damping in progress stops).
    void SetFloat(int index, float value);
    /// Moves a float towards `target` as a critically damped spring of smooth time `dampTime` over
    /// `deltaTime` (Mathf::SmoothDamp; docs/animation.md gives the formula). A damp time of 0 or less sets it
    /// at once.
    void SetFloatDamped(int index, float target, float dampTime, float deltaTime);
    /// Sets an int.
    void SetInteger(int index, int value) { m_values[static_cast<size_t>(index)].integer = value; }
    /// Sets a bool, or sets (true) / resets (false) a trigger.
    void SetBool(int index, bool value) { m_values[static_cast<size_t>(index)].flag = value; }

    /// Whether every condition of the transition holds now.
    bool Allows(const AnimatorController::Transition& transition) const;
    /// Resets the triggers the transition tested: a trigger is used up by the transition it fires.
    void ConsumeTriggers(const AnimatorController::Transition& transition);

private:
    struct Value {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
        float velocity = 0.0f;  ///< of a damped float, units per second
    };
    bool Holds(const AnimatorController::Condition& condition) const;

    const AnimatorController* m_controller = nullptr;
    std::vector<Value> m_values;
};

}  // namespace sky
