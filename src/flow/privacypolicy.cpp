/*
 * Swaps the policy text and its close cross with the button that opens them, through one method
 * that both button handlers call.
 */
#include "flow/privacypolicy.h"

#include "flow/UiPanels.h"
#include "platform/scene/TypeBuilder.h"

namespace skyline {

void privacypolicy::Describe(sky::TypeBuilder<privacypolicy>& t) {
    t.Field("scrollview", &privacypolicy::scrollview);
    t.Field("crossbt", &privacypolicy::crossbt);
    t.Field("privacyButton", &privacypolicy::privacyButton);
    t.Operation("OnPrivacyButtonClicked", &privacypolicy::OnPrivacyButtonClicked);
    t.Operation("OnExitButtonClicked", &privacypolicy::OnExitButtonClicked);
}

// The opening button gets the opposite of the other two, so one flag decides all three.
void privacypolicy::SetPolicyShown(bool shown) {
    UiPanels::SetShown(scrollview, shown);
    UiPanels::SetShown(crossbt, shown);
    UiPanels::SetShown(privacyButton, !shown);
}

}  // namespace skyline
