/*
 * Default behaviour for interface elements: empty update and removal hooks, direct position
 * changes, a fixed-size hit test and a text dump that derived elements extend.
 */
#include "engine/graphics/gui/GUIBase.h"

#include <cmath>

void GUIBase::Update(float) {}

void GUIBase::OnRemove() {}

bool GUIBase::HitTest(Vec2 point)
{
    // With the position at (100, 100), (150, 50) hits and (151, 100) misses.
    return std::fabs(point.x - Position.x) <= 50.0f && std::fabs(point.y - Position.y) <= 50.0f;
}

void GUIBase::SetPosition(Vec2 position)
{
    Position = position;
}

void GUIBase::Move(Vec2 delta)
{
    Position += delta;
}

void GUIBase::Dump(std::ostream& out)
{
    out << "\n"
        << "GUI Type: \n"
        << int32_t(Kind) << "\n"
        << "Name: \n"
        << Name << "\n"
        << "Position : \n"
        << Position.x << "\n"
        << Position.y << "\n"
        << "Z Order : \n"
        << ZOrder << "\n";
}
