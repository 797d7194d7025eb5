/*
 * Makes the game's component classes known to the type registry, so that objects described in
 * scene files can carry them. A single function makes one Register call per class on the registry
 * it is handed. Register is a template that needs the complete class, hence the long list of
 * headers, and TypeBuilder.h supplies the definition that a header such as BackToMainMenuAd.h only
 * forward-declares. What a scene may set on a component comes from the Describe method of its
 * class, not from here. The call has to come before the first scene that names one of these types
 * is loaded.
 */
#include "GameTypes.h"

#include "ads/BackToMainMenuAd.h"
#include "ads/IconOff.h"
#include "ads/MoreGames.h"
#include "ads/PrivacyPolicyAd.h"
#include "ads/RateUS.h"
#include "ads/SelectionSceneAds.h"
#include "ads/ShowSmartBanner.h"
#include "ads/Zelk_Ads.h"
#include "ads/Zelk_IconAd.h"
#include "ads/Zelk_LoadingAd.h"
#include "ads/Zelk_NativeAd.h"
#include "ads/Zelk_PanelAds.h"
#include "cameras/LevelIntro.h"
#include "cameras/MovementCamera.h"
#include "cameras/PlayerCamera.h"
#include "cameras/Rotate.h"
#include "cameras/SmoothFollow.h"
#include "combat/EnemyReactionController.h"
#include "combat/HealthManager.h"
#include "combat/HitBox.h"
#include "combat/MeleeWeapon.h"
#include "combat/MeleeWeaponHandler.h"
#include "combat/PlayerFightController.h"
#include "combat/TrainingDummy.h"
#include "combat/WebActivation.h"
#include "combat/WebHitBox.h"
#include "combat/WebLine.h"
#include "combat/damageGiver.h"
#include "enemies/CharacterAI.h"
#include "enemies/EnemyFightController.h"
#include "enemies/EnemyShoot.h"
#include "enemies/FightingPed.h"
#include "enemies/OnDeathCharacterAi.h"
#include "enemies/ShooterGun.h"
#include "enemies/ShooterHealth.h"
#include "flow/AnalyticsStartup.h"
#include "flow/GameDialogs.h"
#include "flow/GameManager.h"
#include "flow/MainMenu.h"
#include "flow/MainScene.h"
#include "flow/OptionsMenu.h"
#include "flow/StartImagecontroller.h"
#include "flow/privacypolicy.h"
#include "heroes/CameraAnimMove.h"
#include "missions/CheckPoint.h"
#include "missions/CityBuilder.h"
#include "missions/FallDeathZone.h"
#include "missions/LevelSelection.h"
#include "missions/LevelTimer.h"
#include "missions/MissionController.h"
#include "missions/MissionHandler.h"
#include "missions/MissionOneSelection.h"
#include "missions/Missions.h"
#include "missions/ObjectiveHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TypeBuilder.h"
#include "player/JumpParticles.h"
#include "player/MyThirdPersonCharacter.h"
#include "player/MyThirdPersonUserControl.h"
#include "player/QM_CharController.h"
#include "player/SimplePlayerMovement.h"
#include "player/ThirdPersonCharacter.h"
#include "player/ThirdPersonUserControl.h"
#include "player/jumping.h"
#include "throwables/ExplodeOnImpact.h"
#include "throwables/Explosion.h"
#include "throwables/Explosions.h"
#include "throwables/Ontriggerenter.h"
#include "throwables/PICKTHROW_SCRIPT.h"
#include "throwables/PickThrow.h"
#include "throwables/PickableItem.h"
#include "vehicles/AIVehicle.h"
#include "vehicles/BikeComponents.h"
#include "vehicles/BikeControl.h"
#include "vehicles/CarComponents.h"
#include "vehicles/DriveVehicle.h"
#include "vehicles/GameControl.h"
#include "vehicles/Headlights.h"
#include "vehicles/ParkedVehicle.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/VehicleCamera.h"
#include "vehicles/VehicleDashboard.h"
#include "vehicles/VehicleControl.h"

