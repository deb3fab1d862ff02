#pragma once
// Drives a laser tower built below its object: "lasertower" (an Animation3D that rises once) and
// "laserbeam", whose first child carries the beam's Renderer and Collision3D. After the trigger,
// three level-event names step it: activate (the rise plays; when it is over the beam shows and
// the scenario's END is queued while it runs on), spin (the beam's collider on; tower and beam
// turn) and deactivate (beam off; a second START is queued and the scenario ends).

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/Scenario.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char LaserTowerScenario[] = "LaserTowerScenario";
}

class Animation3D;
class Collision3D;
class Renderer;

enum LaserTowerStatus : int32_t
{
    INACTIVE = 0,
    ACTIVATING = 1,
    ACTIVE = 2,
    SPINNING = 3,
    DEACTIVATING = 4,
    DEACTIVATED = 5,
};

class LaserTowerScenario : public Scenario<LaserTowerScenario, ComponentNames::LaserTowerScenario>
{
public:
    void Update(float dt) override;
    // Every LEVEL_EVENT_END from the trigger on: the three step names, first match, by state.
    void OnTowerEvent(const EventType& event);

    static void BuildFields();

    float GetRotationSpeed() const { return RotationSpeed; }
    void SetRotationSpeed(float v) { RotationSpeed = v; }
    // The status as its word; "UNKNOWN" outside the six.
    const char* GetTowerStatusText() const;
    // a to z upper-cased first; any text but the six words leaves the status as it was.
    void SetTowerStatusText(const char* text);
    const std::string& GetScenarioActivateId() const { return ScenarioActivateId; }
    void SetScenarioActivateId(const std::string& v) { ScenarioActivateId = v; }
    const std::string& GetScenarioSpinId() const { return ScenarioSpinId; }
    void SetScenarioSpinId(const std::string& v) { ScenarioSpinId = v; }
    const std::string& GetScenarioDeactivateId() const { return ScenarioDeactivateId; }
    void SetScenarioDeactivateId(const std::string& v) { ScenarioDeactivateId = v; }

    float RotationSpeed = 22.5f; // degrees per second
    int32_t TowerStatus = INACTIVE;
    std::string ScenarioActivateId;
    std::string ScenarioSpinId;
    std::string ScenarioDeactivateId;

    CompHandle<Animation3D> TowerAnimation;
    CompHandle<Collision3D> BeamCollider;
    CompHandle<Renderer> BeamRenderer;
    CompHandle<Transform> TowerTransform;
    CompHandle<Transform> BeamTransform;
    ScenarioSubscription TowerEvents;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override { TowerEvents.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END)); }
    void OnDestroyed() override;

private:
    void FinishActivation();
};
