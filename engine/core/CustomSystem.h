#pragma once
// Every game component of the scene, started and updated in two passes a frame.

class CustomSystem
{
public:
    bool Paused = false;
    void EarlyUpdate(float) {}
    void Update(float) {}
    void Clear() {}
};
