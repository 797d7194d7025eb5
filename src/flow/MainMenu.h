#pragma once
// The single-page menu: play and continue go on to the next scene of the build list, exit asks first and
// then quits. The exit dialog hides the page's buttons and the hero on show while it is up.

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
class AudioClip;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MainMenu : public sky::Behaviour {
    SKY_COMPONENT(MainMenu, sky::Behaviour)

public:
    /// Operations: Play, Continue, Exit, ButtonNo, ButtonYes.
    static void Describe(sky::TypeBuilder<MainMenu>& t);

    void Play();
    void Continue();
    void Exit();
    void ButtonNo();
    void ButtonYes();

    sky::Ref<sky::GameObject> dialogexit;
    sky::Ref<sky::GameObject> play;
    sky::Ref<sky::GameObject> feedback;
    sky::Ref<sky::GameObject> exitbt;
    sky::Ref<sky::GameObject> playerobj1;
    std::shared_ptr<const sky::AudioClip> buttonSound;

private:
    void PlayButtonSound();
    void LoadNextScene();
    void SetExitDialogShown(bool shown);
};

}  // namespace skyline
