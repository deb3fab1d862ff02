/*
 * Moves objects named by trigger reports until a chosen end event arrives. OnInit binds both
 * handlers, which must happen before Listen subscribes them, and Listen keeps the two
 * subscriptions in step. Reports reach OnTeleportEvent, which sets a local position directly or
 * converts a world offset into the parent's space; OnEndEvent shuts the scenario down.
 */
#include "game/scenarios/areas/TeleportScenario.h"

#include "engine/app/Engine.h"
#include "engine/base/math/Matrix4.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/scenarios/areas/TriggerScenario.h"

#include <cstdio>

REGISTER_COMPONENT(TeleportScenario);

void TeleportScenario::OnInit()
{
    TeleportWatch.Reset(MakeCallbackCell<TeleportScenario>(this, &TeleportScenario::OnTeleportEvent));
    EndWatch.Reset(MakeCallbackCell<TeleportScenario>(this, &TeleportScenario::OnEndEvent));
    // A scenario loaded with its trigger flag already set subscribes here instead of waiting for
    // OnTriggered.
    if (IsTriggered)
        Listen(true);
}

void TeleportScenario::Listen(bool on)
{
    if (on)
    {
        TeleportWatch.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_UPDATE));
        EndWatch.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
        return;
    }
    TeleportWatch.Unsubscribe();
    EndWatch.Unsubscribe();
}

void TeleportScenario::OnTriggered()
{
    Listen(true);
}

void TeleportScenario::OnIsTriggeredChanged(bool value)
{
    Listen(value);
}

void TeleportScenario::OnDestroyed()
{
    Listen(false);
}

void TeleportScenario::OnEndEvent(const EventType& event)
{
    if (!IsTriggered)
        return;
    const std::string* name = LevelEventName(event);
    if (!name || *name != ScenarioEndId)
        return;
    QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
    Listen(false);
    Active = 0;
}

void TeleportScenario::OnTeleportEvent(const EventType& event)
{
    // TriggerScenario also reports under empty names, so an unset name must not be matched against
    // them.
    if (TeleportEventName.empty())
        return;
    const std::string* name = LevelEventName(event);
    const TriggerReport* report = TriggerReportOf(event);
    // Other senders use LEVEL_EVENT_UPDATE too, so an event may have the right name and still
    // carry no collider handle.
    if (!name || *name != TeleportEventName || !report)
        return;
    // The report was queued, so its collider may be gone by now; the handle is resolved here and
    // tested.
    Collision3D* collider = report->Get();
    GameObject* object = collider ? collider->GetOwner() : nullptr;
    Transform* transform = object ? object->GetTransform() : nullptr;
    if (!transform)
        return;
    if (!IsTeleportOffset)
    {
        transform->SetPosition(TeleportPosition);
        return;
    }
    // Brings the world position up to date before the offset is added to it.
    Engine::Instance()->Transforms.UpdateWorldMatrixNow(transform);
    const Vec3 world = transform->GetWorldPosition() + TeleportPosition;
    // Stays the identity for an object without a parent, whose local and world positions are the
    // same.
    Matrix4 intoParent = Matrix4Identity();
    if (const Transform* parent = transform->GetParent())
    {
        if (!Matrix4Inverse(parent->GetWorldMatrix(), intoParent))
        {
            std::printf("TeleportScenario on %s: the parent of %s cannot be inverted; it stays\n",
                        GetOwner() ? GetOwner()->Name.c_str() : "?", object->Name.c_str());
            return;
        }
    }
    // SetPosition takes a local position. World (5,0,0) plus offset (0,0,3) is (5,0,3); under an
    // unrotated, unscaled parent at (10,0,0) that becomes (-5,0,3).
    transform->SetPosition(Matrix4TransformPoint(intoParent, world));
}

void TeleportScenario::BuildFields()
{
    using T = TeleportScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddTextField("ScenarioEndId", &T::GetScenarioEndId, &T::SetScenarioEndId);
    AddScenarioStringIdField();
    AddField(MakeFieldDescriptor<T>("TeleportPosition", FieldKind::Vec3, &FieldText::Vec3ToText<T>,
                                    &FieldText::Vec3FromText<T>, &T::GetTeleportPosition, &T::SetTeleportPosition));
    AddBoolField("IsTeleportOffset", &T::GetIsTeleportOffset, &T::SetIsTeleportOffset);
    AddTextField("TeleportEventName", &T::GetTeleportEventName, &T::SetTeleportEventName);
}
