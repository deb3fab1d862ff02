#include "tests/support/FrameReadBack.h"

#include "engine/graphics/Graphics.h"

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
    platform::Image opaque = frame;
    for (size_t i = 3; i < opaque.Rgba.size(); i += 4)
        opaque.Rgba[i] = 255;
    std::filesystem::create_directories("TestOutput");
    EXPECT_TRUE(platform::WritePngFile("TestOutput/" + name + ".png", opaque));
}

} // namespace qwtest
