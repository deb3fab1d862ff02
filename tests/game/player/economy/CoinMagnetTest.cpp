#include "game/player/economy/CoinMagnet.h"

#include "engine/core/objects/GameObject.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class CoinMagnetTest : public qwtest::ScenarioHarness
{
protected:
    // Readable source of a coin named name whose magnet (radius 8, Speed 10) sits at local,
    // indented by depth levels.
    static std::string CoinSource(const std::string& name, const std::string& local, int depth = 0)
    {
        const std::string in(static_cast<size_t>(depth) * 2, ' ');
        return in + "object " + name + "\n" + in + "  position " + local + "\n" + in + "  object " + name + "Magnet\n" +
               in + "    component Collision3D\n" + in + "      Type = 1\n" + in + "      Dimensions = 8 8 8\n" + in +
               "      MaskLayer = 6\n" + in + "    component CoinMagnet\n" + in + "      Speed = 10\n";
    }
    // A tank collider at the origin on the given layer, then the rest of the scene.
    void Load(int tankLayer, const std::string& rest)
    {
        engine->Collisions.SetLayerPair(3, 6);
        engine->Collisions.SetLayerPair(5, 6);
        LoadReadable("object TankPlayer\n"
                     "  component Collision3D\n"
                     "    Type = 1\n"
                     "    Dimensions = 0.5 0.5 0.5\n"
                     "    MaskLayer = " +
                     std::to_string(tankLayer) + "\n" + rest);
    }
    CoinMagnet* MagnetOf(const std::string& coin) const { return Find<CoinMagnet>((coin + "Magnet").c_str()); }
    Vec3 World(const std::string& name) const { return FindGameObject(name)->GetTransform()->GetWorldPosition(); }
    // Frames until the coin's magnet is armed, at most limit; whether it was.
    bool StepUntilArmed(const std::string& coin, int limit = 5)
    {
        for (int i = 0; i < limit && !MagnetOf(coin)->Armed; ++i)
            Step();
        return MagnetOf(coin)->Armed;
    }
};

void ExpectNear(const Vec3& got, const Vec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Once a player collider has entered, the coin steps Speed x dt (10 x 0.02 = 0.2) a frame along
// the line to the tank's origin, in world space: at the root, under a turned, scaled and moved
// parent (its local position goes through the parent's inverse), and past the target and back
// when the step is longer than what is left.
TEST_F(CoinMagnetTest, PullsTheCoinAFixedWorldStepTowardThePlayer)
{
    struct Case
    {
        const char* Name;
        std::string CoinLocal;
        std::string Parent;
        std::vector<Vec3> Path; // the coin's world position after each armed frame, from the start
    } cases[] = {
        {"AtTheRoot", "5 0 0", "", {{5, 0, 0}, {4.8f, 0, 0}, {4.6f, 0, 0}, {4.4f, 0, 0}, {4.2f, 0, 0}}},
        // A quarter turn about y and a doubling: local (0, 0, 2) lies at world (3 + 4, 0, 0).
        {"UnderAPlatform",
         "0 0 2",
         "object Platform\n  position 3 0 0\n  rotation 0.7071068 0 0.7071068 0\n  scale 2 2 2\n",
         {{7, 0, 0}, {6.8f, 0, 0}, {6.6f, 0, 0}, {6.4f, 0, 0}}},
        {"PastAndBack", "0.1 0 0", "", {{0.1f, 0, 0}, {-0.1f, 0, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}}},
    };
    std::string scene;
    for (const Case& c : cases)
        scene += c.Parent.empty() ? CoinSource(c.Name, c.CoinLocal) : c.Parent + CoinSource(c.Name, c.CoinLocal, 1);
    Load(3, scene);
    ASSERT_TRUE(StepUntilArmed(cases[0].Name));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(MagnetOf(c.Name)->Armed) << "every coin lies inside its trigger";
        ExpectNear(World(c.Name), c.Path[0], "where the magnet arms");
    }
    for (size_t i = 1; i < 4; ++i)
    {
        Step();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Name);
            ExpectNear(World(c.Name), c.Path[i], ("armed frame " + std::to_string(i)).c_str());
        }
    }
}

// Only the player's layer arms the magnet; a projectile or hazard (layer 5) passing through the
// trigger leaves the coin where it lies.
TEST_F(CoinMagnetTest, OtherLayersDoNotArmIt)
{
    Load(5, CoinSource("Coin", "5 0 0"));
    Step(10);
    EXPECT_FALSE(MagnetOf("Coin")->Armed);
    ExpectNear(World("Coin"), {5, 0, 0}, "unarmed coin");
}

// When the object it flies to is destroyed the coin stops where it is, and stays.
TEST_F(CoinMagnetTest, StopsWhenTheTargetIsGone)
{
    Load(3, CoinSource("Coin", "5 0 0"));
    ASSERT_TRUE(StepUntilArmed("Coin"));
    Step(2);
    const Vec3 before = World("Coin");
    FindGameObject("TankPlayer")->Destroy();
    Step();
    const Vec3 stopped = World("Coin");
    EXPECT_LT(stopped.x, before.x) << "the frame of the destruction still moves";
    Step(5);
    ExpectNear(World("Coin"), stopped, "after the target went");
    EXPECT_TRUE(MagnetOf("Coin")->Armed) << "the magnet never disarms";
}

} // namespace
