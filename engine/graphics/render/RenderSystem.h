#pragma once
// Renderers and the frame's shadow and main passes.

#include "engine/core/components/System.h"
#include "engine/base/math/Matrix4.h"
#include "engine/graphics/render/Renderer.h"

#include <cstdint>
#include <vector>

// Owns every Renderer of the scene (pool of stable elements, free stack, paused flag). Once per
// frame it submits the alive and active renderers that have a mesh, opaque ones to queue 0,
// double-sided ones to queue 1 and transparent ones, sorted back to front, to queue 2, then runs
// the shadow pass over the three queues and the main pass.
class RenderSystem : public System<RenderSystem, Renderer>
{
public:
    struct TransparentEntry
    {
        float DistanceSquared;
        int32_t Index;
        int32_t Style;
        const Matrix4* World;
    };

    RenderSystem();

    std::vector<TransparentEntry> Transparent;

    // A new renderer for the object (the last freed slot first) with the default settings.
    Renderer* Add(int32_t owner);
    // The registry factory of "Renderer": Add on the current system; null without one.
    static Component* Create(int32_t owner);
    // Its mesh references given back, flags cleared and index freed; a free slot is left alone.
    void Remove(int32_t index);
    // At every scene load, after the primitives: the default texture "notexture.dds" (texture
    // entries 0 and 1), and the mesh bounds of renderers offered to collider fitting.
    void Load();
    // Submits, sorts the transparent renderers and draws the passes.
    void Update(float dt);
    // Scene unload: every alive renderer gives back its mesh, in pool order; then the pool goes.
    void Clear();
};

// The engine's render system (the newest one while a test keeps its own), or null.
RenderSystem* GetRenderSystem();
