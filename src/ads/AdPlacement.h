/*
 * Fixes a number for each ad placement and pairs it with its text name, so that code can pass
 * plain integers while scene files stay readable.
 */
#pragma once
// The spots configured in the ad mediation service, by number. Scene files name them ("OnSuccess").

#include "platform/scene/FieldCodec.h"

namespace skyline {

// The values are written out because the numbers belong to the mediation service: adding or moving
// an entry must not shift the others.
enum class AdPlacement : int {
    MainMenu = 1,
    SelectionScene = 2,
    FinalScene = 3,
    OnSuccess = 4,
    OnFailure = 5,
    OnPause = 6,
    StoreScene = 7,
    Gameplay = 8,
    MidScene1 = 9,
    MidScene2 = 10,
    MidScene3 = 11,
    AppExit = 12,
    LoadingScene1 = 13,
    LoadingScene2 = 14,
    onReward = 15,
    Default = 27,
};

}  // namespace skyline

template <>
struct sky::EnumNames<skyline::AdPlacement> {
    using P = skyline::AdPlacement;
    // A new placement needs a pair here too; the compiler does not report one left out.
    static constexpr std::pair<P, const char*> kValues[] = {
        {P::MainMenu, "MainMenu"},       {P::SelectionScene, "SelectionScene"}, {P::FinalScene, "FinalScene"},
        {P::OnSuccess, "OnSuccess"},     {P::OnFailure, "OnFailure"},           {P::OnPause, "OnPause"},
        {P::StoreScene, "StoreScene"},   {P::Gameplay, "Gameplay"},             {P::MidScene1, "MidScene1"},
        {P::MidScene2, "MidScene2"},     {P::MidScene3, "MidScene3"},           {P::AppExit, "AppExit"},
        {P::LoadingScene1, "LoadingScene1"}, {P::LoadingScene2, "LoadingScene2"}, {P::onReward, "onReward"},
        {P::Default, "Default"}};
};
