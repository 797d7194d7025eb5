/*
 * Logs an error on each enable while sceneIndex still holds 0, its default, so index 0 counts as
 * not set and cannot name a scene here.
 */
#include "ads/PrivacyPolicyAd.h"

#include "ads/Zelk_Ads.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/core/Log.h"

namespace skyline {

void PrivacyPolicyAd::Describe(sky::TypeBuilder<PrivacyPolicyAd>& t) {
    t.Field("sceneIndex", &PrivacyPolicyAd::sceneIndex);
}

void PrivacyPolicyAd::OnEnable() {
    if (sceneIndex == 0)
        sky::Log::Error("Add Scene Index in PrivacyPolicyAd");
}

}  // namespace skyline
