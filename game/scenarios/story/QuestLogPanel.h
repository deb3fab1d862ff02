#pragma once
// What the quest-log scenario needs of the quest-log HUD panel, which lives with the other HUD
// panels above this library: its registered name (the type id the scenario looks for) and the
// one call it makes. The panel class implements QuestLogPanel.

#include "engine/core/components/ComponentNames.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char UI_Questlog[] = "UI_Questlog";
}

// A message of the quest log; the value is the index of the panel's message picture.
enum QuestLogInstruction : int32_t
{
    QUEST_NONE = -1,
    TUT_REWARD = 0,
    TUT_SHOP = 1,
    TUT_TAB = 2,
    BOSS_KILL = 3,
    BOSS_SWITCHES = 4,
    BOSS_PATH = 5,
    ENEMIES_CLEAR = 6,
    GATE_NEXT = 7,
    PICK_TELEPORT = 8,
    GO_TELEPORT = 9,
    TUT_TELEPORT = 10,
    NO_MESSAGE = 11,
};

// "NONE" for -1 and any value outside the table.
const char* QuestLogInstructionWord(int32_t value);
// The value of a word; -1 for any other text.
int32_t QuestLogInstructionFromWord(const char* word);

class QuestLogPanel
{
public:
    virtual ~QuestLogPanel() = default;
    // Replaces the message on show by index, closing the old one as done or failed.
    virtual void ChangeMessage(int32_t index, bool succeeded) = 0;
};
