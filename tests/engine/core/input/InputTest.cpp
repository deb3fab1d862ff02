// The input record over scripted device states, and the key-name table.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/input/Input.h"
#include "engine/core/input/KeyNames.h"
#include "engine/platform/input/InputDevices.h"

namespace
{

// Scan codes that index the devices' Keys; the name table further down gives the same 57 for
// "space".
constexpr int kSpace = 57;
constexpr int kW = 17;

// Runs Input over devices whose state is set by hand: a test writes the device fields, calls
// Input::Update once per simulated frame and then reads Input. Input's state is static and
// outlives a test, which is why SetUp puts the switches back to known values and TearDown gives
// the devices up.
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The display size is the target of the game position's scaling, so the expected positions
        // below depend on these two numbers.
        DisplaySettings::Width = 1280;
        DisplaySettings::Height = 720;
        auto d = std::make_unique<platform::NullInputDevices>();
        // The raw pointer is taken before the move, because Input owns the devices afterwards; it
        // may be used only until ReleaseDevices.
        devices = d.get();
        ASSERT_TRUE(Input::Init(std::move(d)));
        Input::CursorShown = true;
        Input::CursorLock = false;
        Input::PointerWanted = false;
    }
    void TearDown() override { Input::ReleaseDevices(); }

    // Gathers the three queries for one key or button, so that a single comparison also catches an
    // edge that should not be there.
    struct Edges
    {
        bool Down, Pressed, Released;
        bool operator==(const Edges&) const = default;
    };
    static Edges Key(int k) { return {Input::IsKeyDown(k), Input::WasKeyPressed(k), Input::WasKeyReleased(k)}; }
    static Edges Button(int b)
    {
        return {Input::IsButtonDown(b), Input::WasButtonPressed(b), Input::WasButtonReleased(b)};
    }

    platform::NullInputDevices* devices = nullptr;
};

TEST_F(InputTest, HeldKeyIsPressedInItsFirstFrameAndReleasedInTheFrameAfterItWentUp)
{
    // One entry per frame. The key goes down in frame 1, which gives down and pressed; frames 2
    // and 3 are down only; it is up in frame 4, which gives released alone, and frame 5 has no
    // edge left.
    const bool script[] = {false, true, true, true, false, false};
    const Edges expected[] = {
        {false, false, false}, {true, true, false},  {true, false, false},
        {true, false, false},  {false, false, true}, {false, false, false},
    };
    for (size_t f = 0; f < std::size(script); ++f)
    {
        devices->Keys[kSpace] = script[f] ? 0x80 : 0;
        Input::Update();
        EXPECT_EQ(Key(kSpace), expected[f]) << "frame " << f;
        // This key is never touched, so an edge here would mean that keys share state.
        EXPECT_EQ(Key(kW), (Edges{false, false, false})) << "frame " << f;
    }
}

TEST_F(InputTest, MouseButtonsHaveTheSameEdges)
{
    // The button is down from the first frame, so its press is measured against the released state
    // that set-up leaves behind.
    const bool script[] = {true, true, false};
    const Edges expected[] = {{true, true, false}, {true, false, false}, {false, false, true}};
    for (size_t f = 0; f < std::size(script); ++f)
    {
        devices->Mouse.Buttons[1] = script[f] ? 0x80 : 0;
        Input::Update();
        EXPECT_EQ(Button(1), expected[f]) << "frame " << f;
        EXPECT_EQ(Button(0), (Edges{false, false, false}));
    }
}

