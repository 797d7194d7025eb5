#include "GameTypes.h"

#include "cameras/MovementCamera.h"
#include "cameras/PlayerCamera.h"
#include "cameras/Rotate.h"
#include "cameras/SmoothFollow.h"
#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "combat/HitBox.h"
#include "combat/damageGiver.h"
#include "enemies/CharacterAI.h"
#include "enemies/EnemyFightController.h"
#include "enemies/EnemyShoot.h"
#include "enemies/ExplosionKey.h"
#include "enemies/FightingPed.h"
#include "enemies/OnDeathCharacterAi.h"
#include "enemies/ShooterGun.h"
#include "enemies/ShooterHealth.h"
#include "flow/GameManager.h"
#include "missions/CityBuilder.h"
#include "missions/FallDeathZone.h"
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
    registry.Register<EnemyFightController>();
    registry.Register<FightingPed>();
    registry.Register<CharacterAI>();
    registry.Register<OnDeathCharacterAi>();
    registry.Register<EnemyShoot>();
    registry.Register<ShooterHealth>();
    registry.Register<ShooterGun>();
    registry.Register<ExplosionKey>();
}

}  // namespace skyline
