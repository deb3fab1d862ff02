// A long run of the engine on the null window, GPU and sound devices with the manual clock: level
// changes through the loading scene, frames of random length with pauses, and a prefab made and
// destroyed every frame. After each phase, the live objects, the object records, the live GPU
// objects and the heap in use must stand where they stood after the phase's first tenth, and no
// handle of something destroyed may resolve.
//
// The demo scenes of later systems (rendering queues, GUI, particles, animation, scenarios,
// enemies) join kSceneCycle as they come, so the soak runs over everything the engine can build.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/gpu/NullGpuDevice.h"
#include "game/levels/LoadScene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/TestEnvironment.h"

namespace
{

// The level changes go round these scenes; each names an object that shows it is built.
struct CycleScene
{
    const char* File;
    const char* Marker;
};
const CycleScene kSceneCycle[] = {
    {"EngineDemo2.scn", "Drifter"},
    {"EngineDemo.scn", "MoverBox"},
};
constexpr int kCycleLength = int(std::size(kSceneCycle));

// The sanitizers make every frame many times slower: a quarter of the steps there.
constexpr int kScale = qwtest::UnderAddressSanitizer() ? 4 : 1;
constexpr int kSceneChanges = 1000 / kScale / kCycleLength * kCycleLength;
constexpr int kFrames = 100000 / kScale;
constexpr int kPrefabFrames = 10000 / kScale;

// What may differ between the first tenth and the end: a few records of a pool growing by one
// block is not a leak; a steady loss of even a few hundred bytes a step is.
constexpr size_t kObjectSlack = 2;
constexpr size_t kHeapSlack = 64 * 1024;

struct Footprint
{
    size_t LiveObjects = 0;
    size_t ObjectRecords = 0;
    size_t GpuObjects = 0;
    size_t Heap = 0;
};

class Soak : public qwtest::EngineFixture
{
protected:
    void SetUp() override
    {
        // A small swap chain: the null device fills it on every clear.
        SavedWidth = DisplaySettings::Width;
        SavedHeight = DisplaySettings::Height;
        DisplaySettings::Width = 64;
        DisplaySettings::Height = 36;
        FirstScene = "Assets\\Scenes\\EngineDemo.scn";
        testing::internal::CaptureStdout();
        EngineFixture::SetUp();
        Printed = testing::internal::GetCapturedStdout();
        Gpu = dynamic_cast<platform::NullGpuDevice*>(Graphics::Device.Gpu());
        ASSERT_NE(Gpu, nullptr) << "the null window gets the null GPU device";
        // Every frame records at least its Present: after these the device's call log has
        // reached its bound, so that its filling up is not taken for growth.
        for (size_t i = 0; i < platform::NullGpuDevice::MaxLoggedCalls; ++i)
            Step(1.0 / 60.0);
    }

    void TearDown() override
    {
        EngineFixture::TearDown();
        DisplaySettings::Width = SavedWidth;
        DisplaySettings::Height = SavedHeight;
    }

    void Step(double seconds)
    {
        qwtest::TestClock().Advance(seconds);
        ASSERT_TRUE(engine->Frame());
    }

    // Frames of 10 ms until the scene is the one asked for and its marker is built, at most 50.
    bool RunUntilLoaded(const CycleScene& scene)
    {
        const std::string path = std::string("Assets\\Scenes\\") + scene.File;
        for (int i = 0; i < 50; ++i)
        {
            Step(0.01);
            if (GetSceneName() == path && FindGameObject(scene.Marker))
                return true;
        }
        return false;
    }

    Footprint Measure() const
    {
        Footprint f;
        for (const GameObject& o : engine->Objects.Objects)
            f.LiveObjects += o.Alive ? 1 : 0;
        f.ObjectRecords = size_t(engine->Objects.Count());
        f.GpuObjects = Gpu->LiveObjects();
        f.Heap = qwtest::HeapInUse();
        return f;
    }

    static void ExpectNoGrowth(const Footprint& tenth, const Footprint& end, const char* phase)
    {
        EXPECT_LE(end.LiveObjects, tenth.LiveObjects + kObjectSlack) << phase << ": live objects";
        EXPECT_LE(end.ObjectRecords, tenth.ObjectRecords + kObjectSlack) << phase << ": object records";
        EXPECT_LE(end.GpuObjects, tenth.GpuObjects + kObjectSlack) << phase << ": live GPU objects";
        EXPECT_LE(end.Heap, tenth.Heap + kHeapSlack)
            << phase << ": heap in use grew by " << (end.Heap - tenth.Heap) << " bytes";
        std::printf("[ soak     ] %s: heap %zu -> %zu bytes, objects %zu/%zu -> %zu/%zu, GPU objects %zu -> %zu\n",
                    phase, tenth.Heap, end.Heap, tenth.LiveObjects, tenth.ObjectRecords, end.LiveObjects,
                    end.ObjectRecords, tenth.GpuObjects, end.GpuObjects);
    }

    static bool Clean(const std::string& printed)
    {
        return printed.find("Unknown ComponentID") == std::string::npos &&
               printed.find("Cannot load") == std::string::npos;
    }

