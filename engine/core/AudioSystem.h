#pragma once
// Sound sources of the scene and the sound library under them.

class AudioSystem
{
public:
    bool Paused = false;
    bool Init() { return true; }
    void Update() {}
    void ClearSoundCache() {}
    void Clear() {}
    void SetMasterPaused(bool) {}
};
