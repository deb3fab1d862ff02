#pragma once
// Renderer pool and the draw queues.

class RenderSystem
{
public:
    bool Paused = false;
    void Init() {}
    void Update(float) {}
    void Clear() {}
};
