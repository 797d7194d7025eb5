#include "GameTypes.h"

#include "cameras/LevelIntro.h"
#include "cameras/MovementCamera.h"
#include "cameras/PlayerCamera.h"
#include "cameras/Rotate.h"
#include "cameras/SmoothFollow.h"
#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "combat/HitBox.h"
#include "combat/PlayerFightController.h"
#include "combat/TrainingDummy.h"
#include "combat/WebActivation.h"
#include "combat/WebHitBox.h"
#include "combat/WebLine.h"
#include "combat/damageGiver.h"
#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "missions/CheckPoint.h"
#include "missions/CityBuilder.h"
#include "missions/EnemySpawnPoint.h"
#include "missions/FallDeathZone.h"
#include "missions/MissionController.h"
#include "missions/MissionHandler.h"
#include "missions/Missions.h"
#include "missions/ObjectiveHandler.h"
#include "platform/scene/TypeBuilder.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "vehicles/GameControl.h"

namespace skyline {

void RegisterGameTypes(sky::TypeRegistry& registry) {
    registry.Register<ThirdPersonUserControl>();
    registry.Register<ThirdPersonCharacter>();
    registry.Register<PlayerCamera>();
    registry.Register<SmoothFollow>();
    registry.Register<MovementCamera>();
    registry.Register<Rotate>();
    registry.Register<GameManager>();
    registry.Register<ObjectiveHandler>();
    registry.Register<GameControl>();
    registry.Register<CityBuilder>();
    registry.Register<FallDeathZone>();
    registry.Register<HealthManager>();
    registry.Register<HitBox>();
    registry.Register<EnemyReactionController>();
    registry.Register<damageGiver>();
    registry.Register<PlayerFightController>();
    registry.Register<WebHitBox>();
    registry.Register<WebActivation>();
    registry.Register<WebLine>();
    registry.Register<TrainingDummy>();
    registry.Register<GameDialogs>();
    registry.Register<CheckPoint>();
    registry.Register<Missions>();
    registry.Register<LevelIntro>();
    registry.Register<MissionController>();
    registry.Register<MissionHandler>();
    registry.Register<EnemySpawnPoint>();
}

}  // namespace skyline
