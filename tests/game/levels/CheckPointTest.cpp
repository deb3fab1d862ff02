// The checkpoint: the running scene written to "Assets\Scenes\checkpoint.scn" at the first
// checkpoint start of a run and on each checkpoint's first contact, and read back as a scene.
// One test, since the file is the run folder's and tests of this folder may run side by side.

#include "engine/app/Engine.h"
#include "engine/core/objects/Transform.h"
#include "game/levels/CheckPointSystem.h"
#include "tests/game/levels/LevelFlowHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace
{

namespace fs = std::filesystem;

const char* const kCheckpointFile = "Assets/Scenes/checkpoint.scn";

class CheckPoint : public qwtest::LevelFlowHarness
{
protected:
    // Whether the frames wrote the checkpoint over a marker written first.
    bool Saves(int frames)
    {
        {
            std::ofstream(kCheckpointFile, std::ios::binary) << "marker";
        }
        Step(frames);
        return ReadCheckpoint() != "marker";
    }
    static std::string ReadCheckpoint()
    {
        std::ifstream in(kCheckpointFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void MoveTo(const char* name, float x)
    {
        GameObject* object = FindGameObject(name);
        ASSERT_NE(object, nullptr);
        object->GetTransform()->SetWorldPosition({x, 0.0f, 0.0f});
    }
    // Objects placed as a scene load places them: world matrices ready before the first contact
    // step.
    void Place(const std::string& readable)
    {
        LoadReadable(readable);
        engine->Transforms.Update();
    }
    static std::string Volume(const char* name, float x)
    {
        return std::string("object ") + name + "\n  position " + std::to_string(x) +
               " 0 0\n  component Collision3D\n    Type = 2\n    Dimensions = 1 1 1\n    MaskLayer = 6\n"
               "  component CheckPointSystem\n";
    }
};

TEST_F(CheckPoint, SavedAtTheRunsFirstStartAndOnceOnEachCheckpointsFirstContact)
{
    CheckPointSystem::FirstStart = true;
    engine->Collisions.SetLayerPair(3, 6);
    std::error_code ec;
    fs::remove(kCheckpointFile, ec);
    Place(Volume("CheckA", 0.0f) +
          "object Tank\n  position 10 0 0\n  component Collision3D\n    Type = 2\n    Dimensions = 1 1 1\n"
          "    MaskLayer = 3\n");
    EXPECT_TRUE(Saves(1)) << "the first checkpoint of the run saves as it starts";
    EXPECT_FALSE(Saves(4)) << "nothing touches it";

    MoveTo("Tank", 0.5f);
    EXPECT_TRUE(Saves(4)) << "the first contact";
    EXPECT_TRUE(Find<CheckPointSystem>("CheckA")->IsSaved());
    MoveTo("Tank", 10.0f);
    EXPECT_FALSE(Saves(4));
    MoveTo("Tank", 0.5f);
    EXPECT_FALSE(Saves(4)) << "a second contact saves nothing";

    Place(Volume("CheckB", 20.0f));
    EXPECT_FALSE(Saves(1)) << "only the run's first checkpoint saves at its start";
    MoveTo("Tank", 20.0f);
    EXPECT_TRUE(Saves(4)) << "each checkpoint saves on its own first contact";

    // The file is a scene: it loads with the objects where they were when it was written.
    const std::string saved = ReadCheckpoint();
    RequestSceneLoad("Assets\\Scenes\\checkpoint.scn");
    Step(3);
    EXPECT_EQ(ReadCheckpoint(), saved) << "the checkpoint scene's own checkpoints do not save as they start";
    EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\checkpoint.scn");
    ASSERT_NE(FindGameObject("CheckA"), nullptr) << GetRootObjectNames();
    ASSERT_NE(FindGameObject("CheckB"), nullptr);
    GameObject* tank = FindGameObject("Tank");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->GetTransform()->GetWorldPosition().x, 20.0f);
    EXPECT_FALSE(Find<CheckPointSystem>("CheckB")->IsSaved()) << "a loaded checkpoint saves again on contact";
    fs::remove(kCheckpointFile, ec);
}

} // namespace
