#pragma once
// The scene change the logo screens end on: "Assets\Scenes\" + the name, asked for again in every
// update until the scene changes. A name that would leave the scenes folder, or names no scene,
// is refused with one "Cannot load" line and the screen stays where it is.

#include <string>

class LogoSceneRequest
{
public:
    void Request(const std::string& sceneFileName);

private:
    bool Refused = false;
};
