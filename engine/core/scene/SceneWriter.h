#pragma once
// Writing the running scene in the scene file format, for the checkpoint.

#include <string>

// "Assets\Scenes\checkpoint.scn".
extern const std::string CheckpointScenePath;

// The running scene's text: the VRS header from the current render settings, then every live
// object depth-first with its components, in CR LF lines.
std::string WriteScene();

// Writes the scene to a temporary file and renames it over path only when the write succeeded;
// on failure prints "Cannot save scene to " and the path, the old file stays, and false.
bool SaveScene(const std::string& path);
