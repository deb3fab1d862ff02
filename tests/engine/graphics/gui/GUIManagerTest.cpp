// The GUI manager in the engine's frame on the null window and device: element slots and their
// reuse, update and draw order, removals (twice, from inside an update, of cursor images), the
// cursor stack following the scripted mouse, and the scene change.

#include "engine/graphics/gui/GUIManager.h"

#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/input/InputDevices.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Points at the devices the factory made last. The engine owns them; the tests only script them
// through this.
platform::NullInputDevices* gDevices = nullptr;

// A plain function, as the factory is set by function address, so the pointer has to be passed on
// through a global.
std::unique_ptr<platform::InputDevices> MakeDevices()
{
    auto devices = std::make_unique<platform::NullInputDevices>();
    gDevices = devices.get();
    return devices;
}

// What the recording elements saw, by their tags.
struct Log
{
    std::vector<std::string> Updated;
    std::vector<std::string> Drawn;
    std::vector<std::string> Removed;
};

// An element that writes its tag to a log instead of drawing, so a test can compare the order of
// calls. It holds the log by reference, so the log must outlive it.
class Recorder : public GUIBase
{
public:
    // ZOrder belongs to the base class, so it is set in the body and not in the initialiser list.
    Recorder(Log& log, std::string tag, int32_t zOrder) : Record(log), Tag(std::move(tag)) { ZOrder = zOrder; }
    void Update(float) override
    {
        Record.Updated.push_back(Tag);
        // Queued again on each update while set. It must only queue: this method is still running
        // on the element, which therefore cannot be deleted yet.
        if (QueueSelf)
            QueueSelf->QueueRemoval(this);
    }
    void Draw() override { Record.Drawn.push_back(Tag); }
    void OnRemove() override { Record.Removed.push_back(Tag); }

    Log& Record;
    std::string Tag;
    GUIManager* QueueSelf = nullptr;
};

class GUIManagerTest : public qwtest::EngineFixture
{
protected:
    void SetUp() override
    {
        // The factory has to be in place before the base SetUp starts the engine, which asks it
        // for the devices.
        platform::SetInputDevicesFactory(&MakeDevices);
        // A static flag that the engine clears when it hides the cursor. Starting from true makes
        // the later check for false mean something.
        Input::CursorShown = true;
        EngineFixture::SetUp();
        gui = &engine->GUI;
    }
    void TearDown() override
    {
        // The engine goes down first, while its devices are still in use; only then are the
        // factory and the pointer reset.
        EngineFixture::TearDown();
        platform::SetInputDevicesFactory(nullptr);
        gDevices = nullptr;
    }

    Recorder* AddRecorder(const std::string& tag, int32_t zOrder)
    {
        // The manager owns the element from Add on, so the returned pointer is good only until the
        // element is removed.
        auto* recorder = new Recorder(log, tag, zOrder);
        gui->Add(recorder);
        return recorder;
    }

    void MoveMouse(int x, int y)
    {
        // This only sets the scripted position; the game sees it at the next RunFrame.
        gDevices->CursorX = x;
        gDevices->CursorY = y;
    }

    GUIManager* gui = nullptr;
    Log log;
};

TEST_F(GUIManagerTest, SceneLoadMakesTheDefaultCursorElementZeroAndHidesTheSystemCursor)
{
    GUIImage* cursor = gui->GetCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor, gui->DefaultCursor);
    EXPECT_EQ(cursor->Index, 0);
    EXPECT_EQ(cursor->GetName(), "GUIElement_0");
    EXPECT_EQ(cursor->TextureName, "UI_Default_Cursor.png");
    const auto& entries = Graphics::Textures.Entries();
    // The cast turns a negative index into a huge number, so this one check guards the lookup
    // below at both ends.
    ASSERT_LT(size_t(cursor->Texture), entries.size());
    EXPECT_EQ(entries[size_t(cursor->Texture)].Name, "UI_Default_Cursor.png");
    EXPECT_EQ(cursor->Size, Vec2(34.0f, 34.0f));
    EXPECT_EQ(cursor->ZOrder, 128);
    // Half of the 34 pixel size. Positions are centres, so this offset puts the image's top left
    // corner on the mouse.
    EXPECT_EQ(gui->DefaultHotspotX, 17.0f);
    EXPECT_FALSE(Input::CursorShown);
    ASSERT_NE(gDevices, nullptr);
    EXPECT_FALSE(gDevices->CursorVisible);

    // A scene change deletes every element and makes the cursor again, at index 0.
    AddRecorder("a", 0);
    // The call only files a request. The frames that follow unload the old scene and load the new
    // one, so the checks must wait for them.
    RequestSceneLoad("Assets\\Scenes\\NoSuchScene.scn");
    RunFrame();
    RunFrame();
    RunFrame();
    EXPECT_EQ(log.Removed, (std::vector<std::string>{"a"}));
    // The slot list starts afresh: the old slots are gone, not just emptied, or the size would be
    // more than 1.
    ASSERT_EQ(gui->Elements().size(), 1u);
    EXPECT_EQ(gui->GetCursor()->Index, 0);
    EXPECT_EQ(gui->Cursors().size(), 1u);
}

