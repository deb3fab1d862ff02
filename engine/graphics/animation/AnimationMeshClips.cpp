/*
 * Answers the mesh table's questions about clips from the current animation system, using its
 * clip-created flag and its newest and current clip slots.
 */
#include "engine/graphics/animation/AnimationMeshClips.h"

#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/models/ModelCache.h"

void AnimationMeshClips::SelectClip(const std::string& fileName)
{
    ModelCache::SelectClipOf(fileName);
}

int32_t AnimationMeshClips::ClipKindForNewMesh(const std::string& fileName)
{
    Animation3DSystem* animations = Animation3DSystem::Instance();
    if (!animations)
        return -1;
    const AnimationClip* clip = nullptr;
    // The flag is only read here, so further meshes of the same import see it too. If the newest
    // clip was deleted, its slot is -1 and the result is -1, without a look at the current clip.
    if (animations->ClipCreated)
        clip = animations->GetClip(animations->NewestClip);
    else
    {
        ModelCache::SelectClipOf(fileName);
        clip = animations->GetClip(animations->CurrentClip);
    }
    return clip ? clip->Kind : -1;
}

void AnimationMeshClips::DeleteClip(const std::string& fileName)
{
    if (Animation3DSystem* animations = Animation3DSystem::Instance())
        animations->DeleteClip(fileName);
}

void AnimationMeshClips::ForgetCreatedClip()
{
    if (Animation3DSystem* animations = Animation3DSystem::Instance())
        animations->ClipCreated = false;
}
