#pragma once
// The harness of the renderer's read-back tests that build their scene from boxes: the engine on a
// real window at the game resolution, the letterbox off, an empty scene, the drawn cursor hidden,
// and objects and lit boxes made on the spot. Skips without a display.

#include "engine/app/Engine.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

namespace qwtest
{

class GlBoxScene : public testing::Test
{
protected:
    explicit GlBoxScene(const char* caption) : Caption(caption) {}

    void SetUp() override
    {
        if (!Window.Open(Caption))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        Graphics::SetViewport(DisplaySettings::Width, DisplaySettings::Height, false);
        Graphics::Letterbox = false;
        engine().Objects.ScenePath = "Assets\\Scenes\\NoSuchScene.scn";
        ASSERT_TRUE(Window.Frame(0.0));
        if (GUIImage* cursor = engine().GUI.GetCursor())
            cursor->Visible = false;
    }

    void TearDown() override { Window.Stop(); }

    Engine& engine() { return *Window.engine; }

    GameObject* Object(const Vec3& position)
    {
        GameObject* o = engine().Objects.Create("Thing");
        o->GetTransform()->SetPosition(position);
        return o;
    }

    // A camera at eye looking down at pitch degrees along +z.
    GameObject* CameraAt(const Vec3& eye, float pitchDegrees)
    {
        GameObject* camera = Object(eye);
        camera->AddComponent(Camera::ClassTypeId);
        camera->GetTransform()->SetEulerDegrees(pitchDegrees, 0, 0);
        return camera;
    }

    // A directional light casting shadows, turned by pitch and yaw degrees.
    GameObject* ShadowSun(float pitchDegrees, float yawDegrees)
    {
        GameObject* sun = Object({});
        sun->AddComponent(Light::ClassTypeId);
        sun->GetLight()->CastShadows = true;
        sun->GetTransform()->SetEulerDegrees(pitchDegrees, yawDegrees, 0);
        return sun;
    }

    GameObject* Box(const Vec3& position, const Vec3& scale, const Color& colour, uint32_t shadowFlags,
                    const char* mesh = "Box")
    {
        GameObject* o = Object(position);
        o->GetTransform()->SetScale(scale);
        auto* r = static_cast<Renderer*>(o->AddComponent(Renderer::ClassTypeId));
        r->SetShaderType(int32_t(ShaderType::ColorDiffuse));
        r->SetMeshPath("Primitives.obj");
        r->SetMeshName(mesh);
        r->RenderData.Colour = colour;
        r->RenderData.ShadowFlags = shadowFlags;
        return o;
    }

    // The engine's frame for a still scene, three times, with the culling on or off once the views
    // are known.
    void DrawStillFrames(bool culling = true)
    {
        Engine& e = engine();
        for (int i = 0; i < 3; ++i)
        {
            Graphics::ApplyPendingResolution();
            Graphics::Device.BindMainTarget();
            e.Transforms.Update();
            e.Cameras.Update(0.0f);
            e.Lights.Update(0.0f);
            Graphics::UploadLights();
            Graphics::BeginFrame();
            Graphics::Culling = culling;
            e.Sky.Draw();
            e.Renderers.Update(0.0f);
            Graphics::BeginGUIPass();
            Graphics::EndGUIPass();
            Graphics::Present();
        }
    }

    RealWindowEngine Window;

private:
    const char* Caption;
};

} // namespace qwtest
