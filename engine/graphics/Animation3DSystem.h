#pragma once
// Skeletal and node animation players.

class Animation3DSystem
{
public:
    bool Paused = false;
    void Init() {}
    void Update(float) {}
    void Clear() {}
};
