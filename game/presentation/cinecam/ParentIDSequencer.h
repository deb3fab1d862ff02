#pragma once
// Runs a scripted camera move: makes the camera on its own object the active camera, optionally
// freezes the tank, and switches on the step objects "<Child Node Name>0", "...1" ... one per
// frame as the steps raise "The Starting ID". When the count reaches "ID To Destroy" it hands the
// view back to "PlayerTankCam", unfreezes what it froze and destroys its object with the steps.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char ParentIDSequencer[] = "ParentIDSequencer";
}

class ParentIDSequencer : public GameComponent<ParentIDSequencer, ComponentNames::ParentIDSequencer>
{
public:
    // Freezes "TankPlayer" (its TankController off, its direct children off) when "Disable the
    // Tank" is set, then makes the own Camera the active camera.
    void Init() override;
    // At most one step further per frame, then the end test (so step "ID To Destroy" never plays).
    void Update(float dt) override;

    // "The Starting ID", "ID To Destroy", "Child Node Name", "Disable the Tank" after "Active".
    static void BuildFields();

    int32_t GetStartingId() const { return StartingId; }
    void SetStartingId(int32_t id) { StartingId = id; }
    int32_t GetIdToDestroy() const { return IdToDestroy; }
    void SetIdToDestroy(int32_t id) { IdToDestroy = id; }
    const std::string& GetChildNodeName() const { return ChildNodeName; }
    void SetChildNodeName(const std::string& name) { ChildNodeName = name; }
    bool GetDisableTank() const { return DisableTank; }
    void SetDisableTank(bool disable) { DisableTank = disable; }

    // The steps add one here when they finish.
    int32_t StartingId = 0;
    int32_t IdToDestroy = 3;
    std::string ChildNodeName = "ChildNode";
    bool DisableTank = false;

    // The number of the step object switched on last.
    int32_t CurrentStep = -1;
    // What Init switched off, so that the end gives back only that.
    bool FrozeController = false;
    bool FrozeChildren = false;

private:
    void SwitchOnStep(int32_t step);
    void End();
};
