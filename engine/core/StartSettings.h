#pragma once
// "Init.stn": the start window size and the first scene.

#include <cstdint>
#include <string>

struct StartSettings
{
    int32_t Width = 0;
    int32_t Height = 0;
    std::string FirstScene;  // the scene path built from the name, empty when none
};

// Reads the file; false when it cannot be opened (settings keep their defaults).
bool ReadStartSettingsFile(const std::string& path, StartSettings& settings);
