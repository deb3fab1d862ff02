#pragma once
// Draws queued over everything else.

class OverlayPass
{
public:
    void Update(float) {}
    void Clear() {}
};
