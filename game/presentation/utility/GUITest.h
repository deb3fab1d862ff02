#pragma once
// A test screen: the title banner at its place and an empty text in the game's font.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

namespace ComponentNames
{
inline constexpr char GUITest[] = "GUITest";
}

class GUITest : public GameComponent<GUITest, ComponentNames::GUITest>
{
public:
    // Made whatever the font and texture loads give.
    void Init() override;

};
