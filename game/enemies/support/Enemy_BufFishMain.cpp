/*
 * Runs the support fish as a state machine: it finds a target, swims to it, and then repeats a
 * cycle of rising, sinking and returning beside it. Init searches once, and the approach searches
 * again when the target is gone; the Search state itself does nothing per frame. The three puff
 * steps take their pace from the height still to go, so each reads a fresh world position before
 * moving. The height saved at the start of a puff is the reference for the whole cycle.
 */
#include "game/enemies/support/Enemy_BufFishMain.h"

#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/TransformSystem.h"

#include <cmath>

REGISTER_COMPONENT(Enemy_BufFishMain);

namespace
{
Vec3 CentreOf(const Collision3D& collider)
{
    return Matrix4GetTranslation(collider.GetWorldMatrix());
}

// The world position after the latest local changes, not the last frame's.
Vec3 FreshWorldPosition(Transform& transform)
{
    if (TransformSystem* transforms = TransformSystem::Instance())
        transforms->UpdateWorldMatrixNow(&transform);
    return transform.GetWorldPosition();
}

// Changes y alone, keeping the x and z of the fresh position.
void PlaceAtHeight(Transform& transform, float y)
{
    Vec3 p = FreshWorldPosition(transform);
    p.y = y;
    transform.SetWorldPosition(p);
}
} // namespace

void Enemy_BufFishMain::Init()
{
    const GameObject* owner = GetOwner();
    OwnCollider = CompHandle<Collision3D>(owner ? owner->GetCollision3D() : nullptr);
    Own = CompHandle<Transform>(owner ? owner->GetTransform() : nullptr);
    StateTimer = 0.0f;
    Search();
}

// Takes the first match, not the nearest. It sets State without resetting the timer, so a new
// target found in mid-approach does not restart the wait.
bool Enemy_BufFishMain::Search()
{
    Collision3DSystem* colliders = Collision3DSystem::Instance();
    Transform* own = Own.Get();
    const Collision3D* mine = OwnCollider.Get();
    if (colliders && own)
    {
        const Vec3 q = FreshWorldPosition(*own);
        for (const int32_t index : colliders->GetLayerList(SearchLayer))
        {
            const Collision3D* candidate = index >= 0 ? colliders->GetAt(index) : nullptr;
            // Skips empty slots, colliders that are switched off and the fish's own.
            if (!candidate || !candidate->IsAliveAndActive() || candidate == mine)
                continue;
            GameObject* object = candidate->GetOwner();
            const Transform* transform = object ? object->GetTransform() : nullptr;
            if (!transform)
                continue;
            const Vec3 d = transform->GetWorldPosition() - q;
            // Both limits are inclusive, and the height difference counts in the distance as well:
            // 10000 is 100 units squared.
            if (std::fabs(d.y) > Band || d.x * d.x + d.y * d.y + d.z * d.z > SearchRadiusSquared)
                continue;
            Target = GameObjectHandle(object);
            State = BufFishState::Approach;
            // The roots are taken before adding, because squared radii cannot simply be summed:
            // radii 3 and 2 reach 5, stored as 25, while 9 + 4 would give 13.
            const float reach = std::sqrt(candidate->GetBoundingRadiusSquared()) +
                                (mine ? std::sqrt(mine->GetBoundingRadiusSquared()) : 0.0f);
            ContactDistanceSquared = reach * reach;
            return true;
        }
    }
    Target = GameObjectHandle();
    State = BufFishState::Search;
    return false;
}

void Enemy_BufFishMain::Update(float dt)
{
    StateTimer += dt;
    Transform* own = Own.Get();
    if (!own || !OwnCollider.Get())
        return;
    switch (State)
    {
    case BufFishState::Search: break;
    case BufFishState::Approach: StepApproach(*own, dt); break;
    case BufFishState::Inflate: StepInflate(*own, dt); break;
    case BufFishState::Deflate: StepDeflate(*own, dt); break;
    // Leaves after one frame and does not touch the timer.
    case BufFishState::Pause: State = BufFishState::Settle; break;
    case BufFishState::Settle: StepSettle(*own, dt); break;
    }
}

void Enemy_BufFishMain::ChangeState(BufFishState state)
{
    StateTimer = 0.0f;
    State = state;
}

