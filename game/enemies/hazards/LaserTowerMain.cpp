/*
 * Runs a tower through waiting, rising, spinning and stopped. Init finds the parts and switches
 * the beam off; Start plays the rise, and Update turns the beam on once that animation ends, then
 * rotates tower and beam until Stop. State decides what Update does, and SetBeamOn keeps what is
 * seen and what can be touched in step.
 */
#include "game/enemies/hazards/LaserTowerMain.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "game/enemies/EnemyAnatomy.h"

REGISTER_COMPONENT(LaserTowerMain);

void LaserTowerMain::Init()
{
    State = LaserTowerState::Waiting;
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Transform* tower = EnemyAnatomy::FindBelow(own, "lasertower");
    Tower = CompHandle<Transform>(tower);
    const Transform* beamRoot = EnemyAnatomy::FindBelow(own, "laserbeam");
    const Transform* beams = EnemyAnatomy::FindBelow(beamRoot, "laserbeams");
    Collision3D* collider = beams && beams->GetOwner() ? beams->GetOwner()->GetCollision3D() : nullptr;
    BeamCollider = CompHandle<Collision3D>(collider);
    // Off from the start, so that the beam cannot touch anything before the tower has risen.
    if (collider)
        collider->Active = false;
    Transform* beam = beamRoot ? beamRoot->GetChild(0) : nullptr;
    Beam = CompHandle<Transform>(beam);
    Renderer* renderer = beam && beam->GetOwner() ? beam->GetOwner()->GetRenderer() : nullptr;
    BeamRenderer = CompHandle<Renderer>(renderer);
    if (renderer)
        renderer->Active = false;
    Animation3D* rise = tower && tower->GetOwner() ? tower->GetOwner()->GetAnimation3D() : nullptr;
    Rise = CompHandle<Animation3D>(rise);
    // Held still here so that the rise waits for Start.
    if (rise)
        rise->SetPlaying(false);
}

void LaserTowerMain::Update(float dt)
{
    switch (State)
    {
    case LaserTowerState::Rising:
    {
        // A missing animation counts as finished, so such a tower begins spinning on the first
        // update after Start.
        const Animation3D* rise = Rise.Get();
        if (rise && rise->IsPlaying())
            return;
        // Rotation begins with the next update, since this one returns after switching the beam
        // on.
        State = LaserTowerState::Spinning;
        SetBeamOn(true);
        return;
    }
    case LaserTowerState::Spinning:
        // The two parts turn about different own axes but by the same amount: 90 degrees per
        // second and a dt of 0.02 give 1.8 degrees each.
        if (Transform* tower = Tower.Get())
            tower->RotateDegrees(0.0f, 0.0f, RotateSpeed * dt);
        if (Transform* beam = Beam.Get())
            beam->RotateDegrees(0.0f, RotateSpeed * dt, 0.0f);
        return;
    case LaserTowerState::Stopped:
    // Neither state ends by itself; a call to Start is needed.
    case LaserTowerState::Waiting: return;
    }
}

void LaserTowerMain::Start()
{
    State = LaserTowerState::Rising;
    // The animation must be playing before the next Update, which would otherwise take the rise as
    // over and go straight to Spinning.
    if (Animation3D* rise = Rise.Get())
        rise->SetPlaying(true);
}

void LaserTowerMain::Stop()
{
    // Leaving Spinning is what halts the rotation, as Update does nothing in this state.
    State = LaserTowerState::Stopped;
    SetBeamOn(false);
}

void LaserTowerMain::SetBeamOn(bool on)
{
    // Each part is switched on its own, so a beam missing its renderer still has its collider set,
    // and the reverse.
    if (Renderer* renderer = BeamRenderer.Get())
        renderer->Active = on;
    if (Collision3D* collider = BeamCollider.Get())
        collider->Active = on;
}

void LaserTowerMain::BuildFields()
{
    using T = LaserTowerMain;
    AddField(MakeFieldDescriptor<T>("RotateSpeed", FieldKind::Plain, &FieldText::FloatToText<T>,
                                    &FieldText::FloatByValueFromText<T>, &T::GetRotateSpeed, &T::SetRotateSpeed));
}
