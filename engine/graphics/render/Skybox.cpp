/*
 * Draws the sky through queue 0 and empties that queue at once, so the sky neither waits for the
 * scene's items nor appears again among them. A texture index of -1 means no sky and makes Draw
 * return early.
 */
#include "engine/graphics/render/Skybox.h"

#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/render/Graphics.h"

Skybox* Skybox::Current = nullptr;

namespace
{
constexpr int32_t RasterNoCull = 2;
}

Skybox::Skybox()
{
    // Replaces the default of 1, which would count as a sky.
    RenderData.Texture1 = -1;
    RenderData.ShaderType = int32_t(ShaderType::Skymap);
    RenderData.DepthStencilState = int32_t(DepthStencilState::LessEqual);
    World = Matrix4Identity();
}

void Skybox::Load()
{
    const MeshHandle sphere = Graphics::Primitives.Sphere;
    Mesh = Graphics::GetMesh("Sphere", int32_t(ShaderType::Skymap), sphere.Row, sphere.Mesh);
    RenderData.BlendState = int32_t(BlendState::None);
    RenderData.DepthStencilState = int32_t(DepthStencilState::LessEqual);
}

void Skybox::SetTexture(const std::string& name)
{
    int32_t index = -1;
    RenderData.Texture1 = Graphics::LoadTexture(name.c_str(), index, TextureCache::ModeCube) ? index : -1;
}

void Skybox::Draw()
{
    if (RenderData.Texture1 == -1 || !HasActiveCamera())
        return;
    const Vec3 eye = CurrentCameraView().Eye;
    // Elements 3, 7 and 11 hold the translation: an eye at (10, 2, -5) writes 10, 2 and -5, and
    // the rest stays identity.
    World.m[3] = eye.x;
    World.m[7] = eye.y;
    World.m[11] = eye.z;
    Graphics::SetRasterState(RasterNoCull);
    Graphics::Submit(World, Mesh.Row, Mesh.Mesh, RenderData, 0);
    Graphics::DrawQueue(0);
    Graphics::ClearQueue(0);
    Graphics::Device.SetDepthStencilState(int32_t(DepthStencilState::Default));
}