TEST_F(InputTest, LosingFocusReleasesAHeldKeyOnceAndKeepsItUpUntilReacquired)
{
    devices->Keys[kW] = 0x80;
    devices->Mouse.Buttons[0] = 0x80;
    Input::Update();
    // The second update takes the key past its pressed frame, so the loss of focus starts from a
    // plain held state.
    Input::Update();
    EXPECT_EQ(Key(kW), (Edges{true, false, false}));

    // The scripted key stays at 0x80, so the release seen below comes from the lost focus and not
    // from the key data.
    devices->Focused = false;
    const int acquiresBefore = devices->KeyboardAcquires;
    Input::Update();
    EXPECT_EQ(Key(kW), (Edges{false, false, true}));
    EXPECT_EQ(Button(0), (Edges{false, false, true}));
    Input::Update();
    EXPECT_EQ(Key(kW), (Edges{false, false, false}));
    EXPECT_EQ(devices->KeyboardAcquires, acquiresBefore + 2) << "every frame tries to acquire again";
    EXPECT_GT(devices->MouseAcquires, 0);

    devices->Focused = true;
    Input::Update();
    // The key was down all along, but the frames without focus counted as up, so getting the focus
    // back reads as a new press.
    EXPECT_EQ(Key(kW), (Edges{true, true, false}));
}

TEST_F(InputTest, FailedKeyboardReadClearsEverythingAndSkipsTheMouse)
{
    devices->Keys[kW] = 0x80;
    devices->Mouse.Buttons[0] = 0x80;
    devices->Mouse.DeltaX = 5;
    Input::Update();
    EXPECT_EQ(Input::MouseDeltaX, 5);

    // The keyboard is read before the mouse, and its failure ends the update there: buttons and
    // deltas are cleared without asking the mouse.
    devices->KeyboardResult = platform::DeviceRead::Failed;
    devices->Mouse.DeltaX = 7;
    Input::Update();
    EXPECT_FALSE(Input::IsKeyDown(kW));
    EXPECT_FALSE(Input::IsButtonDown(0));
    EXPECT_EQ(Input::MouseDeltaX, 0);
    // Relies on a mouse read using up the scripted delta; 7 still being there shows that no read
    // took place.
    EXPECT_EQ(devices->Mouse.DeltaX, 7) << "the mouse must not have been read";
}

TEST_F(InputTest, LostMouseClearsItsStateAndIsAcquiredAgain)
{
    devices->Mouse.Buttons[2] = 0x80;
    devices->Mouse.DeltaY = -3;
    devices->Mouse.DeltaWheel = 120;
    Input::Update();
    EXPECT_EQ(Input::MouseDeltaY, -3);
    EXPECT_EQ(Input::MouseDeltaWheel, 120);
    // Only the mouse is lost here, so its state is cleared and exactly one new acquire is expected
    // in that update.
    devices->MouseResult = platform::DeviceRead::Lost;
    const int before = devices->MouseAcquires;
    Input::Update();
    EXPECT_FALSE(Input::IsButtonDown(2));
    EXPECT_EQ(Input::MouseDeltaY, 0);
    EXPECT_EQ(devices->MouseAcquires, before + 1);
}

TEST_F(InputTest, GamePositionScalesTheClientPositionToTheDisplaySize)
{
    // Cursor position and size of the client area, then the expected position in display units.
    struct Case
    {
        int cx, cy, w, h;
        float gx, gy;
    };
    // Each axis is scaled by display size over client size: 960 * 1280 / 1920 = 640 and 540 * 720
    // / 1080 = 360. In the last row -96 * 1280 / 1920 = -64 and 1188 * 720 / 1080 = 792, beyond
    // the display on both axes.
    const Case cases[] = {
        {960, 540, 1920, 1080, 640.0f, 360.0f},  // full screen keeps the display size
        {640, 360, 1280, 720, 640.0f, 360.0f},
        {0, 0, 1920, 1080, 0.0f, 0.0f},
        {-96, 1188, 1920, 1080, -64.0f, 792.0f},  // outside the window: not clamped
    };
    for (const Case& c : cases)
    {
        devices->CursorX = c.cx;
        devices->CursorY = c.cy;
        devices->ClientWidth = c.w;
        devices->ClientHeight = c.h;
        Input::Update();
        // The plain mouse position stays in client units; only the game position is scaled.
        EXPECT_FLOAT_EQ(Input::MouseX, static_cast<float>(c.cx));
        EXPECT_FLOAT_EQ(Input::MouseY, static_cast<float>(c.cy));
        EXPECT_FLOAT_EQ(Input::GameMouseX, c.gx) << c.cx << "," << c.cy;
        EXPECT_FLOAT_EQ(Input::GameMouseY, c.gy) << c.cx << "," << c.cy;
    }
}

