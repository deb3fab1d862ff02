/*
 * Converts quest-log message indexes to words and back through one table, so a word the first
 * function gives for a listed index reads back as that index.
 */
#include "game/scenarios/story/QuestLogPanel.h"

#include <cstring>

namespace
{
// Position is the value: BOSS_KILL stands at index 3 because the enum gives it 3.
constexpr const char* kWords[] = {"TUT_REWARD",   "TUT_SHOP",      "TUT_TAB",       "BOSS_KILL",
                                  "BOSS_SWITCHES", "BOSS_PATH",    "ENEMIES_CLEAR", "GATE_NEXT",
                                  "PICK_TELEPORT", "GO_TELEPORT",  "TUT_TELEPORT",  "NO_MESSAGE"};
constexpr int32_t kCount = int32_t(sizeof(kWords) / sizeof(kWords[0]));
} // namespace

const char* QuestLogInstructionWord(int32_t value)
{
    return value >= 0 && value < kCount ? kWords[value] : "NONE";
}

int32_t QuestLogInstructionFromWord(const char* word)
{
    if (!word)
        return QUEST_NONE;
    for (int32_t i = 0; i < kCount; ++i)
        if (std::strcmp(word, kWords[i]) == 0)
            return i;
    return QUEST_NONE;
}
