#pragma once
// The presented frame read back through the graphics device, and saved for a person to look at.

#include "engine/base/math/Vec3.h"
#include "engine/platform/assets/ImageFile.h"

#include <cstddef>
#include <string>

namespace qwtest
{

// The frame the device last presented, top row first; empty (with a test failure) when the device
// cannot read it back.
platform::Image ReadBackFrame();

// Writes the frame to "TestOutput/<name>.png" below the working folder. The window shows colour
// only, so the alpha that blending leaves behind is written opaque.
void SaveFrame(const platform::Image& frame, const std::string& name);

// ReadBackFrame, then SaveFrame under that name; the frame.
platform::Image ReadBackAndSave(const std::string& name);

// How many bytes of two frames differ; frames of different sizes differ in every byte of the
// larger.
size_t DifferingBytes(const platform::Image& a, const platform::Image& b);

// Where a world point lands in the frame (column x, row y from the top), through the
// view-projection of the last frame drawn. False for a point behind the camera; a point beside
// the view gives a pixel outside the frame.
bool WorldToPixel(const Vec3& p, const platform::Image& frame, int& x, int& y);

} // namespace qwtest