// Swims while the centres are too far apart, then waits out the rest of the pause. The timer also
// runs while swimming, so a fish that arrives after 7 s puffs at once.
void Enemy_BufFishMain::StepApproach(Transform& own, float dt)
{
    const GameObject* target = Target.Get();
    if (!target)
    {
        Search();
        return;
    }
    const Collision3D* theirs = target->GetCollision3D();
    const Collision3D* mine = OwnCollider.Get();
    if (!theirs || !mine)
        return;
    const Vec3 c = CentreOf(*theirs) - CentreOf(*mine);
    const float h2 = c.x * c.x + c.z * c.z;
    // Height is left out of the contact test. Past it h is above 0, so the divisions below are
    // defined even when the centres coincide.
    if (h2 > ContactDistanceSquared)
    {
        const float h = std::sqrt(h2);
        const float step = SwimSpeed * dt;
        own.SetWorldPosition(FreshWorldPosition(own) + Vec3(c.x / h * step, 0.0f, c.z / h * step));
        return;
    }
    if (StateTimer < Wait)
        return;
    ChangeState(BufFishState::Inflate);
    // Saved before the first rise, since Inflate and Deflate measure their ends from this height
    // and Settle returns to it.
    BaseHeight = FreshWorldPosition(own).y;
    SavedRotation = own.Rotation;
    SavedScale = own.Scale;
}

// The climb slows towards the top: with 5 units to go it is 25 + 5 = 30 units per second, near the
// top about 5. The constant term keeps it from stalling short of the end.
void Enemy_BufFishMain::StepInflate(Transform& own, float dt)
{
    const float top = BaseHeight + RiseHeight;
    const float y = FreshWorldPosition(own).y;
    if (y >= top)
    {
        ChangeState(BufFishState::Deflate);
        return;
    }
    const float r = top - y;
    const float k = dt * InflateSpeed;
    PlaceAtHeight(own, y + (r * r + RiseHeight) * k);
    // Growth follows the remaining height and fades to 0 at the top, whereas the pitch below keeps
    // a constant part.
    const float grow = r / RiseHeight * SwellFactor * k;
    own.SetScale(own.Scale + Vec3(grow, grow, grow));
    const float pitch = r / RiseHeight * PitchFactor;
    own.RotateRadians((pitch * pitch + PitchFactor) * k, 0.0f, 0.0f);
}

// Mirrors the rise with signs reversed, down to 5 - 7 = -2 from the base height. At 7 units to go
// the speed is (49 + 7) x 1.5 = 84 per second, near the bottom about 10.5.
void Enemy_BufFishMain::StepDeflate(Transform& own, float dt)
{
    const float bottom = BaseHeight + RiseHeight - SinkDepth;
    const float y = FreshWorldPosition(own).y;
    if (y <= bottom)
    {
        ChangeState(BufFishState::Pause);
        return;
    }
    const float r = y - bottom;
    const float pitchRate = DeflatePitch + PitchFactor;
    const float k = dt * DeflateSpeed;
    PlaceAtHeight(own, y - (r * r + SinkDepth) * k);
    const float shrink = r / SinkDepth * SwellFactor * k;
    own.SetScale(own.Scale - Vec3(shrink, shrink, shrink));
    const float pitch = r / SinkDepth * pitchRate;
    own.RotateRadians(-(pitch * pitch + pitchRate) * k, 0.0f, 0.0f);
}

// Climbs the last 2 units back to the base height, from about (2 + 4) x 1.5 = 9 units per second
// down to 3.
void Enemy_BufFishMain::StepSettle(Transform& own, float dt)
{
    const float y = FreshWorldPosition(own).y;
    if (BaseHeight <= y)
    {
        // Resets the timer, so the next puff comes no sooner than 7 s from here. Height and
        // rotation are then set exactly, which removes the last step's overshoot and the tilt left
        // by the cycle.
        ChangeState(BufFishState::Approach);
        PlaceAtHeight(own, BaseHeight);
        own.Rotation = SavedRotation;
        // The rotation was written straight to the field, so the change is flagged by hand.
        own.Dirty = 1;
        return;
    }
    const float r = BaseHeight - y;
    const float g = SinkDepth - RiseHeight;
    const float k = dt * SettleSpeed;
    PlaceAtHeight(own, y + (g + r * r) * k);
    const float pitch = r / g * DeflatePitch;
    own.RotateRadians((pitch * pitch + DeflatePitch) * k, 0.0f, 0.0f);
}
