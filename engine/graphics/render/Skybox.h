#pragma once
// The sky: the "Sphere" primitive drawn around the eye with the Skymap program and the scene's
// cube texture, before everything else.

#include "engine/base/math/Matrix4.h"
#include "engine/graphics/models/MeshTable.h"
#include "engine/graphics/render/RenderData.h"

#include <string>

class Skybox
{
public:
    Skybox();

    ::RenderData RenderData; // Texture1 is the sky texture, -1 for none
    MeshHandle Mesh;
    Matrix4 World;

    // At every scene load, after the primitives: the sphere built for the Skymap layout.
    void Load();
    // The scene header's sky: loaded as a cube texture; an empty name or a failed load: no sky.
    void SetTexture(const std::string& name);
    // Nothing without a texture. Otherwise centred on the eye and drawn at once, without culling,
    // into whatever target is bound; depth state 0 afterwards.
    void Draw();
    // Scene unload: no sky.
    void Clear() { RenderData.Texture1 = -1; }

    // The engine's sky, or null before the engine publishes it.
    static Skybox* Current;
};
