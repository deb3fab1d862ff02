/*
 * Runs the arena's opening as a small state machine: Begin sets the phase, and Update raises the
 * gate tops, then starts the tower one update later. Init looks the parts up once and keeps
 * handles, which are checked again at each use.
 */
#include "game/levels/laser/LaserEvent.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "game/enemies/hazards/LaserTowerMain.h"

REGISTER_COMPONENT(LaserEvent);

Transform* LaserEvent::FindBelow(const char* name) const
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    return own ? Engine::Instance()->Transforms.FindInSubtree(own, name) : nullptr;
}

void LaserEvent::Init()
{
    RaiseDistance = 10.0f;
    Raised = 0.0f;
    Phase = LaserEventPhase::Idle;
    const Transform* tower = FindBelow("EH_LaserTower_MkX");
    const GameObject* towerObject = tower ? tower->GetOwner() : nullptr;
    Tower = CompHandle<LaserTowerMain>(towerObject ? towerObject->Get<LaserTowerMain>() : nullptr);
    const char* gates[2] = {"gate1", "gate2"};
    for (int32_t i = 0; i < 2; ++i)
    {
        const Transform* gate = FindBelow(gates[i]);
        // Both tops share the name "gatetop", so each is searched for below its own gate.
        GateTops[i] = CompHandle<Transform>(gate ? Engine::Instance()->Transforms.FindInSubtree(gate, "gatetop") : nullptr);
    }
}

void LaserEvent::Begin(const EventType&)
{
    Phase = LaserEventPhase::Raising;
}

void LaserEvent::Update(float dt)
{
    if (Phase == LaserEventPhase::Raising)
    {
        const float step = RaiseSpeed * dt;
        // The distance counts even when no top is found, so the tower still gets its start. With a
        // dt of 0.3 each step is 0.6, and the 17th brings the total to 10.2.
        Raised += step;
        for (const CompHandle<Transform>& handle : GateTops)
            if (Transform* top = handle.Get(); top && top->Alive)
                top->TranslateLocal(0.0f, step, 0.0f);
        if (Raised >= RaiseDistance)
            Phase = LaserEventPhase::Raised;
    }
    else if (Phase == LaserEventPhase::Raised)
    {
        Phase = LaserEventPhase::Done;
        if (LaserTowerMain* tower = Tower.Get(); tower && tower->Alive)
            tower->Start();
    }
}
