// The front-end's light lists and shadow camera, read back from the CPU copies of the constant
// blocks, and what the programs see of them frame by frame.
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/gpu/NullGpuDevice.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace
{

class GraphicsLightsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Graphics::ClearLightLists();
        Graphics::ShadowLight = 0;
        Graphics::ShadowArea = 100.0f;
        Graphics::Device.FrameData = {};
        Graphics::Device.ViewData = {};
    }

    void TearDown() override
    {
        Graphics::Device.Release();
        SetUp();
    }

    // Graphics' device on the null GPU device, for the tests that need uploads and textures.
    void UseNullDevice()
    {
        auto gpu = std::make_unique<platform::NullGpuDevice>();
        Gpu = gpu.get();
        Graphics::Device.UseGpuDevice(std::move(gpu));
        testing::internal::CaptureStdout();
        ASSERT_TRUE(Graphics::Device.Init(nullptr, 1280, 720));
        testing::internal::GetCapturedStdout();
    }

    // The frame constants as last uploaded to the GPU.
    FrameConstants Uploaded() const
    {
        FrameConstants out{};
        const auto& bytes = Gpu->Objects.at(Graphics::Device.FrameBuffer.Id).Bytes;
        std::memcpy(&out, bytes.data(), sizeof out);
        return out;
    }

    platform::NullGpuDevice* Gpu = nullptr;
};

void ExpectDirectional(const DirectionalLightRecord& r, Vec3 direction, Color colour, float intensity)
{
    EXPECT_EQ(Vec3(r.Direction[0], r.Direction[1], r.Direction[2]), direction);
    EXPECT_EQ(r.One, 1.0f);
    EXPECT_EQ(r.Colour[0], colour.r);
    EXPECT_EQ(r.Colour[1], colour.g);
    EXPECT_EQ(r.Colour[2], colour.b);
    EXPECT_EQ(r.Intensity, intensity);
}

// The column-vector form of the light's view-projection applied to a world point.
Vec3 LightClip(const Vec3& p)
{
    return Matrix4TransformPoint(Graphics::Device.ViewData.LightViewProjection, p);
}

TEST_F(GraphicsLightsTest, OnlyTheFirstTwoDirectionalLightsReachTheProgramsWithTheirRgb)
{
    Graphics::AddDirectionalLight({1, 0, 0}, {0.1f, 0.2f, 0.3f, 0.0f}, 1.5f);
    Graphics::AddDirectionalLight({0, 1, 0}, {0.4f, 0.5f, 0.6f, 0.7f}, 2.0f);
    Graphics::AddDirectionalLight({0, 0, 1}, {1, 1, 1, 1}, 3.0f);
    Graphics::UploadLights();
    const FrameConstants& f = Graphics::Device.FrameData;
    EXPECT_EQ(f.DirectionalCount, 2);
    ExpectDirectional(f.Directional[0], {1, 0, 0}, {0.1f, 0.2f, 0.3f, 0}, 1.5f);
    ExpectDirectional(f.Directional[1], {0, 1, 0}, {0.4f, 0.5f, 0.6f, 0}, 2.0f);
    // No shadow light: the shadow camera stays off.
    EXPECT_EQ(f.ShadowOn, 0);
    EXPECT_TRUE(Graphics::DirectionalLights.empty());
}

TEST_F(GraphicsLightsTest, AShadowLightBecomesRecordZeroAndTheFormerFirstMovesToTheEnd)
{
    Graphics::AddDirectionalLight({1, 0, 0}, {1, 0, 0, 1}, 1.0f);
    Graphics::AddDirectionalLight({0, 1, 0}, {0, 1, 0, 1}, 1.0f);
    Graphics::AddShadowLight({0, 0, 1}, {0, 1, 0}, {0, 0, 1, 1}, 1.0f);
    ASSERT_EQ(Graphics::DirectionalLights.size(), 3u);
    EXPECT_EQ(Graphics::DirectionalLights[0].Direction[2], 1.0f);
    EXPECT_EQ(Graphics::DirectionalLights[1].Direction[1], 1.0f);
    EXPECT_EQ(Graphics::DirectionalLights[2].Direction[0], 1.0f);
    EXPECT_EQ(Graphics::ShadowLight, 1);
    EXPECT_EQ(Graphics::LightUp, Vec3(0, 1, 0));
    Graphics::UploadLights();
    const FrameConstants& f = Graphics::Device.FrameData;
    EXPECT_EQ(f.DirectionalCount, 2);
    ExpectDirectional(f.Directional[0], {0, 0, 1}, {0, 0, 1, 1}, 1.0f);
    ExpectDirectional(f.Directional[1], {0, 1, 0}, {0, 1, 0, 1}, 1.0f);
    EXPECT_EQ(f.ShadowOn, 1);
}

