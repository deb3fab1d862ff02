/*
 * Numbers the scene callback kinds 0 to 3, matching the manager's four-element arrays.
 */
#pragma once

enum class SceneCallbackKind : int
{
    Unload = 0,
    Loaded = 1,
    FrameStart = 2,
    FrameEnd = 3,
};
