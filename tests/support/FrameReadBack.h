#pragma once
// The presented frame read back through the graphics device, and saved for a person to look at.

#include "engine/platform/ImageFile.h"

#include <string>

namespace qwtest
{

// The frame the device last presented, top row first; empty (with a test failure) when the device
// cannot read it back.
platform::Image ReadBackFrame();

// Writes the frame to "TestOutput/<name>.png" below the working folder. The window shows colour
// only, so the alpha that blending leaves behind is written opaque.
void SaveFrame(const platform::Image& frame, const std::string& name);

} // namespace qwtest
