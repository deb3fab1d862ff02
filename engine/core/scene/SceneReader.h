#pragma once
// Scene and prefab text: an optional render-settings header ("RS" or "VRS" ... "/RS"), then
// object records ("GO", depth and name, position, scale, rotation w x y z) each followed by
// component blocks ("COM", type id, field-line count, then one "hash value" line per field).
// Line ends may be LF or CR LF.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/math/Color.h"
#include "engine/base/math/Vec2.h"

class GameObject;

// What a scene header sets for the renderer and the light system; kept here until the scene
// changes it again, and written back by the scene writer.
struct SceneRenderSettings
{
    Color Ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Color Background{0.0f, 0.0f, 0.0f, 1.0f};
    std::string SkyTexture;       // empty: no sky
    float ShadowArea = 100.0f;    // 1 .. 800
    int32_t ShadowMapSize = 1024; // the renderer clamps it
    std::string ScrollTexture;    // empty: none
    Vec2 TileSize{1.0f, 1.0f};    // each at least 1
    Vec2 ScrollSpeed;
    Color ScrollColor{1.0f, 1.0f, 1.0f, 1.0f};
};

SceneRenderSettings& CurrentRenderSettings();

// What a scene header's settings are handed to once read: the renderer, the sky and the lights
// live above the scene reader, so the engine fills this at start-up. versioned is set for a
// "VRS" header, whose scrolling-light lines were read too. Unset, the settings are only kept.
using RenderSettingsHook = void (*)(const SceneRenderSettings& settings, bool versioned);
void SetRenderSettingsHook(RenderSettingsHook hook);

// Reads the scene file at path into the active object manager; false when it cannot be read
// (or the path is absolute or climbs out with ".."), with nothing created.
bool ReadScene(const std::string& path);
// The seam the object manager loads through; the same as ReadScene.
bool LoadSceneFile(const std::string& path);

// The header (when the text starts with one) and the object records of a scene text.
void ReadSceneText(std::string_view text);

// Builds the objects of a text of object records (a prefab, or a scene without its header) and
// returns the first one, or null when the text holds none. A record that cannot be read ends
// the read; what was built stays.
GameObject* ReadGameObjects(std::string_view text);
