#pragma once
// Rigid bodies: velocity, forces, drag and gravity, moved once per frame.

class RigidBodySystem
{
public:
    bool Paused = false;
    void Integrate(float) {}
    void Clear() {}
};
