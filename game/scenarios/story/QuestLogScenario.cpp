/*
 * Waits for level end events of one name and passes its instruction to a panel found by walking
 * the transform tree. Init, OnTriggered and a change of IsTriggered all lead to the same Feedback
 * subscription; OnFeedbackEvent then filters by name, looks the panel up anew for a matching event
 * and hands it the message. Counter moves only with a Limit, and Counter equal to Limit is the
 * finished state tested both at Init and on an event.
 */
#include "game/scenarios/story/QuestLogScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"

#include <algorithm>
#include <vector>

REGISTER_COMPONENT(QuestLogScenario);

void QuestLogScenario::OnInit()
{
    // Bound before the Subscribe below, so the subscription has its callback from the start.
    Feedback.Reset(MakeCallbackCell<QuestLogScenario>(this, &QuestLogScenario::OnFeedbackEvent));
    // A scene saved after the last message: nothing to listen to.
    if (Limit != 0 && Counter == Limit)
    {
        Trigger.Unsubscribe();
        Active = 0;
        return;
    }
    if (IsTriggered)
        Feedback.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
}

void QuestLogScenario::OnIsTriggeredChanged(bool value)
{
    if (value)
        Feedback.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    else
        Feedback.Unsubscribe();
}

void QuestLogScenario::OnFeedbackEvent(const EventType& event)
{
    if (Limit != 0 && Counter == Limit)
    {
        Active = 0;
        return;
    }
    const std::string* name = LevelEventName(event);
    if (Instruction == QUEST_NONE || !name || *name != UIFeedbackId)
        return;
    GameObject* holder = FindPanelObject();
    // With no holder or no such component the pointer is null, and dynamic_cast of null stays
    // null, so one test of panel covers each miss.
    CustomComponent* component = holder ? holder->GetComponent(HashName(ComponentNames::UI_Questlog)) : nullptr;
    auto* panel = dynamic_cast<QuestLogPanel*>(component);
    if (!panel)
        return;
    panel->ChangeMessage(Instruction, Succeeded);
    if (Limit == 0)
        return;
    // Only a message really handed to a panel counts: with Limit 2, an event that found no panel
    // still leaves two to show.
    Counter += 1;
    if (Counter == Limit)
        EndScenario();
}

GameObject* QuestLogScenario::FindPanelObject() const
{
    GameObject* own = GetOwner();
    if (!own || UIHierarchyPosition == 0)
        return own;
    Transform* at = own->GetTransform();
    if (!at)
        return nullptr;
    TransformSystem& transforms = Engine::Instance()->Transforms;
    if (UIHierarchyPosition < 0)
    {
        // Widened before negating, because the lowest int32 value has no positive int32
        // counterpart.
        for (int32_t step = 0; step < -int64_t(UIHierarchyPosition); ++step)
        {
            at = at->GetParent();
            if (!at)
                return nullptr;
        }
        return at->GetOwner();
    }
    const uint32_t panelType = HashName(ComponentNames::UI_Questlog);
    std::vector<Transform*> level;
    transforms.CollectTransforms(at->GetChildren(), level);
    std::vector<Transform*> collected;
    // Position 2 tests the children, then the grandchildren, and goes no deeper; an empty level
    // ends the search early.
    for (int32_t depth = UIHierarchyPosition; depth > 0 && !level.empty(); --depth)
    {
        collected.clear();
        for (Transform* entry : level)
        {
            GameObject* object = entry->GetOwner();
            if (object && object->GetComponent(panelType))
                return object;
            std::vector<Transform*> children;
            transforms.CollectTransforms(entry->GetChildren(), children);
            collected.insert(collected.end(), children.begin(), children.end());
        }
        // Collected A1, A2, B1 become B1, A2, A1, which decides the winner when one level holds
        // several panels.
        std::reverse(collected.begin(), collected.end());
        level.swap(collected);
    }
    return nullptr;
}

void QuestLogScenario::BuildFields()
{
    using T = QuestLogScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    IntMember<&T::UIHierarchyPosition>("UIHierarchyPosition");
    TextMember<&T::UIFeedbackId>("UIFeedbackId");
    AddField(MakeFieldDescriptor<T>("Instruction", FieldKind::Plain, &FieldText::CStringToText<T>,
                                    &FieldText::CStringFromText<T>, &T::GetInstructionText, &T::SetInstructionText));
    BoolMember<&T::Succeeded>("Succeeded");
    IntMember<&T::Limit>("Limit");
    IntMember<&T::Counter>("Counter");
}
