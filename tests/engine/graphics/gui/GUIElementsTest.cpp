// GUI elements without a device: sprite sheets, fades, the button's hover states under scripted
// mouse positions, the image matrix, hit tests and the dumps.

#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/platform/input/InputDevices.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

namespace
{

using Cell = std::pair<int, int>;

// Column comes first, so the expected cells below read as {column, row}.
Cell CellOf(const GUIImage& image)
{
    return {image.Column, image.Row};
}

TEST(GUIImage, SheetStepsFromTheBottomRowUpAndLoopsOrStops)
{
    GUIImage loop;
    // Six frames on a grid of 4 columns by 2 rows, so one frame covers 1 / 4 of the texture across
    // and 1 / 2 of it down.
    loop.SetSpriteSheet(6, 4, 2);
    EXPECT_TRUE(loop.Animated);
    EXPECT_EQ(loop.SpriteMode, SpriteMode::Static) << "the sheet leaves the mode alone";
    EXPECT_FLOAT_EQ(loop.FrameU, 0.25f);
    EXPECT_FLOAT_EQ(loop.FrameV, 0.5f);
    // Row 1 is played before row 0. The last two cells of row 0 hold no frame, so the wrap comes
    // after (1, 0) and not after (3, 0).
    const std::vector<Cell> frames = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 0}, {1, 0}};
    for (size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(CellOf(loop), frames[i]) << "frame " << i;
        // The mode is still Static here: a direct NextFrame steps and wraps all the same, and only
        // Update looks for a playing mode.
        loop.NextFrame();
    }
    EXPECT_EQ(CellOf(loop), Cell(0, 1)) << "the seventh step starts again";

    GUIImage once;
    once.SetSpriteSheet(6, 4, 2);
    once.SpriteMode = SpriteMode::Once;
    // Five steps reach the sixth frame at (1, 0). The sixth step, which takes a looping sheet back
    // to (0, 1), leaves the cell alone and ends in Stopped.
    for (int i = 0; i < 6; ++i)
        once.NextFrame();
    EXPECT_EQ(CellOf(once), Cell(1, 0));
    EXPECT_EQ(once.SpriteMode, SpriteMode::Stopped);
    once.Update(10.0f);
    EXPECT_EQ(CellOf(once), Cell(1, 0)) << "a stopped sheet stays on its last frame";

    GUIImage clamped;
    // A 2 by 2 grid has only 4 cells, so the 10 frames asked for are cut to 4 and no step can
    // leave the sheet.
    clamped.SetSpriteSheet(10, 2, 2);
    EXPECT_EQ(clamped.FrameCount, 4);

    GUIImage empty;
    // With 0 columns and 0 rows there are no cells, so the count drops from 3 to 0. The frame size
    // falls back to the whole texture instead of dividing by zero.
    empty.SetSpriteSheet(3, 0, 0);
    EXPECT_EQ(empty.FrameCount, 0);
    EXPECT_FLOAT_EQ(empty.FrameU, 1.0f);
    EXPECT_FLOAT_EQ(empty.FrameV, 1.0f);
    EXPECT_EQ(CellOf(empty), Cell(0, 0));
}

TEST(GUIImage, UpdateStepsAtMostOneFramePerCallAndOnlyInPlayingModes)
{
    GUIImage image;
    image.SetSpriteSheet(4, 4, 1);
    image.SpriteMode = SpriteMode::Loop;
    std::vector<int> columns;
    // A frame lasts 0.5 seconds by default, and a step subtracts that time instead of resetting
    // the timer. So 0.6 steps and keeps 0.1, 0.4 waits, and 0.7 steps and keeps 0.2.
    for (int i = 0; i < 4; ++i)
    {
        image.Update(0.3f);
        columns.push_back(image.Column);
    }
    EXPECT_EQ(columns, (std::vector<int>{0, 1, 1, 2})) << "timer 0.3, 0.6 | 0.1, 0.4, 0.7 | 0.2";
    EXPECT_NEAR(image.FrameElapsed, 0.2f, 1e-5f);

    // The timer would reach 5.2, enough for ten frames. Catching up would end on column (2 + 10) %
    // 4 = 0, so column 3 proves a single step.
    image.Update(5.0f);
    EXPECT_EQ(image.Column, 3) << "one frame however long the step";

    for (SpriteMode mode : {SpriteMode::Static, SpriteMode::Stopped})
    {
        GUIImage still;
        still.SetSpriteSheet(4, 4, 1);
        still.SpriteMode = mode;
        // One second is twice the frame time, yet neither the cell nor the timer may move: time
        // gathered while still would cut short the first frame once the sheet plays.
        still.Update(1.0f);
        EXPECT_EQ(still.Column, 0);
        EXPECT_EQ(still.FrameElapsed, 0.0f);
    }
}

