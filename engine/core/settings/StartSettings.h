#pragma once
// "Init.stn": the start window size and the first scene. Binary, little-endian: int32 width
// (accepted 640 to 1920), int32 height (480 to 1080), an int32 that is not used, int32 n
// (0 to 255), then n bytes of scene name (no terminator; a zero byte ends it early).

#include <cstdint>
#include <string>

// A window size asked for but not applied yet; the renderer's resolution step applies it in
// the first frame and clears it. 0 means not set.
struct PendingWindowSize
{
    int32_t Width = 0;
    int32_t Height = 0;
    bool Requested() const { return Width != 0 || Height != 0; }
};

// The process-wide pending size that ReadStartSettingsFile updates.
PendingWindowSize& StartWindowSize();

struct StartSettings
{
    int32_t Width = 0;       // as read
    int32_t Height = 0;      // as read
    std::string FirstScene;  // "Assets\Scenes\<name>.scn"; empty when there is no usable name
};

constexpr int32_t StartWidthMin = 640;
constexpr int32_t StartWidthMax = 1920;
constexpr int32_t StartHeightMin = 480;
constexpr int32_t StartHeightMax = 1080;

// Merges a width and height read from the file into the pending size: an accepted height
// becomes the pending height (the width then stays as pending or becomes DisplaySettings'
// width), then an accepted width likewise; sizes outside the ranges are ignored.
void ReadStartResolution(int32_t width, int32_t height, PendingWindowSize& pending);

// The scene path for the name bytes: cut at the first zero byte; empty when the name would
// leave the scene folder (absolute, "..").
std::string ReadStartSceneName(const char* bytes, size_t count);

// Reads the file; false when it cannot be opened (settings keep their defaults). A file that
// ends early gives only the values read whole; a name length outside 0 to 255 gives no scene.
bool ReadStartSettingsFile(const std::string& path, StartSettings& settings);
