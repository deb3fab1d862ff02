/*
 * Holds a public Paused flag; Init, Update and Clear do nothing.
 */
#pragma once
// Particle emitters.

class ParticleSS
{
public:
    bool Paused = false;
    void Init() {}
    void Update(float) {}
    void Clear() {}
};
