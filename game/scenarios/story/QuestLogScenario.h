#pragma once
// Feeds the quest-log HUD panel: once triggered it hears every LEVEL_EVENT_END, and each one
// named "UIFeedbackId" asks the panel found near its own object (by "UIHierarchyPosition") to
// show "Instruction", closing the message on show as done or failed by "Succeeded". With a
// "Limit" it ends after that many messages.

#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"
#include "game/scenarios/story/QuestLogPanel.h"

class GameObject;

namespace ComponentNames
{
inline constexpr char QuestLogScenario[] = "QuestLogScenario";
}

class QuestLogScenario : public Scenario<QuestLogScenario, ComponentNames::QuestLogScenario>
{
public:
    void OnFeedbackEvent(const EventType& event);

    // The object holding the panel: -n climbs n parents (none when the climb runs out), 0 is the
    // own object, +n searches n levels down breadth-first, each next level in reverse order of
    // collection. Null when there is none.
    GameObject* FindPanelObject() const;

    // "IsTriggered" ... "Counter" after "Active".
    static void BuildFields();

    const char* GetInstructionText() const { return QuestLogInstructionWord(Instruction); }
    void SetInstructionText(const char* word)
    {
        if (word)
            Instruction = QuestLogInstructionFromWord(word);
    }

    int32_t UIHierarchyPosition = -1;
    std::string UIFeedbackId;
    int32_t Instruction = QUEST_NONE;
    bool Succeeded = false;
    int32_t Limit = 0;
    int32_t Counter = 0;

    ScenarioSubscription Feedback;

protected:
    bool ChecksActive() const override { return true; }
    void OnInit() override;
    void OnTriggered() override { Feedback.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END)); }
    void OnIsTriggeredChanged(bool value) override;
    void OnDestroyed() override { Feedback.Unsubscribe(); }
};
