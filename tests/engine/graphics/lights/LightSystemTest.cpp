// Lights on real objects: the field table, what is submitted each frame and in which order,
// the scrolling light texture's step, reset and scene-header settings, and its slot binding.
#include "engine/graphics/lights/LightSystem.h"

#include "engine/core/scene/SceneReader.h"
#include "engine/base/math/MathUtil.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/FieldAccess.h"
#include "tests/engine/core/CoreTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

using qwtest::FieldText;
using qwtest::SetField;

// Creates lights as components of real game objects and runs LightSystem::Update, which reads
// their transforms and fills the static light lists in Graphics. Tests that need the final
// constants then call UploadLights, which turns those lists into Device.FrameData and empties
// them. The scroll texture takes a second path: its settings go from the system into FrameData on
// each update, while its view is bound on the device, which is checked on a null GPU. Lists,
// shadow settings and device are static, so the fixture resets them around each test.
class LightFixture : public CoreFixture
{
protected:
    LightFixture()
    {
        ComponentRegistry::BuildFieldTables();
        Graphics::ClearLightLists();
        Graphics::ShadowLight = 0;
        Graphics::Device.FrameData = {};
    }

    // Lights is a member and is destroyed after this body, so it goes away when the device has
    // already been released. ShadowArea is put back to 100 because the scene headers read by some
    // tests change it.
    ~LightFixture() override
    {
        Graphics::Device.Release();
        Graphics::ClearLightLists();
        Graphics::ShadowLight = 0;
        Graphics::ShadowArea = 100.0f;
        Graphics::Device.FrameData = {};
    }

    // Writes the type straight to the member, without the conversion that SetField goes through.
    // Transforms are updated here so that the next Lights.Update finds current world positions and
    // directions; a test that moves an object later must update them again.
    Light* Make(const std::string& name, LightType type, Vec3 position = {}, Vec3 eulerDegrees = {})
    {
        GameObject* o = Objects.Create(name);
        auto* light = static_cast<Light*>(o->AddComponent(Light::ClassTypeId));
        light->LightType = type;
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerDegreesVec(eulerDegrees);
        Transforms.Update();
        return light;
    }

    // Graphics' device on the null GPU device.
    platform::NullGpuDevice* UseNullDevice()
    {
        auto gpu = std::make_unique<platform::NullGpuDevice>();
        // Taken before the move hands the device to Graphics; usable until the fixture's
        // destructor releases it.
        platform::NullGpuDevice* raw = gpu.get();
        Graphics::Device.UseGpuDevice(std::move(gpu));
        // Captures what Init prints and drops it, to keep the test output short.
        testing::internal::CaptureStdout();
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns a pointer.
        EXPECT_TRUE(Graphics::Device.Init(nullptr, 1280, 720));
        testing::internal::GetCapturedStdout();
        return raw;
    }

    // Gives the id of the texture the pixel stage sees at slot 5, or 0 when nothing is bound.
    static uint32_t BoundAtSlot5(const platform::NullGpuDevice* gpu)
    {
        return gpu->Bound.Resources[int(platform::ShaderStage::Pixel)][5];
    }

    LightSystem Lights;
};

