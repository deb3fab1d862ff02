/*
 * Connects components and renderers in both directions through installed function pointers. When a
 * renderer receives a mesh, BindMeshAnimation picks the pending clip, finds the node named like
 * the mesh and binds it to the object's Animation3D, creating one with its own player if needed.
 * In the other direction the link functions take an object index, look up its Renderer anew on
 * each call, and hand over or withdraw bone palettes.
 */
#include "engine/graphics/animation/AnimationRendererBinding.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/animation/Animation3DSystem.h"
#include "engine/graphics/animation/AnimationRendererLink.h"
#include "engine/graphics/render/Renderer.h"
#include "engine/graphics/device/ShaderPrograms.h"

namespace
{

Renderer* RendererOf(int32_t object)
{
    GameObjectManager* manager = GameObjectManager::Active();
    const GameObject* owner = manager ? manager->GetRecord(object) : nullptr;
    return owner ? owner->GetRenderer() : nullptr;
}

bool HasRenderer(int32_t object)
{
    return RendererOf(object) != nullptr;
}

void SetBones(int32_t object, int32_t boneCount, const Matrix4* normals, const Matrix4* vertices)
{
    if (Renderer* renderer = RendererOf(object))
    {
        renderer->RenderData.BoneCount = boneCount;
        // The renderer borrows these arrays and does not own them, so they must outlive its use of
        // them; ClearBones has to run before they are freed.
        renderer->RenderData.BoneNormalMatrices = normals;
        renderer->RenderData.BoneMatrices = vertices;
    }
}

void ClearBones(int32_t object, const Matrix4* vertices)
{
    // The renderer may have gone, or taken another component's palettes since.
    Renderer* renderer = RendererOf(object);
    if (!renderer || renderer->RenderData.BoneMatrices != vertices)
        return;
    renderer->RenderData.BoneCount = 0;
    renderer->RenderData.BoneNormalMatrices = nullptr;
    renderer->RenderData.BoneMatrices = nullptr;
}

std::string ModelFileName(int32_t object)
{
    const Renderer* renderer = RendererOf(object);
    return renderer ? renderer->GetMeshPath() : std::string();
}

// The clip a newly set mesh belongs to: the newest clip while the clip-created flag is up, else
// the clip the mesh table selected for the model (which is then used up).
AnimationClip* ClipForNewMesh(Animation3DSystem& animations)
{
    if (animations.ClipCreated)
    {
        // The flag is lowered even when the newest clip no longer exists; the function then falls
        // back to the current clip.
        animations.ClipCreated = false;
        if (AnimationClip* clip = animations.GetClip(animations.NewestClip))
            return clip;
    }
    if (animations.CurrentClip == -1)
        return nullptr;
    AnimationClip* clip = animations.GetClip(animations.CurrentClip);
    // Using up the selection keeps a later mesh without a clip of its own from being bound to this
    // one.
    animations.CurrentClip = -1;
    return clip;
}

} // namespace

void BindMeshAnimation(Renderer& renderer, const std::string& meshName, int32_t shaderType)
{
    Animation3DSystem* animations = Animation3DSystem::Instance();
    GameObject* owner = renderer.GetOwner();
    if (!animations || !owner)
        return;
    // This consumes the pending clip even if no node turns out to match, so it comes after the
    // checks for a system and an owner.
    AnimationClip* clip = ClipForNewMesh(*animations);
    AnimationClip* node = clip ? clip->FindNode(meshName) : nullptr;
    if (!node)
        return;
    Animation3D* component = owner->GetAnimation3D();
    if (component)
    {
        // An existing component keeps its player, and a player shared with other objects is
        // switched to the new time line for all of them. Without a player in use, only the node is
        // bound below.
        if (AnimationInstance* instance = animations->GetInstance(component->InstanceId))
            instance->BindClip(node->Index);
    }
    else
    {
        component = static_cast<Animation3D*>(owner->AddComponent(Animation3D::ClassTypeId));
        if (!component)
            return;
        const int32_t index = animations->AllocInstance();
        AnimationInstance* instance = animations->GetInstance(index);
        // AllocInstance has just marked the slot as in use, so the pointer is not null. The user
        // is added by hand because the id is written straight into the component, not passed
        // through AcquireInstance.
        instance->AddUser(owner->Index);
        instance->BindClip(node->Index);
        component->InstanceId = index;
    }
    // The player has its clip and the component its id by now, so the first pose shown is taken
    // from the right time line.
    component->BindClip(node);
    if (node->Kind == 2 || node->Kind == 3)
        component->SetAnimationName(meshName);
    else if (node->Kind == 0 || node->Kind == 1)
        renderer.RenderData.ShaderType = int32_t(ShaderType::Skinned);
    else
        renderer.RenderData.ShaderType = shaderType;
}

void InstallAnimationRendererBinding()
{
    Renderer::SetMeshAnimationHook(&BindMeshAnimation);
    AnimationRendererLink link;
    link.HasRenderer = &HasRenderer;
    link.SetBones = &SetBones;
    link.ClearBones = &ClearBones;
    link.ModelFileName = &ModelFileName;
    SetAnimationRendererLink(link);
}
