/*
 * An empty path fails at once, before any file access.
 */
#include "engine/core/SceneReader.h"

#include "engine/platform/FileSystem.h"

bool LoadSceneFile(const std::string& path)
{
    std::string text;
    return !path.empty() && platform::ReadTextFile(path, text);
}
