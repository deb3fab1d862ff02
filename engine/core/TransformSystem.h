#pragma once
// World matrices of the scene's transforms, brought up to date once per frame.

class TransformSystem
{
public:
    bool Paused = false;
    void Update() {}
    void Clear() {}
};