TEST(GUIImage, AddAlphaIsNotClampedAndMarksTheMatrix)
{
    GUIImage image;
    // Alpha starts at 1, and quarters are exact in binary, so four steps land on 0 without
    // rounding.
    for (int i = 0; i < 4; ++i)
        image.AddAlpha(-0.25f);
    EXPECT_FLOAT_EQ(image.Colour.a, 0.0f);
    // A fifth step goes below zero. Code that waits for a fade to end must compare with <= 0, not
    // test for equality.
    image.AddAlpha(-0.25f);
    EXPECT_FLOAT_EQ(image.Colour.a, -0.25f);
    EXPECT_TRUE(image.Dirty);
    // No time passes, so it is the matrix rebuild that clears the flag, not the animation.
    image.Update(0.0f);
    EXPECT_FALSE(image.Dirty);
}

TEST(GUIImage, MatrixPlacesTheQuadInDoubledPixelsWithYUp)
{
    // The matrix flips y against the game's height, so the expected numbers depend on this global
    // setting.
    DisplaySettings::Height = 720;
    GUIImage image;
    image.SetPosition(Vec2(640.0f, 100.0f));
    image.SetSize(Vec2(-200.0f, 50.0f));
    image.Update(0.0f);
    const Matrix4& m = image.Matrix;
    EXPECT_FLOAT_EQ(m.At(0, 0), -200.0f) << "a negative width mirrors";
    EXPECT_FLOAT_EQ(m.At(1, 1), -50.0f);
    // Positions count y downwards, the matrix upwards, both doubled: x is 2 * 640 = 1280 and y is
    // 2 * (720 - 100) = 1240. The size above is not doubled.
    EXPECT_FLOAT_EQ(m.At(0, 3), 1280.0f);
    EXPECT_FLOAT_EQ(m.At(1, 3), 1240.0f);
    EXPECT_FLOAT_EQ(m.At(2, 2), 1.0f);
    EXPECT_FLOAT_EQ(m.At(3, 3), 1.0f);

    // A quarter turn has cosine 0 and sine 1. Rotation times the scale (-200, -50) gives -1 * -50
    // = 50 at (0, 1) and 1 * -200 = -200 at (1, 0).
    image.Rotation = 1.5707964f;
    // Rotation is a plain field, so writing it marks nothing; whoever sets it must raise Dirty
    // too.
    image.Dirty = true;
    // Move adds to the position, giving (650, 120), hence 2 * 650 = 1300 and 2 * (720 - 120) =
    // 1200.
    image.Move(Vec2(10.0f, 20.0f));
    image.Update(0.0f);
    EXPECT_NEAR(image.Matrix.At(0, 0), 0.0f, 1e-4f);
    EXPECT_NEAR(image.Matrix.At(0, 1), 50.0f, 1e-4f);
    EXPECT_NEAR(image.Matrix.At(1, 0), -200.0f, 1e-4f);
    EXPECT_FLOAT_EQ(image.Matrix.At(0, 3), 1300.0f);
    EXPECT_FLOAT_EQ(image.Matrix.At(1, 3), 1200.0f);
}

