// Cameras and lights in the running engine on the null devices: each frame hands the active
// camera and the lights to the renderer, paused or not, and a scene change starts both afresh.
#include "engine/app/Engine.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/EngineFixture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

class CameraLightFrame : public qwtest::EngineFixture
{
protected:
    GameObject* Make(const char* name, uint32_t typeId, Vec3 position)
    {
        GameObject* o = engine->Objects.Create(name);
        o->AddComponent(typeId);
        o->GetTransform()->SetPosition(position);
        return o;
    }

    // The frame constants as last uploaded to the GPU.
    FrameConstants Uploaded() const
    {
        auto* gpu = static_cast<platform::NullGpuDevice*>(Graphics::Device.Gpu());
        FrameConstants out{};
        std::memcpy(&out, gpu->Objects.at(Graphics::Device.FrameBuffer.Id).Bytes.data(), sizeof out);
        return out;
    }
};

TEST_F(CameraLightFrame, EachFrameDrawsFromTheActiveCameraWithItsOwnLightsEvenWhilePaused)
{
    ASSERT_EQ(Graphics::Device.Gpu()->Description(), "null device");
    Make("Cam", Camera::ClassTypeId, {0, 4, -12});
    GameObject* sun = Make("Sun", Light::ClassTypeId, {});
    sun->GetLight()->CastShadows = true;
    sun->GetTransform()->SetEulerDegrees(60, 0, 0);
    Make("Lamp", Light::ClassTypeId, {2, 1, 0})->GetLight()->LightType = LightType::Point;
    engine->Lights.UseScrollTexture(3, -1);

    RunFrame();
    EXPECT_EQ(engine->Cameras.View.Eye, Vec3(0, 4, -12));
    FrameConstants seen = Uploaded();
    EXPECT_EQ(seen.Eye[2], -12.0f);
    // The first frame already sees the lights it gathered.
    EXPECT_EQ(seen.DirectionalCount, 1);
    EXPECT_EQ(seen.PointCount, 1);
    EXPECT_EQ(seen.ShadowOn, 1);
    const float offset = engine->Lights.ScrollOffsetU;
    EXPECT_GT(offset, 0.0f);

    SetGamePaused(true);
    RunFrame();
    seen = Uploaded();
    EXPECT_EQ(seen.DirectionalCount, 1);
    EXPECT_EQ(seen.PointCount, 1);
    EXPECT_EQ(seen.ShadowOn, 1);
    EXPECT_EQ(seen.Point[0].Position[0], 2.0f);
    EXPECT_EQ(engine->Lights.ScrollOffsetU, offset);
    RunFrame();
    EXPECT_EQ(Uploaded().PointCount, 1);
}

TEST_F(CameraLightFrame, ASceneChangeRemovesTheCamerasAndLightsAndResetsTheScrollTexture)
{
    Make("Cam", Camera::ClassTypeId, {0, 4, -12});
    Make("Lamp", Light::ClassTypeId, {2, 1, 0});
    engine->Lights.UseScrollTexture(3, -1);
    engine->Lights.ScrollSpeedU = 3.0f;
    RunFrame();
    RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
    RunFrame(); // the request is seen at the frame's end
    RunFrame(); // unload
    RunFrame(); // load
    EXPECT_EQ(engine->Cameras.ActiveCamera, -1);
    EXPECT_EQ(engine->Cameras.Count(), 0);
    EXPECT_EQ(engine->Lights.Count(), 0);
    EXPECT_EQ(engine->Lights.ScrollTexture, -1);
    EXPECT_EQ(engine->Lights.ScrollSpeedU, 0.05f);
    // The view keeps the last camera's values; the renderer gets the default one.
    EXPECT_EQ(engine->Cameras.View.Eye, Vec3(0, 4, -12));
    RunFrame();
    EXPECT_EQ(Graphics::CameraPosition, Vec3(0, 0, 0));
    EXPECT_EQ(Uploaded().PointCount, 0);
}

} // namespace
