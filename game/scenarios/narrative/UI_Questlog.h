#pragma once
// The quest-log box near the top right of the screen, showing the player's current task as a
// message picture. When a task is replaced, a tick (done) or a cross (failed) shows beside the
// old message for a moment, the old message and the sign fade out together and the new message
// fades in. Quest-log scenarios find it and call ChangeMessage.

#include "engine/base/math/Vec2.h"
#include "engine/core/components/GameComponent.h"
#include "game/scenarios/story/QuestLogPanel.h"

#include <cstdint>
#include <vector>

class GUIImage;

enum QuestLogPanelState : int32_t
{
    QuestPanelIdle = 0,
    QuestPanelShowingVerdict = 1,
    QuestPanelFadingOut = 2,
    QuestPanelFadingIn = 3,
};

class UI_Questlog : public GameComponent<UI_Questlog, ComponentNames::UI_Questlog>, public QuestLogPanel
{
public:
    static constexpr int32_t MessageCount = 11;

    void Init() override;
    void Update(float dt) override;

    // Index 0 to 11 (11 hides the message); with a message on show, the tick or cross first.
    // Any other index leaves the panel as it is.
    void ChangeMessage(int32_t index, bool succeeded) override;
    // At once, without a sign: 11 hides the message, any other fades it in.
    void ShowMessageNow(int32_t index);

    // "Position", "TickPause", "FadeRate" after "Active".
    static void BuildFields();

    Vec2 GetPosition() const { return Position; }
    void SetPosition(Vec2 v) { Position = v; }
    float GetTickPause() const { return TickPause; }
    void SetTickPause(float v) { TickPause = v; }
    float GetFadeRate() const { return FadeRate; }
    void SetFadeRate(float v) { FadeRate = v; }

    Vec2 Position{1094.0f, 71.0f};
    float TickPause = 0.25f;
    float FadeRate = 2.0f;
    float Alpha = 0.0f;
    float Timer = 0.0f;
    int32_t State = QuestPanelIdle;
    GUIImage* MessageImage = nullptr;
    GUIImage* Overlay = nullptr;
    GUIImage* VerdictImage = nullptr;
    int32_t MessageIndex = NO_MESSAGE;
    std::vector<int32_t> MessageTextures; // by QuestLogInstruction value
    std::vector<int32_t> VerdictTextures; // [0] cross, [1] tick
};
