#pragma once
// The animation library as the mesh table sees it: which clip a model's new meshes are built
// for, clip selection on a mesh hit, and the clip's end when its model row goes. It speaks to
// the engine's current animation system, and does nothing without one.

#include "engine/graphics/models/MeshTable.h"

class AnimationMeshClips final : public MeshClipLibrary
{
public:
    void SelectClip(const std::string& fileName) override;
    // The newest clip while the clip-created flag is up, else the clip named like the file.
    int32_t ClipKindForNewMesh(const std::string& fileName) override;
    void DeleteClip(const std::string& fileName) override;
    void ForgetCreatedClip() override;
};
