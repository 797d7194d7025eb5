#pragma once
// A test fixture around PlayScene: a fresh preference store, analytics switched on and a page opener that
// opens nothing, the level index set, and helpers that run a level from its intro to play.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "flow/GlobalScripts.h"
#include "missions/ObjectiveHandler.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/services/AnalyticsLogger.h"
#include "platform/services/PageOpener.h"
#include "support/PlayScene.h"
#include "support/TestWorld.h"

namespace sky::test {

class PlayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads `scene` with the level index at `level` ("CurrentMission" is left as the test set it).
    void Load(int level, const PlayScene& scene = PlayScene());
    /// Steps past the intro flight and taps play.
    void PlayLevel();
    /// Steps the frames of `seconds` at the fixed frame time (game time stands still under a dialog).
    void Wait(double seconds);
    /// Reports `count` kills the way every enemy does.
    void Kill(int count = 1);

    bool Active(const std::string& path);
    PreferenceStore& Store() { return PreferenceStore::Default(); }
    skyline::GameManager& Manager() { return *skyline::GameManager::instance; }
    skyline::ObjectiveHandler& Objectives() { return *skyline::ObjectiveHandler::instance; }
    std::vector<std::string> Events() const;

    std::unique_ptr<TestWorld> world;
    std::vector<std::string> opened;  ///< addresses the page opener was asked to open
    float introSeconds = 2.0f;
};

}  // namespace sky::test
