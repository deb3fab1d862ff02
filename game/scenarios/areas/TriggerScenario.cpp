/*
 * Turns collision enter and exit calls into queued level events that carry the other collider's
 * handle. Both callbacks go through Report, and receivers get the handle back with
 * TriggerReportOf.
 */
#include "game/scenarios/areas/TriggerScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/Registration.h"

REGISTER_COMPONENT(TriggerScenario);

const TriggerReport* TriggerReportOf(const EventType& event)
{
    // The cast gives null for events whose data is of another type, and the payload is tested
    // before it is read as a report.
    const auto* data = dynamic_cast<const LevelEventData*>(event.GetData());
    return data && data->Payload ? data->PayloadAs<TriggerReport>() : nullptr;
}

void TriggerScenario::Report(const std::string& name, Collision3D* other) const
{
    if (!IsTriggered || !other)
        return;
    // Queued events are handled later, so the data holds a handle that can be checked then, not a
    // raw pointer.
    Engine::Instance()->Events.Queue(new LevelEventType(LEVEL_EVENT_UPDATE, new LevelEventData(name, TriggerReport(other))));
}

void TriggerScenario::OnCollisionEnter(Collision3D* other)
{
    Report(EnterEventName, other);
}

void TriggerScenario::OnCollisionExit(Collision3D* other)
{
    Report(ExitEventName, other);
}

void TriggerScenario::BuildFields()
{
    using T = TriggerScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddTextField("ScenarioEndId", &T::GetScenarioEndId, &T::SetScenarioEndId);
    AddScenarioStringIdField();
    AddTextField("EnterEventName", &T::GetEnterEventName, &T::SetEnterEventName);
    AddTextField("ExitEventName", &T::GetExitEventName, &T::SetExitEventName);
}
