#pragma once
// The global event bus and the pool of per-object event components.

class EventSystem
{
public:
    bool Paused = false;
    void InitCounters() {}
    void ProcessQueue() {}
    void Clear() {}
};
