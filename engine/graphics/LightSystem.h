#pragma once
// Lights and the shadow caster.

class LightSystem
{
public:
    bool Paused = false;
    void Init() {}
    void Update(float) {}
    void Clear() {}
};
