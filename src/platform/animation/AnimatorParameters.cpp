/*
 * Stores one animator's parameter values and decides from them whether a transition may start.
 * Reset must run first, as it creates the values in the controller's order and every index refers
 * to that order. A layer asks Allows first and calls ConsumeTriggers only for the transition it
 * then starts.
 */
#include "platform/animation/AnimatorParameters.h"

#include <algorithm>

namespace sky {

void AnimatorParameters::Reset(const AnimatorController& controller) {
    m_controller = &controller;
    m_values.clear();
    for (const AnimatorController::Parameter& parameter : controller.Parameters()) {
        m_values.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool, 0.0f});
    }
}

void AnimatorParameters::SetFloat(int index, float value) {
    Value& v = m_values[static_cast<size_t>(index)];
    v.number = value;
    // Dropping the velocity keeps a later damped change from starting with the momentum of an
    // earlier one.
    v.velocity = 0.0f;
}

void AnimatorParameters::SetFloatDamped(int index, float target, float dampTime, float deltaTime) {
    if (dampTime <= 0.0f) {
        SetFloat(index, target);
        return;
    }
    Value& v = m_values[static_cast<size_t>(index)];
    // SmoothDamp updates the stored velocity, which the next call continues from. A negative time
    // step counts as 0.
    v.number = Mathf::SmoothDamp(v.number, target, v.velocity, dampTime, std::max(deltaTime, 0.0f));
}

bool AnimatorParameters::Holds(const AnimatorController::Condition& condition) const {
    const Value& v = m_values[static_cast<size_t>(condition.parameter)];
    // Greater and Less work on ints and floats alike, so the number is taken from the field that
    // the parameter's type uses.
    const bool isInteger = m_controller->Parameters()[static_cast<size_t>(condition.parameter)].type ==
                           AnimatorParameterType::Int;
    const float number = isInteger ? static_cast<float>(v.integer) : v.number;
    switch (condition.mode) {
        case AnimatorConditionMode::Greater:
            return number > condition.threshold;
        case AnimatorConditionMode::Less:
            return number < condition.threshold;
        case AnimatorConditionMode::Equals:
            return v.integer == static_cast<int>(condition.threshold);
        case AnimatorConditionMode::NotEqual:
            return v.integer != static_cast<int>(condition.threshold);
        case AnimatorConditionMode::If:
            return v.flag;
        case AnimatorConditionMode::IfNot:
            return !v.flag;
    }
    return false;
}

// A transition without conditions is always allowed here, which leaves the decision to its exit
// time, if it has one.
bool AnimatorParameters::Allows(const AnimatorController::Transition& transition) const {
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorController::Condition& c) { return Holds(c); });
}

void AnimatorParameters::ConsumeTriggers(const AnimatorController::Transition& transition) {
    for (const AnimatorController::Condition& condition : transition.conditions) {
        const size_t index = static_cast<size_t>(condition.parameter);
        // Bools tested by the same transition keep their value.
        if (m_controller->Parameters()[index].type == AnimatorParameterType::Trigger)
            m_values[index].flag = false;
    }
}

}  // namespace sky
