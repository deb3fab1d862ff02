// The enemy effects demo scene drawn on the OpenGL back end: where the ring blast and the
// debris burst, the frame differs from the same view once they are gone. Needs a display (the
// test run uses Xvfb) and skips without one. Read-backs are saved under TestOutput/.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/assets/ImageFile.h"
#include "game/enemies/attacks/Enemy_AtkCue.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/RealWindowEngine.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class GlFxDemo : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Enemy effects test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\s4_fx_demo.scn";
        RunFrame();
        ASSERT_EQ(engine->Objects.ScenePath, "Assets\\Scenes\\s4_fx_demo.scn");
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    void TearDown() override { Window.Stop(); }

    void RunFrame()
    {
        ASSERT_TRUE(Window.Frame(1.0 / 60.0));
    }

    // Where a world point lands in the frame; false unless it is in view.
    static bool ToPixel(const Vec3& p, const platform::Image& frame, int& x, int& y)
    {
        return qwtest::WorldToPixel(p, frame, x, y) && x >= 0 && y >= 0 && x < frame.Width && y < frame.Height;
    }

    // Pixels of the square of the given half side around (x, y) that differ clearly between two
    // frames of one size.
    static int Differing(const platform::Image& a, const platform::Image& b, int cx, int cy, int half)
    {
        int n = 0;
        for (int y = std::max(0, cy - half); y < std::min(a.Height, cy + half); ++y)
            for (int x = std::max(0, cx - half); x < std::min(a.Width, cx + half); ++x)
            {
                const size_t i = (size_t(y) * size_t(a.Width) + size_t(x)) * 4;
                const int d = std::abs(a.Rgba[i] - b.Rgba[i]) + std::abs(a.Rgba[i + 1] - b.Rgba[i + 1]) +
                              std::abs(a.Rgba[i + 2] - b.Rgba[i + 2]);
                n += d > 30;
            }
        return n;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
};

TEST_F(GlFxDemo, RingBlastAndDebrisShowWhereTheyBurst)
{
    RunFrame(); // the scene's components start
    if (auto* cue = engine->Objects.FindByName("CueCarrier")->Get<Enemy_AtkCue>())
        cue->Play();
    for (int i = 0; i < 20; ++i)
        RunFrame();
    const platform::Image bursting = qwtest::ReadBackAndSave("s4_fx_demo");

    int blastX = 0, blastY = 0;
    ASSERT_TRUE(ToPixel(engine->Objects.FindByName("Blast")->GetTransform()->GetWorldPosition() + Vec3(0, 1, 0),
                        bursting, blastX, blastY));
    struct Spot
    {
        int X, Y;
    };
    std::vector<Spot> pieces;
    std::vector<ObjectTreeEntry> objects;
    CollectObjectTree(objects);
    for (const ObjectTreeEntry& entry : objects)
        if (entry.Object->Name == "Debris_Screw" || entry.Object->Name == "Debris_Nut")
        {
            int x = 0, y = 0;
            if (ToPixel(entry.Object->GetTransform()->GetWorldPosition(), bursting, x, y))
                pieces.push_back({x, y});
        }
    EXPECT_EQ(pieces.size(), 10u) << "five of each kind, all in view";

    engine->Objects.FindByName("Blast")->Destroy();
    engine->Objects.FindByName("Screws")->Destroy();
    RunFrame();
    RunFrame();
    const platform::Image without = qwtest::ReadBackAndSave("s4_fx_demo_without_blasts");
    EXPECT_EQ(engine->Objects.FindByName("DebrisParent"), nullptr);

    EXPECT_GT(Differing(bursting, without, blastX, blastY, 60), 60 * 60) << "the ring blast at " << blastX << ", "
                                                                         << blastY;
    int shown = 0;
    for (const Spot& s : pieces)
        shown += Differing(bursting, without, s.X, s.Y, 4) > 4;
    EXPECT_GE(shown, int(pieces.size()) * 3 / 4) << "debris pieces drawn where they fly";
    // Away from both, at the top corners of the frame, the two views agree.
    EXPECT_EQ(Differing(bursting, without, 40, 40, 40), 0);
    EXPECT_EQ(Differing(bursting, without, bursting.Width - 40, 40, 40), 0);
}

} // namespace
