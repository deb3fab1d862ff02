#pragma once
// An image mouse cursor: a 64 x 64 "customcursor.png" that follows the mouse, with the system
// cursor hidden. The picture's top-left corner sits on the pointer, as the arrow's tip does.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

class GUIImage;

namespace ComponentNames
{
inline constexpr char CustCurs[] = "CustCurs";
}

class CustCurs : public GameComponent<CustCurs, ComponentNames::CustCurs>
{
public:
    // The image, and the system cursor hidden when it is shown.
    void Init() override;
    // The image's centre half its size below and right of the mouse.
    void Update(float dt) override;


    GUIImage* Image = nullptr; // owned by the GUI
};