TEST_F(InputTest, MinimisedWindowKeepsTheLastGamePosition)
{
    devices->CursorX = 960;
    devices->CursorY = 540;
    devices->ClientWidth = 1920;
    devices->ClientHeight = 1080;
    Input::Update();
    // A zero on either side keeps both axes. With 1920 by 0 the x axis alone could still be
    // scaled, 10 * 1280 / 1920 = 6.67, yet 640 is expected to stay.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 1080}, std::pair{1920, 0}})
    {
        devices->CursorX = 10;
        devices->ClientWidth = w;
        devices->ClientHeight = h;
        Input::Update();
        EXPECT_FLOAT_EQ(Input::GameMouseX, 640.0f);
        EXPECT_FLOAT_EQ(Input::GameMouseY, 360.0f);
    }
}

TEST_F(InputTest, SceneLoadForgetsThePreviousFrame)
{
    devices->Keys[kSpace] = 0x80;
    devices->Mouse.Buttons[0] = 0x80;
    Input::Update();
    devices->Keys[kSpace] = 0;
    devices->Mouse.Buttons[0] = 0;
    Input::Update();
    // At this point both the key and the button would report a release, since they were down one
    // update ago. Forgetting that frame removes the edge.
    Input::ClearPrevious();
    EXPECT_FALSE(Input::WasKeyReleased(kSpace));
    EXPECT_FALSE(Input::WasButtonReleased(0));
}

TEST_F(InputTest, CursorLockAndVisibilityReachTheSystemOnlyOnAChange)
{
    Input::Update();
    EXPECT_FALSE(devices->CursorConfined);
    Input::CursorLock = true;
    Input::Update();
    EXPECT_TRUE(devices->CursorConfined);
    Input::CursorLock = false;
    Input::Update();
    EXPECT_FALSE(devices->CursorConfined);

    Input::SetCursorShown(true);
    // The cursor is already shown, so asking for it again makes no system call; of the two hide
    // requests below only the first one does.
    EXPECT_EQ(devices->ShowCursorCalls, 0);
    Input::SetCursorShown(false);
    Input::SetCursorShown(false);
    EXPECT_EQ(devices->ShowCursorCalls, 1);
    EXPECT_FALSE(devices->CursorVisible);
    EXPECT_FALSE(Input::CursorShown);
}

// The lock holds the mouse only while the system cursor is hidden, the window has the focus and
// no pause or menu wants the pointer; each of those gives it back, and it comes back after.
TEST_F(InputTest, TheLockHoldsTheMouseOnlyWhileNothingElseWantsThePointer)
{
    Input::SetCursorShown(false);
    Input::CursorLock = true;
    Input::Update();
    EXPECT_TRUE(devices->MouseHeld);
    EXPECT_TRUE(devices->CursorConfined);

    // Calling apply with true brings in one reason to let go of the mouse, and with false takes it
    // away again. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case
    {
        const char* what;
        void (*apply)(platform::NullInputDevices&, bool);
        bool confinedMeanwhile;
    };
    // Showing the system cursor is the one case that leaves the pointer confined: holding the
    // mouse needs a hidden cursor, while confining it needs only the lock, the focus and no wish
    // for the pointer.
    const Case cases[] = {
        {"a pause or a menu", [](platform::NullInputDevices&, bool on) { Input::PointerWanted = on; }, false},
        {"the focus lost", [](platform::NullInputDevices& d, bool on) { d.Focused = !on; }, false},
        {"the system cursor shown", [](platform::NullInputDevices&, bool on) { Input::SetCursorShown(on); }, true},
        {"the lock cleared", [](platform::NullInputDevices&, bool on) { Input::CursorLock = !on; }, false},
    };
    for (const Case& c : cases)
    {
        c.apply(*devices, true);
        Input::Update();
        EXPECT_FALSE(devices->MouseHeld) << c.what;
        EXPECT_FALSE(Input::MouseHeld()) << c.what;
        EXPECT_EQ(devices->CursorConfined, c.confinedMeanwhile) << c.what;
        // Taking the reason away must restore both states, which also gives the next case its
        // starting point.
        c.apply(*devices, false);
        Input::Update();
        EXPECT_TRUE(devices->MouseHeld) << "after " << c.what;
        EXPECT_TRUE(devices->CursorConfined) << "after " << c.what;
    }
    // These settings are static, so they are put back for whatever runs next.
    Input::CursorLock = false;
    Input::SetCursorShown(true);
}

