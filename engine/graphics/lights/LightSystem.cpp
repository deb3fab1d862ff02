/*
 * Each frame this code writes the scrolling texture's constants and then hands the active lights
 * to Graphics, one call per light, chosen by kind. The scroll state has its own cycle: a reset
 * before a scene is read, then the scene's settings, then a step per frame. The tile size is kept
 * together with its inverse, which is what the constants receive, so both are set through
 * SetTileSize.
 */
#include "engine/graphics/lights/LightSystem.h"

#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Graphics.h"

#include <cmath>

namespace
{

// The scroll texture comes from the scene's texture table, as an ordinary 2-D texture.
bool LoadScrollTexture(const std::string& name, int32_t& texture, int32_t& view)
{
    if (!Graphics::LoadTexture(name.c_str(), texture, TextureCache::Mode2D))
        return false;
    view = Graphics::Textures.ViewIndex(texture);
    return true;
}

// Keeps an offset in [0, 1) for either direction of scrolling; a tiny negative offset would
// round to 1 itself.
float Wrap(float offset)
{
    // floor rounds down, so 1.25 gives 0.25 and -0.25 gives -0.25 + 1 = 0.75. For -1e-9 the sum
    // rounds to exactly 1, which the next line turns into 0.
    const float wrapped = offset - std::floor(offset);
    return wrapped < 1.0f ? wrapped : 0.0f;
}

float TileOrOne(float size)
{
    // Written so that NaN fails the comparison and gives 1; SetTileSize can then divide by the
    // result.
    return size > 1.0f ? size : 1.0f;
}

} // namespace

LightSystem::LightSystem() : System(SystemIndex::Light) {}

Light* LightSystem::Add(int32_t owner)
{
    Light& light = AddEntry(owner);
    light.Init(owner);
    return &light;
}

Component* LightSystem::Create(int32_t owner)
{
    LightSystem* system = Instance();
    return system ? system->Add(owner) : nullptr;
}

void LightSystem::Remove(int32_t index)
{
    FreeEntry(index);
}

void LightSystem::Clear()
{
    ClearPool();
}

void LightSystem::Update(float dt)
{
    if (ScrollTexture != -1)
    {
        FrameConstants& frame = Graphics::Device.FrameData;
        frame.ScrollInvTile[0] = InvTileWidth;
        frame.ScrollInvTile[1] = InvTileHeight;
        frame.ScrollColour[0] = ScrollColor.r;
        frame.ScrollColour[1] = ScrollColor.g;
        frame.ScrollColour[2] = ScrollColor.b;
        frame.ScrollColour[3] = ScrollColor.a;
        // While paused the offset is neither stepped nor written again, but tile size and colour
        // above still are.
        if (!Paused)
        {
            // With offset 0.99, speed 0.05 and dt 0.5 the sum 1.015 wraps to 0.015.
            ScrollOffsetU = Wrap(ScrollOffsetU + ScrollSpeedU * dt);
            ScrollOffsetV = Wrap(ScrollOffsetV + ScrollSpeedV * dt);
            frame.ScrollOffset[0] = ScrollOffsetU;
            frame.ScrollOffset[1] = ScrollOffsetV;
        }
    }
    for (int32_t i = 0; i < Count(); ++i)
    {
        const Light& light = Pool[static_cast<size_t>(i)];
        // Freed slots stay in the pool with their flags cleared, so the walk has to step over
        // them.
        if (!light.IsAliveAndActive())
            continue;
        const GameObject* owner = light.GetOwner();
        const Transform* t = owner ? owner->GetTransform() : nullptr;
        if (!t)
            continue;
        // There is no default case: a value outside the three kinds submits nothing.
        switch (light.LightType)
        {
        case LightType::Directional:
            // A shadow caster goes in through this call instead of the plain one, not in addition
            // to it. The flag is not read for the other kinds.
            if (light.CastShadows)
                Graphics::AddShadowLight(t->GetWorldForward(), t->GetWorldUp(), light.Color, light.Intensity);
            else
                Graphics::AddDirectionalLight(t->GetWorldForward(), light.Color, light.Intensity);
            break;
        case LightType::Point:
            Graphics::AddPointLight(t->GetWorldPosition(), light.Color, light.Range, light.Intensity);
            break;
        case LightType::Spot:
            Graphics::AddSpotLight(t->GetWorldPosition(), t->GetWorldForward(), light.Color, light.Range,
                                   light.Intensity, light.ConeAngle);
            break;
        }
    }
}

void LightSystem::ResetScrollTexture()
{
    UseScrollTexture(-1, -1);
    ScrollOffsetU = ScrollOffsetV = 0.0f;
    SetTileSize(128.0f, 128.0f);
    ScrollSpeedU = ScrollSpeedV = 0.05f;
    ScrollColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

bool LightSystem::SetScrollTexture(const std::string& name)
{
    int32_t texture = -1, view = -1;
    if (name.empty() || !LoadScrollTexture(name, texture, view))
    {
        // A failed load also drops the previous scroll texture, so an old one does not stay bound
        // under a new scene's settings.
        UseScrollTexture(-1, -1);
        return false;
    }
    UseScrollTexture(texture, view);
    return true;
}

void LightSystem::UseScrollTexture(int32_t texture, int32_t viewIndex)
{
    ScrollTexture = texture;
    // Without a texture the view passed in is ignored, so the binding agrees with the
    // ScrollTexture test in Update.
    Graphics::Device.BindScrollLightView(texture == -1 ? -1 : viewIndex);
}

void LightSystem::SetTileSize(float width, float height)
{
    TileWidth = TileOrOne(width);
    TileHeight = TileOrOne(height);
    // Taken from the clamped size: 64 gives 0.015625, and 0.5 is first raised to 1. Writing
    // TileWidth directly would leave this inverse stale.
    InvTileWidth = 1.0f / TileWidth;
    InvTileHeight = 1.0f / TileHeight;
}

void LightSystem::ApplyRenderSettings(const SceneRenderSettings& settings)
{
    // The result is not needed: the settings below are stored either way, and Update does not use
    // them until a texture is set. The offsets are untouched and go on from the reset's 0.
    SetScrollTexture(settings.ScrollTexture);
    SetTileSize(settings.TileSize.x, settings.TileSize.y);
    ScrollSpeedU = settings.ScrollSpeed.x;
    ScrollSpeedV = settings.ScrollSpeed.y;
    ScrollColor = Color(settings.ScrollColor.r, settings.ScrollColor.g, settings.ScrollColor.b, 1.0f);
}

LightSystem* GetLightSystem()
{
    return LightSystem::Instance();
}