    platform::NullGpuDevice* Gpu = nullptr;
    std::string Printed;
    int32_t SavedWidth = 0;
    int32_t SavedHeight = 0;
};

// A handle of something destroyed resolves only to nothing or to a freed (dead) pool element.
template <typename T>
bool ResolvesToTheLiving(const CompHandle<T>& handle)
{
    const T* element = handle.Get();
    return element && element->Alive;
}

TEST_F(Soak, LevelChangesThroughTheLoadingSceneLeaveNothingBehind)
{
    ASSERT_TRUE(Clean(Printed)) << Printed;
    Footprint tenth;
    testing::internal::CaptureStdout();
    for (int change = 0; change < kSceneChanges; ++change)
    {
        const CycleScene& target = kSceneCycle[change % kCycleLength];
        std::vector<GameObject*> roots;
        GetRootGameObjects(roots);
        ASSERT_FALSE(roots.empty());
        const GameObjectHandle before(roots.back());
        RequestLevelChange(target.File);
        Step(0.01);  // the frame that asks
        Step(0.01);  // unload
        Step(0.01);  // the loading scene
        GameObject* screen = FindGameObject("LoadingScreen");
        ASSERT_NE(screen, nullptr) << "change " << change;
        const CompHandle<CustomComponent> loader(screen->GetComponent(LoadScene::ClassTypeId));
        ASSERT_TRUE(loader.IsValid());
        ASSERT_TRUE(RunUntilLoaded(target)) << "change " << change << " to " << target.File;
        ASSERT_FALSE(before.IsValid()) << "an object of the scene before, change " << change;
        ASSERT_FALSE(loader.IsValid()) << "the loading scene's component, change " << change;
        if (change + 1 == kSceneChanges / 10 / kCycleLength * kCycleLength)
            tenth = Measure();
    }
    const Footprint end = Measure();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Clean(printed)) << printed.substr(0, 2000);
    ExpectNoGrowth(tenth, end, "level changes");
}

TEST_F(Soak, FramesOfRandomLengthWithPausesLeaveNothingBehind)
{
    ASSERT_NE(FindGameObject("MoverBox"), nullptr) << Printed;
    // A fixed sequence: zero steps, one-tick steps, the longest frame the timer takes (0.2 s)
    // and ordinary ones, with the game paused and resumed now and then.
    std::mt19937 draws(20261226u);
    bool paused = false;
    Footprint tenth;
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const uint32_t draw = draws();
        switch (draw % 8)
        {
        case 0: Step(0.0); break;
        case 1:
        case 2: Step(0.000001); break;
        case 3: Step(0.2); break;
        default: Step(1.0 / 60.0); break;
        }
        if ((draw >> 8) % 400 == 0)
        {
            paused = !paused;
            SetGamePaused(paused);
        }
        if (frame + 1 == kFrames / 10)
            tenth = Measure();
    }
    SetGamePaused(false);
    const Footprint end = Measure();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Clean(printed)) << printed.substr(0, 2000);
    EXPECT_NE(FindGameObject("MoverBox"), nullptr);
    ExpectNoGrowth(tenth, end, "random frames");
}

TEST_F(Soak, APrefabMadeAndDestroyedEveryFrameLeavesNothingBehind)
{
    struct Made
    {
        GameObjectHandle Object;
        GameObjectHandle Trail;
        CompHandle<Collision3D> Collider;
        CompHandle<RigidBody> Body;
    };
    // The handles of the latest destroyed prefabs, checked every frame while their slots are reused.
    std::vector<Made> gone;
    Made current;
    Footprint tenth;
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < kPrefabFrames; ++frame)
    {
        if (GameObject* previous = current.Object.Get())
            previous->Destroy();
        if (!current.Object.IsEmpty())
        {
            gone.insert(gone.begin(), current);
            if (gone.size() > 8)
                gone.pop_back();
        }
        GameObject* shot = PrefabCache::Instantiate("DemoProjectile");
        ASSERT_NE(shot, nullptr) << "frame " << frame;
        Transform* trailTransform = shot->GetTransform()->FindChild("DemoProjectileTrail");
        ASSERT_NE(trailTransform, nullptr);
        GameObject* trail = trailTransform->GetOwner();
        current = {GameObjectHandle(shot), GameObjectHandle(trail), CompHandle<Collision3D>(shot->GetCollision3D()),
                   CompHandle<RigidBody>(static_cast<RigidBody*>(shot->GetEngineComponent(SystemIndex::RigidBody)))};
        Step(1.0 / 60.0);
        for (const Made& old : gone)
        {
            ASSERT_FALSE(old.Object.IsValid()) << "frame " << frame;
            ASSERT_FALSE(old.Trail.IsValid()) << "frame " << frame;
            ASSERT_FALSE(ResolvesToTheLiving(old.Collider)) << "frame " << frame;
            ASSERT_FALSE(ResolvesToTheLiving(old.Body)) << "frame " << frame;
        }
        ASSERT_TRUE(current.Object.IsValid());
        ASSERT_TRUE(ResolvesToTheLiving(current.Collider));
        if (frame + 1 == kPrefabFrames / 10)
            tenth = Measure();
    }
    const Footprint end = Measure();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Clean(printed)) << printed.substr(0, 2000);
    ExpectNoGrowth(tenth, end, "prefabs");
}

}  // namespace
