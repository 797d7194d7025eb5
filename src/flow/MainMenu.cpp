/*
 * Runs a one-page menu whose buttons are bound by the operation names registered in Describe. Play
 * and Continue do the same thing, a click and then the next scene, while Exit only raises the
 * dialog, and the world quits after ButtonYes. The dialog and the page's objects are switched
 * together, so one is shown while the others are hidden.
 */
#include "flow/MainMenu.h"

#include "flow/UiPanels.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace skyline {

void MainMenu::Describe(sky::TypeBuilder<MainMenu>& t) {
    t.Field("dialogexit", &MainMenu::dialogexit);
    t.Field("play", &MainMenu::play);
    t.Field("feedback", &MainMenu::feedback);
    t.Field("exitbt", &MainMenu::exitbt);
    t.Field("playerobj1", &MainMenu::playerobj1);
    t.Field("buttonSound", &MainMenu::buttonSound);
    t.Operation("Play", &MainMenu::Play);
    t.Operation("Continue", &MainMenu::Continue);
    t.Operation("Exit", &MainMenu::Exit);
    t.Operation("ButtonNo", &MainMenu::ButtonNo);
    t.Operation("ButtonYes", &MainMenu::ButtonYes);
}

void MainMenu::Play() {
    PlayButtonSound();
    LoadNextScene();
}

void MainMenu::Continue() {
    PlayButtonSound();
    LoadNextScene();
}

void MainMenu::Exit() {
    PlayButtonSound();
    SetExitDialogShown(true);
}

void MainMenu::ButtonNo() {
    SetExitDialogShown(false);
}

void MainMenu::ButtonYes() {
    PlayButtonSound();
    GetWorld().Quit();
}

void MainMenu::PlayButtonSound() {
    // Without an audio source on this object or a clip in the field, the buttons work silently.
    if (auto* source = GetGameObject().GetComponent<sky::AudioSource>(); source && buttonSound)
        source->PlayOneShot(buttonSound);
}

void MainMenu::LoadNextScene() {
    // The target is relative: with the menu at build index 2, scene 3 is loaded.
    GetWorld().Scenes().LoadScene(GetWorld().Scenes().ActiveSceneIndex() + 1);
}

void MainMenu::SetExitDialogShown(bool shown) {
    UiPanels::SetShown(dialogexit, shown);
    for (const sky::Ref<sky::GameObject>* object : {&play, &feedback, &exitbt, &playerobj1})
        UiPanels::SetShown(*object, !shown);
}

}  // namespace skyline
