#pragma once
// Wireframe drawing over the finished frame, after the GUI: renderers by pool index and loose
// meshes, all in one colour. The game itself puts nothing in its lists.

#include "engine/base/math/Color.h"
#include "engine/base/math/Matrix4.h"

#include <cstdint>
#include <vector>

class OverlayPass
{
public:
    struct MeshRecord
    {
        Matrix4 World;
        int32_t Row = -1;
        int32_t Mesh = -1;
    };

    std::vector<int32_t> Renderers; // pool indices of the render system
    std::vector<MeshRecord> Meshes;
    Color Colour{0.0f, 1.0f, 0.0f, 1.0f};
    bool Enabled = false;

    // At every scene load: lists emptied, the pass enabled.
    void Load();
    // Draws both lists (the renderers that are alive and have a mesh, then the meshes) and
    // empties them; nothing while disabled.
    void Draw();
    // Scene unload: the lists emptied.
    void Clear();
};
