#pragma once
// Binds the animation system to renderers: a renderer given a mesh of an animated model gets
// the model's clip on its object's Animation3D (skinned meshes draw with the Skinned program),
// and Animation3D components hand their bone palettes to the object's Renderer.

#include <cstdint>
#include <string>

class Renderer;

// Installs Renderer's mesh hook and the animation system's renderer link.
void InstallAnimationRendererBinding();

// The mesh hook: the five steps that follow Renderer::SetMesh's mesh look-up.
void BindMeshAnimation(Renderer& renderer, const std::string& meshName, int32_t shaderType);