TEST_F(GraphicsLightsTest, TheShadowCameraLooksAlongTheLightThroughABoxCentredOnTheCamera)
{
    Graphics::ShadowArea = 40.0f;
    Graphics::SetCamera({0, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    Graphics::AddShadowLight({0, -1, 0}, {0, 0, 1}, {1, 1, 1, 1}, 1.0f);
    Graphics::UploadLights();
    // Eye (0, 30, 0), near 0.1, far 40, a 40 by 40 box.
    const struct
    {
        Vec3 World;
        Vec3 Clip;
    } cases[] = {
        {{0, 10, 0}, {0, 0, (20.0f - 0.1f) / 39.9f}},  // the camera: the centre of the map
        {{0, 29.9f, 0}, {0, 0, 0}},                    // the near plane
        {{0, -10, 0}, {0, 0, 1}},                      // the far plane
        {{20, 10, 0}, {1, 0, (20.0f - 0.1f) / 39.9f}}, // the box's right edge
        {{0, 10, 20}, {0, 1, (20.0f - 0.1f) / 39.9f}}, // its top edge, along the light's up
    };
    for (const auto& k : cases)
    {
        const Vec3 c = LightClip(k.World);
        EXPECT_NEAR(c.x, k.Clip.x, 1e-4f) << k.World.x << " " << k.World.y << " " << k.World.z;
        EXPECT_NEAR(c.y, k.Clip.y, 1e-4f) << k.World.x << " " << k.World.y << " " << k.World.z;
        EXPECT_NEAR(c.z, k.Clip.z, 1e-4f) << k.World.x << " " << k.World.y << " " << k.World.z;
    }
    EXPECT_EQ(Graphics::Device.FrameData.ShadowOn, 1);

    // Without a shadow light in a later frame the shadow camera is not placed again.
    const Matrix4 placed = Graphics::Device.ViewData.LightViewProjection;
    Graphics::ShadowLight = 0;
    Graphics::SetCamera({50, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    Graphics::AddDirectionalLight({0, -1, 0}, {1, 1, 1, 1}, 1.0f);
    Graphics::UploadLights();
    EXPECT_EQ(Graphics::Device.ViewData.LightViewProjection, placed);
}

TEST_F(GraphicsLightsTest, PointAndSpotListsAreCappedAndSlotsBeyondTheCountKeepOlderRecords)
{
    for (int i = 0; i < 10; ++i)
        Graphics::AddPointLight({float(i), 0, 0}, {1, 0.5f, 0.25f, 1}, 7.0f, 2.0f);
    for (int i = 0; i < 6; ++i)
        Graphics::AddSpotLight({0, float(i), 0}, {0, 0, 1}, {1, 1, 1, 1}, 9.0f, 3.0f, 0.7853982f);
    Graphics::UploadLights();
    const FrameConstants& f = Graphics::Device.FrameData;
    EXPECT_EQ(f.PointCount, 8);
    EXPECT_EQ(f.SpotCount, 4);
    EXPECT_EQ(f.Point[7].Position[0], 7.0f);
    EXPECT_EQ(f.Point[7].Range, 7.0f);
    EXPECT_EQ(f.Point[7].Colour[1], 0.5f);
    EXPECT_EQ(f.Point[7].Intensity, 2.0f);
    EXPECT_EQ(f.Spot[3].Position[1], 3.0f);
    EXPECT_EQ(f.Spot[3].Range, 9.0f);
    EXPECT_EQ(f.Spot[3].Direction[2], 1.0f);
    // The cosine of the whole cone, not of its half.
    EXPECT_NEAR(f.Spot[3].CosCone, 0.7071068f, 1e-6f);

    Graphics::AddPointLight({-1, 0, 0}, {1, 1, 1, 1}, 1.0f, 1.0f);
    Graphics::UploadLights();
    EXPECT_EQ(f.PointCount, 1);
    EXPECT_EQ(f.SpotCount, 0);
    EXPECT_EQ(f.Point[0].Position[0], -1.0f);
    EXPECT_EQ(f.Point[1].Position[0], 1.0f);
    EXPECT_EQ(f.Spot[0].Position[1], 0.0f);
}

TEST_F(GraphicsLightsTest, TheProgramsSeeTheLightsOfTheFrameBeforeButTheCurrentCamera)
{
    UseNullDevice();
    // Frame 1: a light and a camera are given, then the frame begins and the lights go up.
    Graphics::SetCamera({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    Graphics::AddPointLight({4, 5, 6}, {1, 1, 1, 1}, 2.0f, 1.0f);
    Graphics::AddShadowLight({0, -1, 0}, {0, 0, 1}, {1, 1, 1, 1}, 1.0f);
    Graphics::BeginFrame();
    Graphics::UploadLights();
    FrameConstants seen = Uploaded();
    EXPECT_EQ(seen.PointCount, 0);
    EXPECT_EQ(seen.DirectionalCount, 0);
    EXPECT_EQ(seen.ShadowOn, 0);
    EXPECT_EQ(seen.Eye[2], 3.0f);
    Graphics::Present();
    EXPECT_EQ(Graphics::ShadowLight, 0);

    // Frame 2: no lights given; the programs now see frame 1's.
    Graphics::SetCamera({7, 8, 9}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    Graphics::BeginFrame();
    Graphics::UploadLights();
    seen = Uploaded();
    EXPECT_EQ(seen.PointCount, 1);
    EXPECT_EQ(seen.Point[0].Position[1], 5.0f);
    EXPECT_EQ(seen.DirectionalCount, 1);
    EXPECT_EQ(seen.ShadowOn, 1);
    EXPECT_EQ(seen.Eye[0], 7.0f);
    Graphics::Present();

    // Frame 3: the empty lists of frame 2 arrive.
    Graphics::BeginFrame();
    EXPECT_EQ(Uploaded().PointCount, 0);
}

TEST_F(GraphicsLightsTest, ShadowMapSizeIsClampedAndTheMapMadeAgain)
{
    // Before the device exists only the size is kept.
    EXPECT_FALSE(Graphics::SetShadowMapSize(2048));
    EXPECT_EQ(Graphics::Device.FrameData.ShadowMapWidth, 2048.0f);
    UseNullDevice();
    const struct
    {
        uint32_t Asked;
        int Made;
    } cases[] = {{10, 64}, {5000, 4096}, {1500, 1500}, {64, 64}, {0xFFFFFFFBu, 4096}};
    for (const auto& k : cases)
    {
        ASSERT_TRUE(Graphics::SetShadowMapSize(k.Asked)) << k.Asked;
        EXPECT_EQ(Graphics::Device.FrameData.ShadowMapWidth, float(k.Made));
        EXPECT_EQ(Graphics::Device.FrameData.ShadowMapHeight, float(k.Made));
        platform::TextureDesc desc;
        ASSERT_TRUE(Gpu->GetTextureDesc(Graphics::Device.ShadowMap, desc));
        EXPECT_EQ(desc.Width, k.Made);
        EXPECT_EQ(desc.Height, k.Made);
        EXPECT_EQ(Graphics::Device.ShadowViewport.Width, float(k.Made));
    }
    Gpu->FailCall("CreateTexture");
    EXPECT_FALSE(Graphics::SetShadowMapSize(512));
}

} // namespace
