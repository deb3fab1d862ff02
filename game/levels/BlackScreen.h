#pragma once
// The full-screen black picture that the scene fades draw: "blackpixel.png" centred at
// (640, 360) and sized 1280 x 720, whatever the game resolution, owned by the running scene's
// GUI like every element.

#include <cstdint>

class GUIImage;

class BlackScreen
{
public:
    // Makes the picture in the GUI with the given opacity.
    void Create(float alpha);
    // Writes the opacity, clamped to 0..1, to the picture.
    void SetAlpha(float alpha);
    // The picture, or null before Create and once the GUI no longer holds it.
    GUIImage* Image() const;

private:
    GUIImage* Picture = nullptr;
    int32_t Index = -1;
};