// Stands outside the fixture, whose SetUp asserts that Init succeeds. An update after the failure
// has to cope with having no devices and leave the key up.
TEST(InputInit, DevicesThatCannotBeCreatedFailAndReadNothing)
{
    auto d = std::make_unique<platform::NullInputDevices>();
    d->FailCreate = true;
    EXPECT_FALSE(Input::Init(std::move(d)));
    EXPECT_EQ(Input::AcquireDevices(), 3);
    Input::Update();
    EXPECT_FALSE(Input::IsKeyDown(kSpace));
}

TEST(KeyNames, NamesMatchWhateverTheirCaseAndUnknownNamesGiveNoKey)
{
    struct Case
    {
        const char* name;
        int code;
    };
    // 222 is the answer for a name that is not in the table. Case is ignored but nothing is
    // trimmed, so "SPACE " with its trailing blank is unknown. The digit 0 follows 9 in code
    // order, 11 after 10.
    const Case cases[] = {
        {"space", 57},       {"Space", 57},      {"SPACE", 57},        {"a", 30},          {"A", 30},
        {"escape", 1},       {"F1", 59},         {"f10", 68},          {"F11", 87},        {"F12", 88},
        {"F13", 222},        {"numpad_enter", 156}, {"SYSSQ", 183},    {"\\", 43},         {"'", 40},
        {"0", 11},           {"9", 10},          {"", 222},            {"SPACE ", 222},    {"LEFT_ARROW", 203},
        {"APPMENU", 221},    {"INVALID_KEYCODE", 222},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyNameToScanCode(c.name), c.code) << '"' << c.name << '"';
}

TEST(KeyNames, CharactersAreDigitsAndLowerCaseLettersOnly)
{
    EXPECT_EQ(CharToScanCode('a'), 30);
    EXPECT_EQ(CharToScanCode('q'), 16);
    EXPECT_EQ(CharToScanCode('0'), 11);
    EXPECT_EQ(CharToScanCode('5'), 6);
    // Unlike names, characters are case-sensitive, and the blank has no code here although "space"
    // does. Codes are printed as numbers because some of these characters are not printable.
    for (char c : {'A', 'Q', ' ', '-', ';', '\r', '\0'})
        EXPECT_EQ(CharToScanCode(c), 222) << int(c);
}

TEST(KeyNames, TableReadsTheSameBothWays)
{
    int count = 0;
    const KeyNameEntry* table = KeyNameTable(count);
    ASSERT_EQ(count, 104);
    std::set<int> codes;
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(KeyNameToScanCode(table[i].Name), table[i].Code) << table[i].Name;
        EXPECT_STREQ(ScanCodeToKeyName(table[i].Code), table[i].Name);
        // Two names for one code could not both survive the way back from code to name, so the
        // codes must be unique.
        EXPECT_TRUE(codes.insert(table[i].Code).second) << "code " << table[i].Code << " twice";
    }
    // Covers gaps inside the range, the code for unknown names itself, and values such as -1 and
    // 256 that must not be used as an index into a 256-entry table.
    for (int code : {0, 84, 85, 86, 222, 255, 256, -1})
        EXPECT_STREQ(ScanCodeToKeyName(code), "INVALID_KEYCODE") << code;
}

}  // namespace
