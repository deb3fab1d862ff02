#pragma once
// Building the scene's objects from a scene file.

#include <string>

// Reads the scene file at path into the object manager; false when it cannot be read.
bool LoadSceneFile(const std::string& path);