TEST(GUIElements, HitTestsUseTheImageSizeOrTheFixedSquare)
{
    GUIImage image;
    image.SetPosition(Vec2(100.0f, 100.0f));
    image.SetSize(Vec2(40.0f, 20.0f));
    // The position is the centre: 40 by 20 around (100, 100) covers x 80 to 120 and y 90 to 110,
    // and this point is the very corner.
    EXPECT_TRUE(image.HitTest(Vec2(120.0f, 110.0f))) << "bounds included";
    EXPECT_FALSE(image.HitTest(Vec2(120.5f, 100.0f)));
    EXPECT_FALSE(image.HitTest(Vec2(100.0f, 111.0f)));
    image.SetSize(Vec2(-40.0f, 20.0f));
    EXPECT_TRUE(image.HitTest(Vec2(81.0f, 91.0f))) << "a mirrored image covers the same rectangle";

    GUIText text;
    text.SetText("a long text that is much wider than a hundred pixels");
    // The hit area of a text ignores the string: it is a square of 100 around the position, here
    // 50 to 150 both ways.
    text.SetPosition(Vec2(100.0f, 100.0f));
    EXPECT_TRUE(text.HitTest(Vec2(150.0f, 50.0f)));
    EXPECT_FALSE(text.HitTest(Vec2(151.0f, 100.0f)));
}

// Input is static, so each test hands it fresh devices and releases them afterwards. The tests
// steer the mouse through a plain pointer to those devices.
class GUIButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mouse is scaled to this resolution, so it is set for each test rather than left as
        // an earlier test wrote it.
        DisplaySettings::Width = 1280;
        DisplaySettings::Height = 720;
        auto d = std::make_unique<platform::NullInputDevices>();
        // The pointer must be taken before the move below, which leaves d empty.
        devices = d.get();
        ASSERT_TRUE(Input::Init(std::move(d)));
    }
    void TearDown() override { Input::ReleaseDevices(); }

    // One frame with the system cursor at (x, y) of a window of the game's size.
    void Frame(GUIButton& button, int x, int y)
    {
        devices->CursorX = x;
        devices->CursorY = y;
        // Input has to sample the cursor first, or the button would react to the position of the
        // frame before.
        Input::Update();
        button.Update(0.016f);
    }

    // Not owned: valid only until TearDown releases the devices.
    platform::NullInputDevices* devices = nullptr;
};

TEST_F(GUIButtonTest, HoverStateFollowsTheMouseOverTheCollider)
{
    GUIButton button;
    button.SetPosition(Vec2(200.0f, 200.0f));
    EXPECT_EQ(button.Kind, GUIKind::Button);
    EXPECT_EQ(button.ButtonState, ButtonState::Outside);
    struct Step
    {
        int x, y;
        ButtonState expected;
    };
    // The rows run in order, each starting from the state the last one left. The collider covers
    // 150 to 250 both ways, edges included, so 250 is still in and 251 is out. Leaving straight
    // from Entered gives Outside, without a Left frame.
    const Step steps[] = {
        {10, 10, ButtonState::Outside},   {200, 200, ButtonState::Entered}, {250, 250, ButtonState::Inside},
        {230, 170, ButtonState::Inside},  {251, 200, ButtonState::Left},    {300, 300, ButtonState::Outside},
        {150, 150, ButtonState::Entered}, {0, 0, ButtonState::Outside},     {200, 240, ButtonState::Entered},
        {400, 240, ButtonState::Outside},
    };
    for (const Step& s : steps)
    {
        Frame(button, s.x, s.y);
        EXPECT_EQ(button.ButtonState, s.expected) << "mouse at " << s.x << "," << s.y;
    }

    // The mouse is scaled from the window to the game resolution.
    devices->ClientWidth = 640;
    devices->ClientHeight = 360;
    // The window is half the game's size, so (100, 100) becomes (200, 200), the button's centre.
    Frame(button, 100, 100);
    EXPECT_EQ(button.ButtonState, ButtonState::Entered);
}

TEST_F(GUIButtonTest, TransitionTableFromEveryState)
{
    const ButtonState all[] = {ButtonState::Entered, ButtonState::Inside, ButtonState::Left, ButtonState::Outside};
    // Both tables follow the order of the array above. With the mouse over the collider only
    // Outside gives Entered, so coming back right after Left goes straight to Inside.
    const ButtonState inside[] = {ButtonState::Inside, ButtonState::Inside, ButtonState::Inside, ButtonState::Entered};
    // Only Inside gives Left, so code that reacts to both Entered and Left may see an Entered with
    // no Left after it.
    const ButtonState outside[] = {ButtonState::Outside, ButtonState::Left, ButtonState::Outside, ButtonState::Outside};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(GUIButton::NextState(all[i], true), inside[i]) << i;
        EXPECT_EQ(GUIButton::NextState(all[i], false), outside[i]) << i;
    }
}

