#pragma once
// Lights and the scrolling light texture.

#include "engine/core/components/System.h"
#include "engine/base/math/Color.h"
#include "engine/graphics/lights/Light.h"

#include <cstdint>
#include <string>

struct SceneRenderSettings;

// Owns every Light of the scene (pool of stable elements, free stack, paused flag) and submits
// the alive and active ones to the graphics front-end once per frame, paused or not. It also
// owns the scrolling light texture: one texture that the pixel programs read at resource slot 5,
// with a tile size in world units, a scroll offset that moves every unpaused frame and a colour,
// all reaching the programs through the per-frame constants.
class LightSystem : public System<LightSystem, Light>
{
public:
    static constexpr int ScrollTextureSlot = 5;

    LightSystem();

    int32_t ScrollTexture = -1; // texture-table index, -1 for none
    float ScrollOffsetU = 0.0f; // each in [0, 1)
    float ScrollOffsetV = 0.0f;
    float TileWidth = 128.0f; // world units, at least 1
    float TileHeight = 128.0f;
    float InvTileWidth = 1.0f / 128.0f;
    float InvTileHeight = 1.0f / 128.0f;
    float ScrollSpeedU = 0.05f; // offset change per second
    float ScrollSpeedV = 0.05f;
    Color ScrollColor{1.0f, 1.0f, 1.0f, 1.0f};

    // A new light for the object (the last freed slot first) with the defaults.
    Light* Add(int32_t owner);
    // The registry factory of "Light": Add on the current system; null without one.
    static Component* Create(int32_t owner);
    // Flags cleared and index freed; a free slot is left alone.
    void Remove(int32_t index);
    // Every light destroyed; the scrolling texture is left for the next load's reset.
    void Clear();

    // The scroll step (while a scroll texture is set; the offsets move only while unpaused),
    // then every alive and active light, in pool order, to Graphics.
    void Update(float dt);

    // At every scene load, before the scene is read: no texture, offsets 0, tile 128 by 128,
    // speed 0.05 by 0.05, white, and nothing at slot 5.
    void ResetScrollTexture();
    // Loads the named texture and binds it at slot 5; false, with no texture and nothing bound,
    // for an empty name or a texture that does not load.
    bool SetScrollTexture(const std::string& name);
    // The texture and its view as the scroll texture (-1 for none); the view is bound at slot 5
    // and stays bound across draws and resizes.
    void UseScrollTexture(int32_t texture, int32_t viewIndex);
    // A tile size; a value not above 1 (or not a number) becomes 1.
    void SetTileSize(float width, float height);
    // The scroll settings of a scene header: texture, tile size, speed and colour (alpha 1).
    void ApplyRenderSettings(const SceneRenderSettings& settings);
};

// The engine's light system (the newest one while a test keeps its own), or null.
LightSystem* GetLightSystem();
