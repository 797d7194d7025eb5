#pragma once
// The eight-button level screen: "Tank1" counts the open buttons (1 to 8 once this screen has been shown);
// each open button loses its lock (its first child) and takes clicks. Button k starts level k − 1 in the
// play scene behind the loading screen; back goes to the scene one build index below.

#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace sky {
class AudioClip;
template <typename T>
class TypeBuilder;
}  // namespace sky

namespace skyline {

class MissionOneSelection : public sky::Behaviour {
    SKY_COMPONENT(MissionOneSelection, sky::Behaviour)

public:
    /// Operations: OnBtnBack, OnBtnLevel1 .. OnBtnLevel8, OnLoading.
    static void Describe(sky::TypeBuilder<MissionOneSelection>& t);

    /// Buttons on the screen; "Tank1" is kept within 1 and this.
    static constexpr int kButtonCount = 8;

    void Start() override;
    void Update() override;

    void OnBtnBack();
    void OnBtnLevel1() { StartLevel(0); }
    void OnBtnLevel2() { StartLevel(1); }
    void OnBtnLevel3() { StartLevel(2); }
    void OnBtnLevel4() { StartLevel(3); }
    void OnBtnLevel5() { StartLevel(4); }
    void OnBtnLevel6() { StartLevel(5); }
    void OnBtnLevel7() { StartLevel(6); }
    void OnBtnLevel8() { StartLevel(7); }
    void OnLoading();

    sky::Ref<sky::GameObject> loading;
    std::shared_ptr<const sky::AudioClip> buttonSound;
    int levelOpen = 0;
    std::vector<sky::Ref<sky::GameObject>> levelsContent;

private:
    void StartLevel(int levelIndex);
    void PlayButtonSound();
};

}  // namespace skyline
