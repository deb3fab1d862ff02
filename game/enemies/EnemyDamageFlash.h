#pragma once
// The red flash of an enemy hit by a player projectile. The flash meshes' colours are saved once,
// when the enemy starts; a hit turns the opaque meshes (1, 0, 0, 1) and the see-through ones red
// with their own saved alpha, for Duration seconds, and plays the damage sound. A hit during a
// flash starts the whole duration again; the end always gives back the saved colours.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/base/math/Color.h"
#include "engine/graphics/render/Renderer.h"

#include <vector>

class EnemyDamageFlash
{
public:
    static constexpr float DefaultDuration = 0.1f;

    struct Mesh
    {
        CompHandle<Renderer> Handle;
        Color Saved;
        bool SeeThrough = false;
    };

    // Keeps the renderer with its current colour; null is ignored.
    void AddMesh(const Renderer* renderer, bool seeThrough);
    // The meshes red, the timer at Duration, and Audio::Play on the sound when there is one.
    void Start(Audio* sound);
    // Counts the timer down while it runs; once it reaches 0 or less it stops at 0 and the meshes
    // get their saved colours back.
    void Update(float dt);
    bool IsFlashing() const { return Timer != 0.0f; }

    std::vector<Mesh> Meshes;
    float Timer = 0.0f;
    float Duration = DefaultDuration;
};
