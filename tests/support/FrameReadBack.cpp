/*
 * Reads the presented frame into an RGBA image, saves an opaque copy as PNG, counts the bytes in
 * which two images differ, and projects world points to pixels.
 */
#include "tests/support/FrameReadBack.h"

#include "engine/graphics/render/Graphics.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace qwtest
{

platform::Image ReadBackFrame()
{
    platform::Image frame;
    platform::GpuDevice* gpu = Graphics::Device.Gpu();
    EXPECT_TRUE(gpu && gpu->ReadBackFrame(frame.Rgba, frame.Width, frame.Height));
    return frame;
}

void SaveFrame(const platform::Image& frame, const std::string& name)
{
    // A copy, so the caller's frame keeps its alpha for later comparisons.
    platform::Image opaque = frame;
    for (size_t i = 3; i < opaque.Rgba.size(); i += 4)
        opaque.Rgba[i] = 255;
    std::filesystem::create_directories("TestOutput");
    EXPECT_TRUE(platform::WritePngFile("TestOutput/" + name + ".png", opaque));
}

platform::Image ReadBackAndSave(const std::string& name)
{
    platform::Image frame = ReadBackFrame();
    SaveFrame(frame, name);
    return frame;
}

size_t DifferingBytes(const platform::Image& a, const platform::Image& b)
{
    if (a.Width != b.Width || a.Height != b.Height || a.Rgba.size() != b.Rgba.size())
        return std::max(a.Rgba.size(), b.Rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.Rgba.size(); ++i)
        differing += a.Rgba[i] != b.Rgba[i];
    return differing;
}

bool WorldToPixel(const Vec3& p, const platform::Image& frame, int& x, int& y)
{
    const float* m = Graphics::Device.ViewData.ViewProjection.m;
    float clip[4];
    // The matrix is row-major and multiplies the point as a column with 1 as its fourth component.
    for (int r = 0; r < 4; ++r)
        clip[r] = m[r * 4] * p.x + m[r * 4 + 1] * p.y + m[r * 4 + 2] * p.z + m[r * 4 + 3];
    if (clip[3] <= 0.0f)
        return false;
    // Maps -1..1 onto the frame, with y flipped because rows count downwards: in 1280x720, x 0 and
    // y 0.5 give pixel (640, 180).
    x = int((clip[0] / clip[3] * 0.5f + 0.5f) * float(frame.Width));
    y = int((0.5f - clip[1] / clip[3] * 0.5f) * float(frame.Height));
    return true;
}

} // namespace qwtest
