// Particles in the running engine on the null devices: each emitter uploads and draws only its
// own particles, with its own texture, and a paused game neither moves nor draws them.
#include "engine/app/Engine.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Reads the null device's recorded calls as text, which lets the tests check the exact order of
// uploads, state changes and draws.
class ParticleFrame : public qwtest::EngineFixture
{
protected:
    ParticleSystem* Make(const char* name, Vec3 position)
    {
        GameObject* o = engine->Objects.Create(name);
        auto* emitter = static_cast<ParticleSystem*>(o->AddComponent(ParticleSystem::ClassTypeId));
        o->GetTransform()->SetPosition(position);
        return emitter;
    }

    // The unchecked cast holds only while the fixture runs on the null devices.
    platform::NullGpuDevice* Gpu() const { return static_cast<platform::NullGpuDevice*>(Graphics::Device.Gpu()); }

    // Gives the buffer's id on the device, which is how the recorded calls and Gpu()->Objects
    // refer to it.
    uint32_t InstanceBuffer() const
    {
        return Graphics::Device.VertexPrograms.at(size_t(Graphics::Resources.ParticleVertex.DeviceIndex))
            .InstanceBuffer.Id;
    }

    // The base SetUp comes first, since the engine must exist before its cursor can be hidden.
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The GUI pass after the particles draws only the software cursor here.
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    // The calls of one frame before the GUI pass that start with one of the prefixes.
    std::vector<std::string> FrameCalls(std::initializer_list<std::string> prefixes)
    {
        // Throws away the calls recorded so far, so that only the coming frame is looked at.
        Gpu()->TakeCalls();
        RunFrame();
        const uint32_t guiVertex =
            Graphics::Device.VertexPrograms.at(size_t(Graphics::Resources.Programs.at(11).Plain.DeviceIndex)).Shader.Id;
        const std::string guiPass = "SetShader VS " + std::to_string(guiVertex);
        std::vector<std::string> calls = Gpu()->TakeCalls();
        // The GUI pass starts with its topology, a few calls before its vertex program.
        auto end = std::find_if(calls.begin(), calls.end(),
                                [&](const std::string& c) { return c.rfind(guiPass, 0) == 0; });
        // Steps back from the GUI's vertex program to the topology call that opens its pass, which
        // is then left out. If the program was never set, end stays at the end of the list and the
        // whole frame is searched.
        while (end != calls.begin() && end != calls.end() && end->rfind("SetTopology", 0) != 0)
            --end;
        // Calls keep their order. A call that matches two prefixes would be added twice, so the
        // prefixes passed in should not overlap.
        std::vector<std::string> kept;
        for (auto call = calls.begin(); call != end; ++call)
            for (const std::string& prefix : prefixes)
                if (call->rfind(prefix, 0) == 0)
                    kept.push_back(*call);
        return kept;
    }
};

