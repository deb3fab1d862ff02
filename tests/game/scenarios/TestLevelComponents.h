#pragma once
// Test-only components for scenario scenes: a stand-in for the level manager's LEVEL_BEGIN, and
// one that removes a component from another object while an event is being delivered.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "game/rules/Scenario.h"

#include <string>

namespace ComponentNames
{
inline constexpr char TestLevelBegin[] = "TestLevelBegin";
inline constexpr char TestRemover[] = "TestRemover";
} // namespace ComponentNames

// Queues LEVEL_BEGIN at the end of its Init, as the level manager does.
class TestLevelBegin : public GameComponent<TestLevelBegin, ComponentNames::TestLevelBegin>
{
public:
    void Init() override { QueueLevelBegin(); }
};

// On the LEVEL_EVENT_END named "RemoveOn", removes the newest game component of class
// "RemoveClass" from the object named "RemoveFrom".
class TestRemover : public GameComponent<TestRemover, ComponentNames::TestRemover>
{
public:
    ~TestRemover() override { DestroyCallbackCell(Cell); }
    void Init() override;
    void OnEnd(const EventType& event);
    static void BuildFields();

    const std::string& GetRemoveOn() const { return RemoveOn; }
    void SetRemoveOn(const std::string& text) { RemoveOn = text; }
    const std::string& GetRemoveFrom() const { return RemoveFrom; }
    void SetRemoveFrom(const std::string& text) { RemoveFrom = text; }
    const std::string& GetRemoveClass() const { return RemoveClass; }
    void SetRemoveClass(const std::string& text) { RemoveClass = text; }

    std::string RemoveOn;
    std::string RemoveFrom;
    std::string RemoveClass;
    CallbackCell* Cell = nullptr;
};
