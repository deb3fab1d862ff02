#pragma once
// A textured quad with an optional sprite-sheet animation. The sheet's first frame is column 0
// of its bottom row; frames run left to right, then one row up.

#include "engine/base/math/Matrix4.h"
#include "engine/graphics/gui/GUIBase.h"

#include <cstdint>
#include <string>

enum class SpriteMode : int32_t
{
    Once = 0, // plays to the last frame, then becomes Stopped
    Loop = 1,
    Stopped = 3,
    Static = 4, // frames are stepped by hand only
};

class GUIImage : public GUIBase
{
public:
    GUIImage();

    // Rebuilds a dirty matrix, then plays the sheet in modes Once and Loop (at most one frame a
    // call).
    void Update(float dt) override;
    void Draw() override;
    // The point within half the size of the position (bounds included).
    bool HitTest(Vec2 point) override;
    void SetPosition(Vec2 position) override;
    void Move(Vec2 delta) override;
    void Dump(std::ostream& out) override;
    // A negative width mirrors the image.
    virtual void SetSize(Vec2 size);
    // Not clamped: an image can fade below 0.
    virtual void AddAlpha(float delta);

    // Stores the name and, when it is not empty, loads it as a 2-D texture; a failed load keeps
    // the previous texture index.
    void SetTexture(const std::string& name);
    // Turns the sheet on at its first frame; the frame count is clamped to columns x rows. The
    // mode is left as it is.
    void SetSpriteSheet(int32_t frameCount, int32_t columns, int32_t rows);
    // One frame on; past the last frame the sheet restarts, or stops in mode Once.
    void NextFrame();
    // The matrix from position, size and rotation, in doubled game pixels with y up.
    void RebuildMatrix();

    std::string TextureName;
    int32_t Texture = 0; // texture-table index; entry 0 holds the default texture
    Vec2 Size{100.0f, 100.0f};
    Matrix4 Matrix;
    float Rotation = 0.0f; // radians; set Dirty after writing it directly
    bool Dirty = false;
    bool Animated = false;
    ::SpriteMode SpriteMode = ::SpriteMode::Static;
    int32_t FrameCount = 1;
    int32_t Columns = 1;
    int32_t Rows = 1;
    int32_t Column = 0;
    int32_t Row = 0;
    float FrameTime = 0.5f;
    float FrameElapsed = 0.0f;
    float FrameU = 1.0f;
    float FrameV = 1.0f;
};
