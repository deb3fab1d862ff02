#pragma once
// A countdown on the screen: the seconds left from "StartTime" as a number beside a timer frame,
// counted down with the frame time; below a tenth of a second both go and the component stops.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <string>

class GUIImage;
class GUIText;

namespace ComponentNames
{
inline constexpr char GUI_Timer[] = "GUI_Timer";
}

class GUI_Timer : public GameComponent<GUI_Timer, ComponentNames::GUI_Timer>
{
public:
    void Init() override;
    void Update(float dt) override;

    // Three significant digits above one second, two at or below, trailing zeros dropped.
    static std::string RemainingText(float seconds);

    // "StartTime" after "Active".
    static void BuildFields();

    float GetStartTime() const { return StartTime; }
    void SetStartTime(float v) { StartTime = v; }

    float StartTime = 40.0f;
    GUIImage* Image = nullptr;
    GUIText* Text = nullptr;
    float Remaining = 0.0f;
};
