#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/support/Enemy_BufFishMain.h"
#include "tests/support/EnemyFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{

class BufFishTest : public qwtest::EnemyFixture
{
protected:
    void SetUp() override
    {
        StepSeconds = 1.0 / 64.0;
        EnemyFixture::SetUp();
    }

    // A layer-1 pillar: a unit box at the position.
    void LoadPillar(const std::string& name, const std::string& position)
    {
        LoadReadable("object " + name + "\n  position " + position +
                     "\n  component Collision3D\n    Type = 2\n    Dimensions = 1 1 1\n    MaskLayer = 1\n");
    }

    // Loaded after a frame, so that the pillars' world positions are known when it searches.
    Enemy_BufFishMain* LoadFish(const std::string& position, int layer = 11)
    {
        Step();
        LoadReadable("object Fish\n  position " + position +
                     "\n  component Enemy_BufFishMain\n  component Collision3D\n    Type = 2\n"
                     "    Dimensions = 1 1 1\n    MaskLayer = " +
                     std::to_string(layer) + "\n");
        Step();
        return Find<Enemy_BufFishMain>("Fish");
    }

    GameObject* TargetOf(const Enemy_BufFishMain* fish) { return fish->Target.Get(); }
};

// The first candidate in the layer's order wins, not the nearest; 3.0 above is within the
// band, 3.01 is not; a fish on layer 1 never picks itself; without a candidate it stays put.
TEST_F(BufFishTest, SearchTakesTheFirstCandidateWithinTheBand)
{
    struct Case
    {
        const char* Far;
        const char* Near;
        int FishLayer;
        const char* Expected; // "" for none
    };
    for (const Case c : {Case{"0 0 40", "0 0 10", 11, "Far"}, Case{"0 3 40", "0 3.01 10", 11, "Far"},
                         Case{"0 3.01 40", "0 3.01 10", 11, ""}, Case{"0 3.01 40", "0 3.01 10", 1, ""}})
    {
        SCOPED_TRACE(testing::Message() << c.Far << " / " << c.Near << " layer " << c.FishLayer);
        LoadPillar("Far", c.Far);
        LoadPillar("Near", c.Near);
        Enemy_BufFishMain* fish = LoadFish("0 0 0", c.FishLayer);
        GameObject* target = TargetOf(fish);
        EXPECT_EQ(target ? target->Name : std::string(), c.Expected);
        EXPECT_EQ(fish->State, *c.Expected ? BufFishState::Approach : BufFishState::Search);
        Step(30);
        if (!*c.Expected)
        {
            EXPECT_EQ(TransformOf("Fish")->Position.z, 0.0f) << "a fish that found nothing never moves";
        }
        for (const char* name : {"Far", "Near", "Fish"})
            FindGameObject(name)->Destroy();
        Step();
    }
}

// It swims horizontally to the pillar at 10 a second until the bounding spheres touch; the
// first puff comes 7 s after Init; one puff rises to base + 5, sinks to base - 2 and ends at
// the base height with the rotation it had.
TEST_F(BufFishTest, SwimsToItsTargetAndPuffsBesideIt)
{
    LoadPillar("Pillar", "0 1 30");
    Enemy_BufFishMain* fish = LoadFish("0 2 0");
    ASSERT_EQ(fish->State, BufFishState::Approach);
    const Quaternion start = TransformOf("Fish")->Rotation;
    Step(64);
    EXPECT_NEAR(TransformOf("Fish")->Position.z, 10.0f + 10.0f / 64.0f, 0.01f) << "10 a second, height kept";
    EXPECT_NEAR(TransformOf("Fish")->Position.y, 2.0f, 1e-5f);
    int frames = 65;
    while (fish->State == BufFishState::Approach && frames < 64 * 10)
    {
        Step();
        ++frames;
    }
    EXPECT_EQ(fish->State, BufFishState::Inflate);
    EXPECT_NEAR(frames, 7 * 64, 2) << "the puff waits 7 s from Init";
    const float contact = 30.0f - TransformOf("Fish")->Position.z;
    EXPECT_NEAR(contact * contact, fish->ContactDistanceSquared, 0.5f);
    float highest = -100.0f, lowest = 100.0f;
    bool paused = false;
    while (fish->State != BufFishState::Approach && frames < 64 * 20)
    {
        Step();
        ++frames;
        const float y = TransformOf("Fish")->Position.y;
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        paused = paused || fish->State == BufFishState::Pause;
    }
    ASSERT_EQ(fish->State, BufFishState::Approach);
    EXPECT_TRUE(paused);
    EXPECT_NEAR(highest, 2.0f + 5.0f, 0.3f);
    EXPECT_NEAR(lowest, 2.0f - 2.0f, 0.3f);
    EXPECT_FLOAT_EQ(TransformOf("Fish")->Position.y, 2.0f);
    const Quaternion end = TransformOf("Fish")->Rotation;
    EXPECT_FLOAT_EQ(end.x, start.x);
    EXPECT_FLOAT_EQ(end.w, start.w);
}

// A target that goes during Approach makes it search again in the next frame.
TEST_F(BufFishTest, SearchesAgainWhenItsTargetIsGone)
{
    LoadPillar("First", "0 0 40");
    Enemy_BufFishMain* fish = LoadFish("0 0 0");
    LoadPillar("Second", "0 0 -40");
    Step();
    FindGameObject("First")->Destroy();
    Step(2);
    ASSERT_NE(TargetOf(fish), nullptr);
    EXPECT_EQ(TargetOf(fish)->Name, "Second");
    EXPECT_EQ(fish->State, BufFishState::Approach);
}

} // namespace
