/*
 * Draws a textured quad from a cached matrix and, for sprite sheets, a cell chosen by Column and
 * Row. The setters only mark the matrix Dirty and Update rebuilds it, so a move made after Update
 * shows after the next one. Update also runs the frame timer, which steps the cell through
 * NextFrame, and Draw turns the cell into texture coordinates.
 */
#include "engine/graphics/gui/GUIImage.h"

#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/render/Graphics.h"

#include <algorithm>
#include <cmath>

GUIImage::GUIImage()
{
    Kind = GUIKind::Image;
    RebuildMatrix();
}

void GUIImage::RebuildMatrix()
{
    const float c = std::cos(Rotation), s = std::sin(Rotation);
    const float w = Size.x, h = Size.y, height = float(DisplaySettings::Height);
    Matrix = Matrix4Identity();
    Matrix.At(0, 0) = w * c;
    Matrix.At(0, 1) = h * s;
    Matrix.At(0, 3) = 2.0f * Position.x;
    Matrix.At(1, 0) = w * s;
    Matrix.At(1, 1) = -h * c;
    // Flips y and doubles it: at height 720, a position 100 pixels down becomes 2 x (720 - 100) =
    // 1240.
    Matrix.At(1, 3) = 2.0f * (height - Position.y);
}

void GUIImage::Update(float dt)
{
    if (Dirty)
    {
        Dirty = false;
        RebuildMatrix();
    }
    if (!Animated || (SpriteMode != ::SpriteMode::Once && SpriteMode != ::SpriteMode::Loop))
        return;
    FrameElapsed += dt;
    if (FrameElapsed >= FrameTime)
    {
        // Keeps the remainder so the rate does not drift: 0.6 elapsed with a FrameTime of 0.5
        // leaves 0.1. After a long dt the surplus is worked off one frame a call.
        FrameElapsed -= FrameTime;
        NextFrame();
    }
}

void GUIImage::Draw()
{
    Vec2 uvMin(0.0f, 0.0f), uvMax(1.0f, 1.0f);
    if (Animated)
    {
        // On a sheet of 4 columns and 2 rows, column 1 of row 1 covers (0.25, 0.5) to (0.5, 1).
        uvMin = Vec2(float(Column) * FrameU, float(Row) * FrameV);
        uvMax = uvMin + Vec2(FrameU, FrameV);
    }
    Graphics::DrawGUIQuad(Matrix, uvMin, uvMax, Colour, Texture);
}

bool GUIImage::HitTest(Vec2 point)
{
    // The absolute value keeps mirrored images, whose width is negative, hittable. Rotation is not
    // taken into account.
    return std::fabs(point.x - Position.x) <= 0.5f * std::fabs(Size.x) &&
           std::fabs(point.y - Position.y) <= 0.5f * std::fabs(Size.y);
}

void GUIImage::SetPosition(Vec2 position)
{
    GUIBase::SetPosition(position);
    Dirty = true;
}

void GUIImage::Move(Vec2 delta)
{
    GUIBase::Move(delta);
    Dirty = true;
}

void GUIImage::SetSize(Vec2 size)
{
    Size = size;
    Dirty = true;
}

void GUIImage::AddAlpha(float delta)
{
    Colour.a += delta;
    Dirty = true;
}

void GUIImage::SetTexture(const std::string& name)
{
    TextureName = name;
    if (!name.empty())
        Graphics::LoadTexture(name.c_str(), Texture, 0);
}

void GUIImage::SetSpriteSheet(int32_t frameCount, int32_t columns, int32_t rows)
{
    Animated = true;
    Columns = columns;
    Rows = rows;
    FrameCount = std::min(frameCount, columns * rows);
    FrameU = columns == 0 ? 1.0f : 1.0f / float(columns);
    FrameV = rows == 0 ? 1.0f : 1.0f / float(rows);
    Column = 0;
    Row = rows == 0 ? 0 : rows - 1;
}

void GUIImage::NextFrame()
{
    // The shown frame's number, counted from 1 at the bottom row: with 4 columns and 2 rows,
    // column 2 of row 0 is (2 - 0 - 1) x 4 + 2 + 1 = 7. With a FrameCount of 7 the sheet ends
    // there and its last cell is never shown.
    const int32_t shown = (Rows - Row - 1) * Columns + Column + 1;
    if (shown < FrameCount)
    {
        if (Column < Columns - 1)
            ++Column;
        else if (Row > 0)
        {
            Column = 0;
            --Row;
        }
        return;
    }
    if (SpriteMode == ::SpriteMode::Once)
    {
        // Column and Row are left alone, so the last frame stays on screen.
        SpriteMode = ::SpriteMode::Stopped;
        return;
    }
    Column = 0;
    Row = Rows == 0 ? 0 : Rows - 1;
}

void GUIImage::Dump(std::ostream& out)
{
    GUIBase::Dump(out);
    out << "Scale: \n"
        << Size.x << "\n"
        << Size.y << "\n"
        << "Rotation: \n"
        << Rotation << "\n"
        << "Color: \n"
        << Colour.r << "\n"
        << Colour.g << "\n"
        << Colour.b << "\n"
        << Colour.a << "\n"
        << "Texture Name: \n"
        << TextureName << "\n"
        << "Animation Data:\n"
        << (Animated ? 1 : 0) << "\n";
    if (!Animated)
        return;
    out << "Animation Frames: \n"
        << FrameCount << "\n"
        << "No. of Frames by dimensions: \n"
        << Columns << "\n"
        << Rows << "\n"
        << "Duration per frame: \n"
        << FrameTime << "\n";
}
