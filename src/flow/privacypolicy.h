#pragma once
// A privacy page inside a screen: its button opens the policy text (a scroll view) with a close cross.

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class privacypolicy : public sky::Behaviour {
    SKY_COMPONENT(privacypolicy, sky::Behaviour)

public:
    /// Operations: OnPrivacyButtonClicked, OnExitButtonClicked.
    static void Describe(sky::TypeBuilder<privacypolicy>& t);

    void OnPrivacyButtonClicked() { SetPolicyShown(true); }
    void OnExitButtonClicked() { SetPolicyShown(false); }

    sky::Ref<sky::GameObject> scrollview;
    sky::Ref<sky::GameObject> crossbt;
    sky::Ref<sky::GameObject> privacyButton;

private:
    void SetPolicyShown(bool shown);
};

}  // namespace skyline