TEST_F(GUIManagerTest, FreedIndicesAreReusedLastFreedFirstAndRenamed)
{
    std::vector<GUIImage*> images;
    // The cursor holds slot 0, so these images take 1 to 8 and images[4] has index 5.
    for (int i = 1; i <= 8; ++i)
        images.push_back(gui->CreateImage());
    EXPECT_EQ(images[4]->Index, 5);
    gui->QueueRemoval(images[4]);
    gui->QueueRemoval(images[6]);
    // Removals wait for the frame. The slots are then emptied in place, so the other elements keep
    // their indices.
    RunFrame();
    EXPECT_EQ(gui->Element(5), nullptr);
    EXPECT_EQ(gui->Element(7), nullptr);
    // Slot 5 was freed first and 7 second, so the text takes 7 and the button 5. With none left
    // free, the next image is appended at 9.
    GUIText* text = gui->CreateText(255);
    GUIButton* button = gui->CreateButton();
    EXPECT_EQ(text->Index, 7);
    EXPECT_EQ(text->GetName(), "GUIElement_7");
    EXPECT_EQ(button->Index, 5);
    EXPECT_EQ(button->ButtonState, ButtonState::Outside);
    EXPECT_EQ(gui->CreateImage()->Index, 9);

    // Added as it is: an inactive element stays inactive.
    auto* hidden = new GUIImage();
    hidden->Active = false;
    gui->Add(hidden);
    EXPECT_FALSE(hidden->Active);
}

TEST_F(GUIManagerTest, AnImageWhoseTextureFailsToLoadKeepsItsPreviousTexture)
{
    GUIImage* image = gui->CreateImage();
    EXPECT_EQ(image->Texture, 0) << "the default texture's entry";
    image->SetTexture("Quadrants.png");
    const int32_t loaded = image->Texture;
    EXPECT_EQ(Graphics::Textures.Entries()[size_t(loaded)].Name, "Quadrants.png");
    // The name changes even though the load fails, so TextureName and Texture may disagree; the
    // index still points at the last texture that loaded.
    image->SetTexture("NoSuchTexture.png");
    EXPECT_EQ(image->TextureName, "NoSuchTexture.png");
    EXPECT_EQ(image->Texture, loaded);
    image->SetTexture("");
    EXPECT_EQ(image->Texture, loaded) << "an empty name loads nothing";
}

TEST_F(GUIManagerTest, DrawsByZOrderThenIndexAndSkipsInactiveAndInvisible)
{
    AddRecorder("z10 first", 10);
    AddRecorder("z2", 2);
    AddRecorder("z10 second", 10);
    AddRecorder("z200", 200);
    Recorder* invisible = AddRecorder("invisible", 1);
    invisible->Visible = false;
    Recorder* inactive = AddRecorder("inactive", 1);
    inactive->Active = false;
    RunFrame();
    // The equal Z orders of 10 are settled by index, 1 before 3, so elements on one layer keep the
    // order in which they were added.
    EXPECT_EQ(log.Drawn, (std::vector<std::string>{"z2", "z10 first", "z10 second", "z200"}));
    // Updates run by index and ignore the Z order. An invisible element is still updated, while an
    // inactive one is neither updated nor drawn.
    EXPECT_EQ(log.Updated, (std::vector<std::string>{"z10 first", "z2", "z10 second", "z200", "invisible"}));
}

