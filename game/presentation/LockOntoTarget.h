#pragma once
// Turns its own object toward a target object at limited rates, about its own y axis (yaw) and
// its own x axis (pitch), and reports whether it is aimed. It never chooses the target: the
// owner's behaviour points it at an object (SetTarget, or by writing Target directly), switches
// it on and off through Active, and may clear IsLockedOn.
//
// The aim point is the target's world position + "Offset" + 1 up. The raise is applied when
// aiming, not written into "Offset", so a checkpoint saved and loaded again aims exactly where
// the scene said, and owners that reset "Offset" get the same aim whichever starts first.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char LockOntoTarget[] = "LockOntoTarget";
}

class LockOntoTarget : public GameComponent<LockOntoTarget, ComponentNames::LockOntoTarget>
{
public:
    // How far above the target's position + "Offset" the aim lies.
    static constexpr float AimRaise = 1.0f;
    // How long IsLockedOn outlasts the last aimed frame, in seconds.
    static constexpr float DefaultHoldTime = 0.2f;

    // Clears the lock, takes the own Transform as the turning one and, when an object named
    // "TurnObj" lies below it, that object's Audio.
    void Init() override;
    // One turn toward the aim: yaw then pitch, both worked out from where the aim lay at the
    // start of the update, each by at most its rate x dt, snapping on when the rest fits.
    // A target that is gone, or whose Transform has been destroyed, clears IsLockedOn and turns
    // nothing; so does a frame whose world matrix cannot be inverted (it turns nothing and keeps
    // the lock state as it was).
    void Update(float dt) override;

    // Aims at the object's Transform when the handle names a live object that has one; anything
    // else keeps the previous target. Does not touch IsLockedOn.
    void SetTarget(const GameObjectHandle& object);

    // "RotateXAxis", "TurnSpeedXAxis", "RotateYAxis", "TurnSpeedYAxis", "TurnObj", "Offset"
    // after "Active".
    static void BuildFields();

    bool GetRotateXAxis() const { return (AxisFlags & XBit) != 0; }
    void SetRotateXAxis(bool on) { SetAxis(XBit, on); }
    bool GetRotateYAxis() const { return (AxisFlags & YBit) != 0; }
    void SetRotateYAxis(bool on) { SetAxis(YBit, on); }
    float GetTurnSpeedXAxis() const { return TurnSpeedXAxis; }
    void SetTurnSpeedXAxis(float rate) { TurnSpeedXAxis = rate; }
    float GetTurnSpeedYAxis() const { return TurnSpeedYAxis; }
    void SetTurnSpeedYAxis(float rate) { TurnSpeedYAxis = rate; }
    const std::string& GetTurnObj() const { return TurnObj; }
    void SetTurnObj(const std::string& name) { TurnObj = name; }
    Vec3 GetOffset() const { return Offset; }
    void SetOffset(const Vec3& offset) { Offset = offset; }

    Vec3 Offset;                   // added to the target's world position
    CompHandle<Transform> Target;  // the Transform aimed at; empty for none
    CompHandle<Transform> Turning; // the own Transform, the one that turns
    float TurnSpeedYAxis = 1.0f;   // radians per second
    float TurnSpeedXAxis = 1.0f;
    uint8_t YBit = 1;
    uint8_t XBit = 2;
    uint8_t AxisFlags = 3;
    bool IsLockedOn = false;
    float LockHoldTime = 0.0f; // counts down from HoldTime after each aimed frame
    float HoldTime = DefaultHoldTime;
    CompHandle<Audio> TurnObjAudio;
    std::string TurnObj;

private:
    void SetAxis(uint8_t bit, bool on)
    {
        AxisFlags = static_cast<uint8_t>(on ? (AxisFlags | bit) : (AxisFlags & ~bit));
    }
    // The step about one axis toward the aim's angle (side over forward) at rate r; true when it
    // arrived. The angle turned comes back in angle.
    static bool TurnStep(float side, float forward, float rate, float dt, float& angle);
};
