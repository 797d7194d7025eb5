#pragma once
// The splash screen. On the first visit of a run it asks for the privacy and advertising consent (unless the
// answer is stored), then shows the studio logo and the game's logo and loads the menu (build index 1):
//   fade the cover off the studio logo; 3 s later fade it back; 6 s later swap in the game's logo and fade
//   the cover off; 7 s later fade it back and load the menu.
// The cover (`logoCover`, a fade over `startimage`) stands for the logo animator's "fadeout" and "fadein".
// A later visit of the splash in the same run goes straight to the menu. The ad service starts once consent
// is known: on the first frame when it is stored, or right after the agree button stores it.

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
class PanelFade;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class StartImagecontroller : public sky::Behaviour {
    SKY_COMPONENT(StartImagecontroller, sky::Behaviour)

public:
    /// Operations: On_AgreeButton, On_PrivacyButton, On_NativeBanRun and the logo steps companyimagefadein,
    /// load_gameimage, gameimagefadein (delayed calls).
    static void Describe(sky::TypeBuilder<StartImagecontroller>& t);

    /// The build index of the menu scene.
    static constexpr int kMenuBuildIndex = 1;
    /// 0 until the splash has run once in this process.
    static int firstcount;

    void Awake() override;
    void Start() override;

    /// The player agrees to the notice: the answer is stored, the ads start, the logos run.
    void On_AgreeButton();
    void On_PrivacyButton();
    void On_NativeBanRun();
    void companyimagefadein();
    void load_gameimage();
    void gameimagefadein();

    sky::Ref<sky::GameObject> startimage;  ///< the logos
    sky::Ref<sky::GameObject> AddLoder;    ///< shown with the logos; may be unset
    sky::Ref<sky::GameObject> PrivacyObj;  ///< the consent panel
    sky::Ref<sky::GameObject> NativeBan;
    sky::Ref<sky::GameObject> CompanyImg;  ///< the studio logo, shown first
    sky::Ref<sky::GameObject> GameImg;     ///< the game's logo, swapped in for the second part
    sky::Ref<sky::PanelFade> logoCover;    ///< the dark cover the logos fade in and out under

private:
    void StartLogoSequence();
    void StartAds();
    /// The logo animation: "fadeout" takes the cover off, "fadein" puts it back.
    void FadeLogo(bool reveal);

    bool m_leaving = false;  ///< a repeated visit, on its way to the menu
};

}  // namespace skyline