TEST_F(GUIManagerTest, RemovalsTwiceDirectlyQueuedOrFromTheirOwnUpdateDeleteOnce)
{
    Recorder* twice = AddRecorder("twice", 0);
    Recorder* self = AddRecorder("self", 0);
    // This one queues itself in the middle of the update pass, so the queue has to be worked off
    // after that pass and before drawing.
    self->QueueSelf = gui;
    gui->QueueRemoval(twice);
    gui->QueueRemoval(twice);
    gui->RemovalQueue.push_back(twice->Index); // game code appends directly too
    // Indices outside the slot list must be skipped, since the queue is a public vector that takes
    // any number.
    gui->RemovalQueue.push_back(-3);
    gui->RemovalQueue.push_back(999);
    RunFrame();
    EXPECT_EQ(log.Removed, (std::vector<std::string>{"twice", "self"}));
    EXPECT_EQ(log.Updated, (std::vector<std::string>{"twice", "self"})) << "updated in the frame they go";
    EXPECT_TRUE(log.Drawn.empty()) << "and not drawn";
    EXPECT_TRUE(gui->RemovalQueue.empty());
    RunFrame();
    EXPECT_EQ(log.Removed.size(), 2u);
    // Both slots are free once, not twice.
    EXPECT_EQ(gui->CreateImage()->Index, 2);
    // Slots 1 and 2 were freed in that order and come back in reverse. Had slot 1 been freed
    // twice, the third image would get 1 again and two elements would share a slot.
    EXPECT_EQ(gui->CreateImage()->Index, 1);
    EXPECT_EQ(gui->CreateImage()->Index, 3);
}

TEST_F(GUIManagerTest, CursorStackFollowsTheMouseAndKeepsItsDefaultEntry)
{
    GUIImage* standard = gui->GetCursor();
    MoveMouse(300, 200);
    RunFrame();
    // The image sits at the mouse plus the hotspot: 300 + 17 and 200 + 17.
    EXPECT_EQ(standard->Position, Vec2(317.0f, 217.0f));

    GUIImage* aim = gui->CreateImage();
    // Pushing swaps the active image, and the offset may be negative: the mouse at (640, 360) puts
    // this one at (635, 370).
    gui->PushCursor(aim, -5.0f, 10.0f);
    EXPECT_FALSE(standard->Active);
    EXPECT_TRUE(aim->Active);
    MoveMouse(640, 360);
    RunFrame();
    EXPECT_EQ(aim->Position, Vec2(635.0f, 370.0f));
    EXPECT_EQ(standard->Position, Vec2(317.0f, 217.0f)) << "only the top entry follows";

    // Popping only deactivates the image. It remains an element of the manager and is pushed again
    // further down.
    gui->PopCursor();
    EXPECT_FALSE(aim->Active);
    EXPECT_TRUE(standard->Active);
    gui->PopCursor();
    EXPECT_EQ(gui->GetCursor(), standard) << "the last entry is never popped";
    EXPECT_TRUE(standard->Active);
    MoveMouse(10, 20);
    RunFrame();
    EXPECT_EQ(standard->Position, Vec2(27.0f, 37.0f));

    // A cursor image removed while on the stack leaves it; the default cursor cannot be removed.
    const int32_t aimIndex = aim->Index;
    gui->PushCursor(aim, 0.0f, 0.0f);
    gui->QueueRemoval(aim);
    gui->QueueRemoval(standard);
    MoveMouse(50, 60);
    // The aim image is deleted in this frame, so its pointer is dead afterwards and the check goes
    // through the index saved before.
    RunFrame();
    EXPECT_EQ(gui->Element(aimIndex), nullptr);
    ASSERT_EQ(gui->Cursors().size(), 1u);
    EXPECT_EQ(gui->GetCursor(), standard);
    EXPECT_TRUE(standard->Active) << "the entry below takes over";
    // The default entry was not on top when the last frame began, so its position is read after
    // one more frame: 50 + 17 and 60 + 17.
    RunFrame();
    EXPECT_EQ(standard->Position, Vec2(67.0f, 77.0f));
}

TEST_F(GUIManagerTest, EveryDrawnImageIsOneCountedQuadDrawAndTheGUIRunsWhilePaused)
{
    gui->CreateImage();
    GUIImage* hidden = gui->CreateImage();
    hidden->Visible = false;
    SetGamePaused(true);
    RunFrame();
    // Three images exist, but the invisible one issues no draw. The count is that of a single
    // frame, and the pause does not lower it.
    EXPECT_EQ(Graphics::DrawCount, 2u) << "the cursor and one image";
    SetGamePaused(false);
}

TEST(GUIManagerStandalone, EmptyStackAndClearAreSafe)
{
    // No scene is loaded here, so there is no default cursor and the stack is really empty, which
    // cannot happen in the fixture above.
    GUIManager gui;
    EXPECT_EQ(gui.GetCursor(), nullptr);
    gui.PopCursor();
    gui.Update(0.016f); // no cursor, no device: nothing to do
    gui.CreateImage();
    // A null element has no index to read, so the request must be dropped.
    gui.QueueRemoval(nullptr);
    gui.Clear();
    // The second call finds nothing left and must not delete the image again.
    gui.Clear();
    EXPECT_TRUE(gui.Elements().empty());
}

} // namespace
