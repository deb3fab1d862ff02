#pragma once
// A sound asset as components hold it: the file name under "Assets\Sounds\" (extension
// included), its 3-D and loop flags, and the sound once loaded. Copied by value; the sound is
// not owned (it belongs to the audio system's cache and goes with the scene).

#include <string>

#include "engine/platform/sound/SoundLibrary.h"

class AudioClip
{
public:
    AudioClip() = default;
    // Both flags clear, no sound.
    explicit AudioClip(std::string name) : Name(std::move(name)) {}
    virtual ~AudioClip() = default;

    // True when the clip has a sound that is loaded and ready, or a stream that is playing.
    bool IsReady() const;
    // Drops the loaded sound, so the next play loads it again.
    void Forget()
    {
        Sound = {};
        Library = nullptr;
    }

    std::string Name;
    bool Sound3D = false;
    bool Loop = false;
    platform::SoundHandle Sound;
    platform::SoundLibrary* Library = nullptr;  // the library the sound lives in
};
