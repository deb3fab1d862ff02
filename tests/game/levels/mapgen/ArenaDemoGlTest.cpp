// "arena_demo.scn" in the running engine on the OpenGL back end: the level's start makes the
// generator walk a map, and the top-down camera shows it, the green start, the gold shop piece
// and the red end among the plain pieces. Needs a display (the test run uses Xvfb) and skips
// without one. The read-back goes to TestOutput/arena_demo.png.

#include "engine/app/Engine.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/graphics/gui/GUIImage.h"
#include "tests/support/FrameReadBack.h"
#include "tests/support/LiveObjects.h"
#include "tests/support/RealWindowEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

class ArenaDemoGl : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!Window.Open("Arena demo test"))
            GTEST_SKIP() << "no display";
        ASSERT_TRUE(Window.StartEngine()) << Window.StartOutput;
        engine = Window.engine;
        engine->Objects.ScenePath = "Assets\\Scenes\\arena_demo.scn";
        testing::internal::CaptureStdout();
        RunFrames(90);
        Printed = testing::internal::GetCapturedStdout();
        if (GUIImage* cursor = engine->GUI.GetCursor())
            cursor->Visible = false;
    }

    void TearDown() override { Window.Stop(); }

    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_TRUE(Window.Frame(0.02));
        }
    }

    // The tile objects of the map by their prefab's name, with their world centres.
    int TilesNamed(const char* prefix, Vec3* centre = nullptr) const
    {
        int n = 0;
        for (GameObject& o : engine->Objects.Objects)
            if (o.Alive && !o.DestroyPending && o.Name.rfind(prefix, 0) == 0)
            {
                ++n;
                if (centre)
                    *centre = o.GetTransform()->GetWorldPosition();
            }
        return n;
    }

    qwtest::RealWindowEngine Window;
    Engine* engine = nullptr;
    std::string Printed;
};

// The floor colour under a world point, and whether it has the hue of the role.
struct Role
{
    const char* Prefix;
    bool (*Looks)(const uint8_t* rgb);
};

TEST_F(ArenaDemoGl, TheGeneratedMapShowsItsStartShopAndEndFromAbove)
{
    ASSERT_EQ(TilesNamed("ArenaMap"), 1) << Printed;
    EXPECT_EQ(TilesNamed("ArenaGenerator"), 0) << "the templates go once the map is made";
    const int pieces = TilesNamed("Tile_");
    EXPECT_GE(pieces, 4) << Printed;
    RunFrames(2);
    const platform::Image frame = qwtest::ReadBackAndSave("arena_demo");
    ASSERT_FALSE(frame.Rgba.empty());

    const Role roles[] = {
        {"Tile_Start", [](const uint8_t* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; }},
        {"Tile_Shop", [](const uint8_t* p) { return p[0] > p[2] + 60 && p[1] > p[2] + 40; }},
        {"Tile_End", [](const uint8_t* p) { return p[0] > p[1] + 40 && p[0] > p[2] + 40; }},
    };
    for (const Role& role : roles)
    {
        Vec3 centre;
        ASSERT_EQ(TilesNamed(role.Prefix, &centre), 1) << role.Prefix;
        // A floor point beside the tile's props.
        int x = 0, y = 0;
        ASSERT_TRUE(qwtest::WorldToPixel(centre + Vec3(-10.0f, 0.0f, -12.0f), frame, x, y)) << role.Prefix;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < frame.Width && y < frame.Height)
            << role.Prefix << " lands outside the view at " << x << "," << y;
        const uint8_t* p = &frame.Rgba[(size_t(y) * size_t(frame.Width) + size_t(x)) * 4];
        EXPECT_TRUE(role.Looks(p)) << role.Prefix << " floor reads " << int(p[0]) << " " << int(p[1]) << " "
                                   << int(p[2]);
    }
}

} // namespace
