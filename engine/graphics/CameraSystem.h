#pragma once
// Cameras and the active camera.

class CameraSystem
{
public:
    bool Paused = false;
    void Init() {}
    void Update(float) {}
    void Clear() {}
};