TEST_F(ParticleFrame, EveryEmitterUploadsAndDrawsOnlyItsOwnParticlesWithItsOwnTexture)
{
    // The default texture first, as every scene load has it: entries 0 and 1.
    ASSERT_GE(Graphics::Textures.Entries().size(), 2u);
    ASSERT_EQ(Graphics::Textures.Entries()[1].Name, "notexture.dds");
    // Two full emitters: 600 records in all, more than the instance buffer's 512.
    ParticleSystem* a = Make("A", {-50, 0, 0});
    ParticleSystem* b = Make("B", {50, 0, 0});
    ParticleSystem* c = Make("C", {0, 50, 0});
    // A one-shot emitter emits MaxParticles at once, so a single frame is enough to see 300, 300
    // and 7 particles.
    a->SetMaxParticles(300);
    a->SetIsOneShot(true);
    b->SetMaxParticles(300);
    b->SetIsOneShot(true);
    c->SetMaxParticles(7);
    c->SetIsOneShot(true);
    a->SetTextureName("Sand.png");
    b->SetTextureName("Crate.png");
    c->SetTextureName("NoSuchTexture.png");
    // A texture that cannot be found falls back to entry 1, the default checked above.
    EXPECT_EQ(c->Texture, 1);
    // With equal textures the expected calls could not show which emitter a SetTexture belongs to.
    ASSERT_NE(a->Texture, b->Texture);
    const uint32_t viewA = Graphics::Device.TextureViews.at(size_t(Graphics::Textures.ViewIndex(a->Texture))).Id;
    const uint32_t viewB = Graphics::Device.TextureViews.at(size_t(Graphics::Textures.ViewIndex(b->Texture))).Id;
    const uint32_t viewDefault = Graphics::Device.TextureViews.at(size_t(Graphics::Textures.ViewIndex(1))).Id;
    const std::string buffer = std::to_string(InstanceBuffer());

    // The space after the buffer id stops id 1 from also matching 12.
    const std::vector<std::string> calls =
        FrameCalls({"DrawInstanced", "UpdateBuffer " + buffer + " ", "SetTexture PS 0", "SetTopology"});
    // A record is 48 bytes, so 300 particles upload 14400 bytes and 7 upload 336. Each emitter
    // must upload right before its own draw, because all of them share one buffer. The last entry
    // sets the list topology again after the particles, ahead of the GUI's own call.
    const std::vector<std::string> expected = {
        "SetTopology list", // the frame's start
        "SetTopology strip",
        "SetTexture PS 0 " + std::to_string(viewA),
        "UpdateBuffer " + buffer + " 14400",
        "DrawInstanced 4 300",
        "SetTexture PS 0 " + std::to_string(viewB),
        "UpdateBuffer " + buffer + " 14400",
        "DrawInstanced 4 300",
        "SetTexture PS 0 " + std::to_string(viewDefault),
        "UpdateBuffer " + buffer + " 336",
        "DrawInstanced 4 7",
        "SetTopology list",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(Gpu()->TakeErrorCount(), 0u);

    // What the GPU holds after the frame is C's records, all seven of its particles, last first.
    const std::vector<uint8_t>& bytes = Gpu()->Objects.at(InstanceBuffer()).Bytes;
    // Record k holds particle 6 - k, so record 0 is particle 6. The position is the first 12 bytes
    // of a record.
    for (int32_t k = 0; k < 7; ++k)
    {
        float position[3];
        std::memcpy(position, bytes.data() + size_t(k) * 48, sizeof position);
        const Vec3& p = c->Particles[size_t(6 - k)].Position;
        EXPECT_EQ(position[0], p.x);
        EXPECT_EQ(position[1], p.y);
        // Only C stands at a height of 50; A and B are at 0, so their records would fail here.
        EXPECT_GT(position[1], 45.0f);
    }
}

// The emitters have no particles yet but still issue a draw with 0 instances, which is enough to
// see the state changes around it.
TEST_F(ParticleFrame, TheBlendStateIsSetOnlyWhenItChanges)
{
    ParticleSystem* a = Make("A", {});
    ParticleSystem* b = Make("B", {});
    ParticleSystem* c = Make("C", {});
    a->BlendState = b->BlendState = BlendState::Additive;
    c->BlendState = BlendState::AlphaBlend;
    const auto additive = "SetBlendState " + std::to_string(Graphics::Device.BlendStates[2].Id);
    const auto alpha = "SetBlendState " + std::to_string(Graphics::Device.BlendStates[1].Id);
    // A and B share one additive call, and C's different state brings the second.
    EXPECT_EQ(
        FrameCalls({"SetBlendState", "DrawInstanced"}),
        (std::vector<std::string>{additive, "DrawInstanced 4 0", "DrawInstanced 4 0", alpha, "DrawInstanced 4 0"}));
    // Without C the alpha state is not set at all. The additive state is set again, as the frame
    // before does not count.
    c->SetActive(false);
    EXPECT_EQ(FrameCalls({"SetBlendState", "DrawInstanced"}),
              (std::vector<std::string>{additive, "DrawInstanced 4 0", "DrawInstanced 4 0"}));
}

TEST_F(ParticleFrame, APausedGameFreezesTheParticlesAndDrawsNone)
{
    ParticleSystem* e = Make("E", {1, 2, 3});
    e->SetParticlesPerEmit(4);
    e->SetIsOneShot(false);
    for (int i = 0; i < 10; ++i)
        RunFrame();
    // With no live particles the comparisons below would pass without testing anything.
    ASSERT_GT(e->LiveCount, 0);

    SetGamePaused(true);
    // A copy of the live particles only, taken because the emitter updates its array in place.
    const std::vector<Particle> before(e->Particles.begin(), e->Particles.begin() + e->LiveCount);
    const float timer = e->EmitTimer;
    // FrameCalls runs the frame itself, so this is also what advances the paused game by three
    // frames. Without a strip topology call, the particle pass has not even begun.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(FrameCalls({"DrawInstanced", "SetTopology strip"}).empty());
    ASSERT_EQ(e->LiveCount, int32_t(before.size()));
    // A timer that ran on during the pause would release the missed particles on resuming.
    EXPECT_EQ(e->EmitTimer, timer);
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(e->Particles[i].Position, before[i].Position);
        EXPECT_EQ(e->Particles[i].Life, before[i].Life);
    }

    SetGamePaused(false);
    // One unpaused frame must both draw the emitter and move its first particle.
    EXPECT_EQ(FrameCalls({"DrawInstanced"}).size(), 1u);
    EXPECT_FALSE(e->Particles[0].Position == before[0].Position);
}