TEST_F(LightFixture, FieldTableOrderDefaultsAndTextForms)
{
    Light* l = Make("L", LightType::Directional);
    const char* names[] = {"Active", "Color", "LightType", "Intensity", "Range", "ConeAngle", "CastShadows"};
    // Has to hold before the loop, which reads seven names by index.
    ASSERT_EQ(l->GetFieldCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(l->GetFieldName(i), names[i]);
    EXPECT_EQ(l->GetFieldKind(2), FieldKind::LightType);
    EXPECT_EQ(FieldText(l, "Color"), "1 1 1 1");
    EXPECT_EQ(FieldText(l, "LightType"), "0");
    EXPECT_EQ(FieldText(l, "Intensity"), "1");
    EXPECT_EQ(FieldText(l, "Range"), "5");
    // The text form is in degrees, while the member holds radians.
    EXPECT_EQ(FieldText(l, "ConeAngle"), "45");
    EXPECT_EQ(FieldText(l, "CastShadows"), "0");

    // Only 0, 1 and 2 are stored as given. Values beyond them, negative ones included, fall back
    // to Point.
    const struct
    {
        const char* Text;
        LightType Stored;
    } kinds[] = {{"0", LightType::Directional}, {"1", LightType::Point}, {"2", LightType::Spot},
                 {"3", LightType::Point},       {"7", LightType::Point}, {"-1", LightType::Point}};
    for (const auto& k : kinds)
    {
        SetField(l, "LightType", k.Text);
        EXPECT_EQ(l->LightType, k.Stored) << k.Text;
    }
    // 30 degrees is stored as 30 * pi / 180, about 0.5236, and reads back as 30.
    SetField(l, "ConeAngle", "30");
    EXPECT_NEAR(l->ConeAngle, 0.5235988f, 1e-6f);
    EXPECT_EQ(FieldText(l, "ConeAngle"), "30");
    SetField(l, "ConeAngle", "400"); // not clamped
    EXPECT_NEAR(l->ConeAngle, 6.981317f, 1e-5f);
}

TEST_F(LightFixture, EveryAliveAndActiveLightIsSubmittedByKindFromItsTransform)
{
    // A pitch of 90 degrees turns the forward axis straight down, which is why the direction's y
    // is expected near -1.
    Light* sun = Make("Sun", LightType::Directional, {0, 50, 0}, {90, 0, 0});
    sun->CastShadows = true;
    sun->Color = {1, 0.9f, 0.8f, 0.5f};
    sun->Intensity = 2;
    Light* fill = Make("Fill", LightType::Directional, {}, {0, 90, 0});
    Light* lamp = Make("Lamp", LightType::Point, {1, 2, 3});
    lamp->Range = 8;
    // A yaw of -90 degrees turns forward to -x.
    Light* spot = Make("Spot", LightType::Spot, {4, 5, 6}, {0, -90, 0});
    spot->ConeAngle = 0.6981317f; // 40 degrees
    Make("Off", LightType::Point, {9, 9, 9})->SetActive(false);
    // Shadows matter only for directional lights.
    Make("PointWithShadow", LightType::Point, {7, 7, 7})->CastShadows = true;

    Lights.Update(0.02f);
    // Sun and Fill make two directional lights, Lamp and PointWithShadow two points, and Spot one.
    // Off is inactive and appears in no list.
    ASSERT_EQ(Graphics::DirectionalLights.size(), 2u);
    ASSERT_EQ(Graphics::PointLights.size(), 2u);
    ASSERT_EQ(Graphics::SpotLights.size(), 1u);
    // Comes from Sun alone; CastShadows on a point light has no effect.
    EXPECT_EQ(Graphics::ShadowLight, 1);

    const Transform* sunT = sun->GetOwner()->GetTransform();
    const DirectionalLightRecord& s = Graphics::DirectionalLights[0];
    // Compared exactly, because the record holds the transform's own forward vector. The check
    // against -1 needs a tolerance for the rounding in the rotation.
    EXPECT_EQ(Vec3(s.Direction[0], s.Direction[1], s.Direction[2]), sunT->GetWorldForward());
    EXPECT_NEAR(s.Direction[1], -1.0f, 1e-5f);
    EXPECT_EQ(Graphics::LightUp, sunT->GetWorldUp());
    EXPECT_EQ(s.Colour[2], 0.8f);
    EXPECT_EQ(s.Intensity, 2.0f);
    const DirectionalLightRecord& f = Graphics::DirectionalLights[1];
    EXPECT_EQ(Vec3(f.Direction[0], f.Direction[1], f.Direction[2]),
              fill->GetOwner()->GetTransform()->GetWorldForward());

    const PointLightRecord& p = Graphics::PointLights[0];
    EXPECT_EQ(Vec3(p.Position[0], p.Position[1], p.Position[2]), Vec3(1, 2, 3));
    EXPECT_EQ(p.Range, 8.0f);
    // The second point record is the one at x = 7, so the skipped light at x = 9 left no gap.
    EXPECT_EQ(Graphics::PointLights[1].Position[0], 7.0f);

    const SpotLightRecord& sp = Graphics::SpotLights[0];
    EXPECT_EQ(Vec3(sp.Position[0], sp.Position[1], sp.Position[2]), Vec3(4, 5, 6));
    EXPECT_NEAR(sp.Direction[0], -1.0f, 1e-5f);
    EXPECT_NEAR(sp.CosCone, std::cos(0.6981317f), 1e-6f);
    // Range was not set on this light, so the default of 5 arrives.
    EXPECT_EQ(sp.Range, 5.0f);
}

TEST_F(LightFixture, PoolOrderDecidesWhichDirectionalLightsAndWhichShadowCasterWin)
{
    // The three yaws give directions that are easy to tell apart: 90 is +x, 180 is -z and -90 is
    // -x.
    Make("First", LightType::Directional, {}, {0, 90, 0});
    Make("Second", LightType::Directional, {}, {0, 180, 0});
    Make("Third", LightType::Directional, {}, {0, -90, 0});
    Lights.Update(0.02f);
    Graphics::UploadLights();
    // A reference to the live constants, so after the second upload it shows the new values.
    const FrameConstants& fc = Graphics::Device.FrameData;
    EXPECT_EQ(fc.DirectionalCount, 2);
    EXPECT_NEAR(fc.Directional[0].Direction[0], 1.0f, 1e-5f);
    EXPECT_NEAR(fc.Directional[1].Direction[2], -1.0f, 1e-5f);

    // Two shadow casters: the one submitted last, the higher pool index, becomes record 0.
    Lights.GetAt(0)->CastShadows = true;
    Lights.GetAt(2)->CastShadows = true;
    // First is submitted as a shadow light and takes record 0, then Second is appended. Third
    // takes record 0 in turn and sends First to the end, giving Third, Second, First. The upload
    // keeps two, so -x and -z remain and First is dropped although it casts shadows too.
    Lights.Update(0.02f);
    Graphics::UploadLights();
    EXPECT_EQ(fc.DirectionalCount, 2);
    EXPECT_NEAR(fc.Directional[0].Direction[0], -1.0f, 1e-5f);
    EXPECT_NEAR(fc.Directional[1].Direction[2], -1.0f, 1e-5f);
}

TEST_F(LightFixture, TheScrollOffsetsAdvanceWrapAndStopWhilePausedButLightsAreStillSubmitted)
{
    // Without a scroll texture nothing is written.
    Lights.Update(0.02f);
    // Still the zero the fixture put there, since the update skips the scroll constants when no
    // texture is set.
    EXPECT_EQ(Graphics::Device.FrameData.ScrollInvTile[0], 0.0f);
    EXPECT_EQ(Lights.ScrollOffsetU, 0.0f);

    // An index of 0 or more is enough to turn the scrolling on. The view of -1 means there is
    // nothing to bind, so no device is needed.
    Lights.UseScrollTexture(3, -1);
    Lights.SetTileSize(16, 32);
    Lights.ScrollColor = {0.3f, 0.4f, 0.5f, 1.0f};
    Lights.Update(0.02f);
    const FrameConstants& fc = Graphics::Device.FrameData;
    // One step is speed times frame time: 0.05 * 0.02 = 0.001.
    EXPECT_NEAR(Lights.ScrollOffsetU, 0.001f, 1e-7f);
    EXPECT_NEAR(Lights.ScrollOffsetV, 0.001f, 1e-7f);
    EXPECT_EQ(fc.ScrollOffset[0], Lights.ScrollOffsetU);
    // The constants carry the reciprocal of the tile size, not the size itself.
    EXPECT_EQ(fc.ScrollInvTile[0], 1.0f / 16.0f);
    EXPECT_EQ(fc.ScrollInvTile[1], 1.0f / 32.0f);
    EXPECT_EQ(fc.ScrollColour[1], 0.4f);

    // With steps of 0.02 seconds, 0.9995 + 0.001 passes 1 and leaves 0.0005, 0 - 0.001 wraps to
    // 0.999, and 0.5 + 2 drops two whole turns. In the last row the step is -2e-9; adding 1 to
    // that rounds to exactly 1.0 in a float, which must become 0 to stay below 1.
    const struct
    {
        float From;
        float Speed;
        float To;
    } wraps[] = {{0.9995f, 0.05f, 0.0005f}, {0.0f, -0.05f, 0.999f}, {0.5f, 100.0f, 0.5f}, {0.0f, -1e-7f, 0.0f}};
    for (const auto& w : wraps)
    {
        Lights.ScrollOffsetU = w.From;
        Lights.ScrollSpeedU = w.Speed;
        Lights.Update(0.02f);
        EXPECT_NEAR(Lights.ScrollOffsetU, w.To, 1e-5f) << w.From << " " << w.Speed;
        EXPECT_GE(Lights.ScrollOffsetU, 0.0f);
        EXPECT_LT(Lights.ScrollOffsetU, 1.0f);
    }

    Make("Lamp", LightType::Point);
    Lights.Paused = true;
    // Changed while paused to show that the colour is still written to the constants when the
    // offsets stand still.
    Lights.ScrollColor = {0.9f, 0.9f, 0.9f, 1.0f};
    const float u = Lights.ScrollOffsetU, v = Lights.ScrollOffsetV;
    Graphics::ClearLightLists();
    // A long step: at the V speed of 0.05 it would move the offset by 0.025 if the pause were
    // ignored.
    Lights.Update(0.5f);
    EXPECT_EQ(Lights.ScrollOffsetU, u);
    EXPECT_EQ(Lights.ScrollOffsetV, v);
    EXPECT_EQ(fc.ScrollColour[0], 0.9f);
    EXPECT_EQ(Graphics::PointLights.size(), 1u);
}

TEST_F(LightFixture, ResetAndTheSceneHeaderSetTheScrollTexture)
{
    Lights.UseScrollTexture(4, -1);
    Lights.ScrollOffsetU = 0.7f;
    Lights.ResetScrollTexture();
    EXPECT_EQ(Lights.ScrollTexture, -1);
    EXPECT_EQ(Lights.ScrollOffsetU, 0.0f);
    EXPECT_EQ(Lights.ScrollOffsetV, 0.0f);
    EXPECT_EQ(Lights.TileWidth, 128.0f);
    // The reciprocal is stored beside the size and has to be reset with it.
    EXPECT_EQ(Lights.InvTileHeight, 1.0f / 128.0f);
    EXPECT_EQ(Lights.ScrollSpeedU, 0.05f);
    EXPECT_EQ(Lights.ScrollSpeedV, 0.05f);
    EXPECT_EQ(Lights.ScrollColor.a, 1.0f);

    // A VRS header: shadow area and map size for the renderer, the scroll settings for the
    // lights; tile sizes not above 1 become 1.
    ReadSceneText("VRS\n0.2 0.2 0.25\n0.1 0.1 0.2\n\n40\n10\nNoSuchCaustics.png\n0.5 0\n0.05 -0.02\n0.3 0.4 "
                  "0.5\n/RS\n");
    EXPECT_EQ(Graphics::ShadowArea, 40.0f);
    // The header asks for 10, which is raised to the lower limit of 64. No device exists in this
    // test, so only the size is recorded.
    EXPECT_EQ(Graphics::Device.FrameData.ShadowMapWidth, 64.0f);
    EXPECT_EQ(Lights.ScrollTexture, -1); // it does not load
    EXPECT_FALSE(Lights.SetScrollTexture(""));
    // The header gives 0.5 and 0. Raising both to 1 also keeps the reciprocals finite.
    EXPECT_EQ(Lights.TileWidth, 1.0f);
    EXPECT_EQ(Lights.TileHeight, 1.0f);
    EXPECT_EQ(Lights.InvTileWidth, 1.0f);
    EXPECT_EQ(Lights.ScrollSpeedU, 0.05f);
    EXPECT_EQ(Lights.ScrollSpeedV, -0.02f);
    EXPECT_EQ(Lights.ScrollColor.r, 0.3f);
    EXPECT_EQ(Lights.ScrollColor.b, 0.5f);
    // The header's colour has three components, so alpha keeps the value 1.
    EXPECT_EQ(Lights.ScrollColor.a, 1.0f);

    // An RS header leaves the scroll settings as the load's reset made them.
    Lights.ResetScrollTexture();
    ReadSceneText("RS\n0.2 0.2 0.25\n0.1 0.1 0.2\n\n900\n5000\n");
    // 900 is cut to the upper limit of 800, and the map size of 5000 below to 4096.
    EXPECT_EQ(Graphics::ShadowArea, 800.0f);
    EXPECT_EQ(Graphics::Device.FrameData.ShadowMapWidth, 4096.0f);
    EXPECT_EQ(Lights.TileWidth, 128.0f);
}

TEST_F(LightFixture, TheScrollTextureStaysAtSlot5ThroughDrawsAndResizesUntilResetOrUnload)
{
    platform::NullGpuDevice* gpu = UseNullDevice();
    const platform::GpuTexture texture = gpu->CreateTexture({8, 8}, {});
    // Returns an index into the device's views. UseScrollTexture takes that as its second
    // argument, apart from the texture table index, which is an arbitrary 3 here.
    const int32_t view = Graphics::Device.AddTextureView(texture);
    Lights.UseScrollTexture(3, view);
    EXPECT_EQ(BoundAtSlot5(gpu), texture.Id);

    // A frame's passes leave it bound.
    Graphics::BeginFrame();
    Graphics::Device.BindShadowTarget();
    Graphics::Device.BindMainTarget();
    Graphics::Device.BeginParticleQuads();
    Graphics::Device.BeginGUIQuads();
    EXPECT_EQ(BoundAtSlot5(gpu), texture.Id);

    // A resize resets the device state and binds it again, also when the old swap chain stays.
    ASSERT_TRUE(Graphics::Device.Resize(1920, 1080));
    EXPECT_EQ(BoundAtSlot5(gpu), texture.Id);
    // The sampler at slot 2 is lost in the same state reset, so it has to be bound again together
    // with the texture.
    EXPECT_EQ(gpu->Bound.Samplers[int(platform::ShaderStage::Pixel)][2].Id, Graphics::Device.Samplers[2].Id);
    // Makes the swap chain call fail. Resize then reports false, but by that time the state was
    // reset, so both bindings must be restored on this path as well.
    gpu->FailCall("ResizeSwapChain");
    EXPECT_FALSE(Graphics::Device.Resize(800, 600));
    EXPECT_EQ(BoundAtSlot5(gpu), texture.Id);
    EXPECT_EQ(gpu->Bound.Samplers[int(platform::ShaderStage::Pixel)][2].Id, Graphics::Device.Samplers[2].Id);

    Lights.ResetScrollTexture();
    EXPECT_EQ(BoundAtSlot5(gpu), 0u);
    // An empty slot alone does not show that the device forgot the view. The resize would bring it
    // back if it were still remembered.
    EXPECT_TRUE(Graphics::Device.Resize(1280, 720));
    EXPECT_EQ(BoundAtSlot5(gpu), 0u);

    // The scene's views go at unload and take the binding with them: a resize between unload and
    // the next load binds nothing that was released.
    Lights.UseScrollTexture(3, view);
    Graphics::Device.ReleaseSceneResources();
    EXPECT_EQ(BoundAtSlot5(gpu), 0u);
    EXPECT_TRUE(Graphics::Device.Resize(1920, 1080));
    EXPECT_EQ(BoundAtSlot5(gpu), 0u);
    // Covers the whole test: none of the binds, resizes and releases above made the null device
    // count an error.
    EXPECT_EQ(gpu->TakeErrorCount(), 0u);
}

} // namespace

// Covers the loading path that the previous test bypasses by passing in a view of its own: header
// name to table entry to binding.
TEST_F(LightFixture, TheSceneHeadersScrollTextureComesFromTheTextureTableAndIsBoundAtSlot5)
{
    platform::NullGpuDevice* gpu = UseNullDevice();
    Graphics::LoadPrimitives();
    ReadSceneText("VRS\n0.2 0.2 0.25\n0.1 0.1 0.2\n\n40\n1024\nSand.png\n64 64\n0.05 0.05\n1 1 1\n/RS\n");
    // Stops the test when the texture did not load, before -1 could be used as an index into the
    // table.
    ASSERT_GE(Lights.ScrollTexture, 0);
    const auto& entries = Graphics::Textures.Entries();
    ASSERT_LT(size_t(Lights.ScrollTexture), entries.size());
    EXPECT_EQ(entries[Lights.ScrollTexture].Name, "Sand.png");
    // The id is given out during loading and not known here, so the test only asks that something
    // is bound.
    EXPECT_NE(BoundAtSlot5(gpu), 0u);
    // Called here because the fixture's destructor releases the device but not the scene resources
    // held by Graphics.
    Graphics::ReleaseSceneResources();
}
