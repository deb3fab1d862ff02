#pragma once
// Colliders by layer, contacts every frame and their notifications.

class Collision3DSystem
{
public:
    bool Paused = false;
    void Init() {}
    void Update() {}
    void Clear() {}
};