TEST_F(ParticleFrame, ASceneChangeRemovesEveryEmitter)
{
    Make("E", {});
    Make("F", {});
    RunFrame();
    EXPECT_EQ(engine->Particles.Count(), 2);
    // The scene does not exist, so the old emitters must go even when nothing replaces them. The
    // request is given three frames to take effect.
    RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
    RunFrame();
    RunFrame();
    RunFrame();
    EXPECT_EQ(engine->Particles.Count(), 0);
    EXPECT_TRUE(FrameCalls({"DrawInstanced"}).empty());
}

class ParticleDemoScene : public ParticleFrame
{
protected:
    // Set in the constructor, which GoogleTest runs before SetUp, so the name is in place when the
    // base fixture starts.
    ParticleDemoScene() { FirstScene = "Assets\\Scenes\\particles_demo.scn"; }
};

TEST_F(ParticleDemoScene, HasACameraAndAnEmitterOfEveryShapeWithTheSoftParticleTexture)
{
    ASSERT_EQ(engine->Cameras.Count(), 1);
    // FxPoint and FxBurst share the Point shape and differ here only in OneShot.
    const struct
    {
        const char* Name;
        EmitShape Shape;
        bool OneShot;
    } emitters[] = {{"FxPoint", EmitShape::Point, false},   {"FxCone", EmitShape::Cone, false},
                    {"FxRing", EmitShape::Ring, false},     {"FxDisc", EmitShape::Disc, false},
                    {"FxSphere", EmitShape::Sphere, false}, {"FxBurst", EmitShape::Point, true}};
    for (const auto& e : emitters)
    {
        SCOPED_TRACE(e.Name);
        GameObject* o = engine->Objects.FindByName(e.Name);
        ASSERT_NE(o, nullptr);
        ParticleSystem* emitter = o->GetParticleSystem();
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->EmitShape, e.Shape);
        EXPECT_EQ(emitter->IsOneShot, e.OneShot);
        EXPECT_EQ(emitter->GetTextureName(), "Particle_Soft.png");
        // A one-shot emitter releases all of MaxParticles in one go, a continuous one
        // ParticlesPerEmit at a time.
        EXPECT_EQ(emitter->EmitCount, e.OneShot ? emitter->MaxParticles : emitter->ParticlesPerEmit);
    }
    RunFrame();
    // One draw for each of the six emitters; the count says nothing about how many particles are
    // alive.
    EXPECT_EQ(FrameCalls({"DrawInstanced"}).size(), 6u);
}

} // namespace