TEST_F(GUIButtonTest, ColliderScalesWithTheSizeAndTheImageAnimates)
{
    GUIButton button;
    // Size and collider both start at 100 by 100, and the collider is multiplied by new size / old
    // size, so here the two stay equal.
    button.SetSize(Vec2(278.0f, 85.0f));
    EXPECT_EQ(button.ColliderSize, Vec2(278.0f, 85.0f));
    button.SetSize(Vec2(139.0f, 85.0f));
    EXPECT_EQ(button.ColliderSize, Vec2(139.0f, 85.0f));

    button.ColliderSize = Vec2(50.0f, 50.0f);
    // From 139 by 85 both sides double, so the collider set by hand goes from 50 to 100.
    button.SetSize(Vec2(278.0f, 170.0f));
    EXPECT_EQ(button.ColliderSize, Vec2(100.0f, 100.0f)) << "in proportion, not the image size";

    // A button shrunk to nothing keeps a finite collider when it grows again.
    button.SetSize(Vec2(0.0f, 0.0f));
    // The old size is 0 here, and scaling by 20 / 0 would turn the collider of 0 into NaN.
    button.SetSize(Vec2(20.0f, 20.0f));
    EXPECT_TRUE(std::isfinite(button.ColliderSize.x) && std::isfinite(button.ColliderSize.y));
    EXPECT_EQ(button.ColliderSize, Vec2(0.0f, 0.0f));

    button.SetSpriteSheet(2, 2, 1);
    button.SpriteMode = SpriteMode::Loop;
    button.FrameTime = 0.01f;
    // The frame's 0.016 seconds exceed the 0.01 of one sheet frame, which makes exactly one step.
    Frame(button, 0, 0);
    EXPECT_EQ(button.Column, 1) << "the button update runs the image update too";
}

TEST(GUIElements, DumpsWriteTheirFieldsLineByLine)
{
    GUIImage image;
    image.SetName("Title");
    image.SetPosition(Vec2(12.5f, 30.0f));
    image.ZOrder = 7;
    image.TextureName = "Banner.png";
    image.SetSpriteSheet(6, 3, 2);
    std::ostringstream imageDump;
    image.Dump(imageDump);
    // The text is compared whole, so label spelling, the space before some colons and each line
    // break count. Each value stands on its own line after its label.
    EXPECT_EQ(imageDump.str(), "\nGUI Type: \n0\nName: \nTitle\nPosition : \n12.5\n30\nZ Order : \n7\n"
                               "Scale: \n100\n100\nRotation: \n0\nColor: \n1\n1\n1\n1\nTexture Name: \nBanner.png\n"
                               "Animation Data:\n1\nAnimation Frames: \n6\nNo. of Frames by dimensions: \n3\n2\n"
                               "Duration per frame: \n0.5\n");

    GUIButton button;
    std::ostringstream buttonDump;
    button.Dump(buttonDump);
    // A button writes the image's fields first. Without a sheet the flag is 0 and the frame lines
    // are left out, so the collider follows at once; the empty texture name still takes a line.
    EXPECT_EQ(buttonDump.str(), "\nGUI Type: \n1\nName: \nGUIElement\nPosition : \n0\n0\nZ Order : \n0\n"
                                "Scale: \n100\n100\nRotation: \n0\nColor: \n1\n1\n1\n1\nTexture Name: \n\n"
                                "Animation Data:\n0\nButton Collider Dimensions: \n100\n100\n");

    GUIText text(3);
    text.SetText("Coins");
    std::ostringstream textDump;
    text.Dump(textDump);
    // A text shares only the lines up to the Z order; it writes no scale, rotation or colour.
    EXPECT_EQ(textDump.str(), "\nGUI Type: \n2\nName: \nGUIElement\nPosition : \n0\n0\nZ Order : \n0\n"
                              "Text: \nCoins\nFont Library ID: \n3\n");
}

} // namespace
