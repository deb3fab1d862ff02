#pragma once
// A laser tower: a prop that rises out of the floor by its own animation and then sweeps the
// arena with a turning beam until a level script stops it. It has no aim and no health; the
// beam's collider is the hazard, and what a contact does is up to whatever it touches.
//
// Its parts, found below its own object at Init: "lasertower" (an Animation3D for the rise,
// and the Transform that spins about its own z), "laserbeam" whose first child is the beam (its
// Transform spins about its own y, its Renderer shows it), and "laserbeams" below "laserbeam"
// (the beam's collider). A part that is missing leaves its step undone.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/animation/Animation3D.h"
#include "engine/graphics/render/Renderer.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char LaserTowerMain[] = "LaserTowerMain";
}

enum class LaserTowerState : int32_t
{
    Rising = 0,
    Spinning = 1,
    Stopped = 2,
    Waiting = 3,
};

class LaserTowerMain : public GameComponent<LaserTowerMain, ComponentNames::LaserTowerMain>
{
public:
    // Waiting, with the rise animation stopped and the beam's renderer and collider off.
    void Init() override;
    // Rising: waits for the animation to stop playing, then Spinning with the beam on.
    // Spinning: the tower turns about its z and the beam about its y at "RotateSpeed".
    void Update(float dt) override;

    // Rising, with the rise animation set playing; callable in any state.
    void Start();
    // Stopped, the beam's renderer and collider off; the tower keeps its orientation.
    void Stop();

    // "RotateSpeed" after "Active".
    static void BuildFields();

    float GetRotateSpeed() const { return RotateSpeed; }
    void SetRotateSpeed(float degreesPerSecond) { RotateSpeed = degreesPerSecond; }

    float RotateSpeed = 90.0f; // degrees per second, tower and beam alike

    LaserTowerState State = LaserTowerState::Waiting;
    CompHandle<Animation3D> Rise;
    CompHandle<Transform> Tower;
    CompHandle<Transform> Beam;
    CompHandle<Renderer> BeamRenderer;
    CompHandle<Collision3D> BeamCollider;

private:
    void SetBeamOn(bool on);
};