namespace skyline {

// A scene's component entry gives its class as text in "type", and that text can be turned into an
// object only if the class was registered. A new component class therefore needs its header above
// and a line here. Forgetting the line still compiles; the gap shows only at run time, when a
// scene names the type. Engine types such as Rigidbody and BoxCollider, which scenes name in the
// same way, are not part of this list.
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
    registry.Register<VehicleControl>();
    registry.Register<AIVehicle>();
    registry.Register<BikeComponents>();
    registry.Register<BikeControl>();
    registry.Register<CarComponents>();
    registry.Register<DriveVehicle>();
    registry.Register<Headlights>();
    registry.Register<ParkedVehicle>();
    // The vehicle benchmark searches the play scene for this type by its name as text and
    // overwrites maxCars, so a rename has to reach the scene file and that search as well.
    registry.Register<TrafficManager>();
    registry.Register<VehicleCamera>();
    registry.Register<VehicleDashboard>();
    registry.Register<CityBuilder>();
    registry.Register<FallDeathZone>();
    registry.Register<HealthManager>();
    registry.Register<HitBox>();
    registry.Register<EnemyReactionController>();
    // The small first letter belongs to the class name, as it does for jumping and privacypolicy
    // below. C++ tells case apart, so keep the spelling exactly as declared.
    registry.Register<damageGiver>();
    // This class and the next are separate from ThirdPersonUserControl and ThirdPersonCharacter at
    // the top of the list; both pairs are registered, and neither line stands in for the other.
    registry.Register<MyThirdPersonUserControl>();
    registry.Register<MyThirdPersonCharacter>();
    registry.Register<QM_CharController>();
    registry.Register<SimplePlayerMovement>();
    registry.Register<jumping>();
    registry.Register<JumpParticles>();
    registry.Register<MeleeWeaponHandler>();
    registry.Register<MeleeWeapon>();
    registry.Register<PICKTHROW_SCRIPT>();
    registry.Register<PickThrow>();
    registry.Register<PickableItem>();
    registry.Register<Ontriggerenter>();
    // Explosions and Explosion are two classes with a header each. Swapping them compiles without
    // complaint, so check which one a scene or a caller means; the throwables benchmark uses
    // Explosions.
    registry.Register<Explosions>();
    registry.Register<Explosion>();
    registry.Register<ExplodeOnImpact>();
    registry.Register<EnemyFightController>();
    registry.Register<FightingPed>();
    registry.Register<CharacterAI>();
    registry.Register<OnDeathCharacterAi>();
    registry.Register<EnemyShoot>();
    registry.Register<ShooterHealth>();
    registry.Register<ShooterGun>();
    registry.Register<PlayerFightController>();
    registry.Register<WebHitBox>();
    registry.Register<WebActivation>();
    registry.Register<WebLine>();
    registry.Register<TrainingDummy>();
    registry.Register<GameDialogs>();
    registry.Register<CheckPoint>();
    registry.Register<LevelTimer>();
    registry.Register<Missions>();
    registry.Register<LevelIntro>();
    registry.Register<MissionController>();
    registry.Register<MissionHandler>();
    registry.Register<StartImagecontroller>();
    registry.Register<AnalyticsStartup>();
    registry.Register<MainScene>();
    registry.Register<MainMenu>();
    registry.Register<privacypolicy>();
    registry.Register<LevelSelection>();
    registry.Register<MissionOneSelection>();
    registry.Register<CameraAnimMove>();
    registry.Register<OptionsMenu>();
    registry.Register<Zelk_Ads>();
    registry.Register<Zelk_LoadingAd>();
    registry.Register<Zelk_PanelAds>();
    registry.Register<ShowSmartBanner>();
    registry.Register<SelectionSceneAds>();
    // Describe publishes placeholderName, whose possible values have their text names in
    // AdPlacement.h. When enabled, the component looks up the Zelk_Ads of its world and shows no
    // ad if there is none.
    registry.Register<BackToMainMenuAd>();
    registry.Register<Zelk_NativeAd>();
    registry.Register<Zelk_IconAd>();
    registry.Register<IconOff>();
    registry.Register<PrivacyPolicyAd>();
    registry.Register<RateUS>();
    registry.Register<MoreGames>();
}

}  // namespace skyline
