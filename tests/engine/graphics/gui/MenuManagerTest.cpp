// The menu manager over a GUI manager of its own, with scripted keys: refusals and slot reuse,
// the open stack, item functions and escape listeners, and functions that change the menus
// while the manager runs them.

#include "engine/graphics/gui/MenuManager.h"

#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIManager.h"
#include "engine/platform/input/InputDevices.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Drives a MenuManager built over a real GUIManager, with null input devices whose key bytes the
// tests write by hand. Frame sets the Escape byte, refreshes Input and then updates the menus, so
// each call stands for one tick. Item functions and escape listeners append strings to a shared
// log, and comparing that log shows which callbacks ran and in what order. Frame does not update
// the GUI manager, so removed elements stay in its RemovalQueue, still readable, until a test
// calls gui.Update itself.
constexpr int kEscape = 0x01;

// An escape listener that records the value it heard under its tag, and may run an action.
struct Listener final : EscapeListener
{
    // Only the address of the log is kept, so the log must outlive the listener and every clone
    // made from it.
    Listener(std::vector<std::string>& log, std::string tag, std::function<void()> action = {})
        : Log(&log), Tag(std::move(tag)), Action(std::move(action))
    {
    }
    // The entry is written before the action runs, so the call is on record even when the action
    // removes this listener. The open state becomes a digit after the tag: "level" with menus
    // closed logs "level0".
    void Invoke(int open) const override
    {
        Log->push_back(Tag + std::to_string(open));
        if (Action)
            Action();
    }
    // The tests pass temporaries to SetEscapeListener, so what is invoked later has to be a copy.
    // The copy is a new heap object for the caller to own, and it writes to the same log.
    Callback* Clone() const override { return new Listener(*Log, Tag, Action); }
    // Only the tags are compared; the log and action are ignored. A callback of another type makes
    // the cast null and counts as unequal.
    bool Equals(const Callback& other) const override
    {
        auto* o = dynamic_cast<const Listener*>(&other);
        return o && o->Tag == Tag;
    }

    // Being a pointer, it lets the const Invoke append to the log.
    std::vector<std::string>* Log;
    std::string Tag;
    // May be empty. Invoke tests it first, since calling an empty std::function throws.
    std::function<void()> Action;
};

class MenuManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto d = std::make_unique<platform::NullInputDevices>();
        // The raw pointer is taken before the move empties the unique_ptr. Input holds the devices
        // from then on, so this pointer must not be used after TearDown.
        devices = d.get();
        ASSERT_TRUE(Input::Init(std::move(d)));
    }
    void TearDown() override { Input::ReleaseDevices(); }

    // One frame of input and menus with Escape held or not.
    void Frame(bool escape = false)
    {
        // The high bit marks a key as held. Input has to be updated before the menus, or they
        // would react to the key state of the frame before.
        devices->Keys[kEscape] = escape ? 0x80 : 0;
        Input::Update();
        menus.Update(0.016f);
    }

    // Leaves the function empty by default, which gives an item that does nothing when its menu
    // runs. AddItem's result is not checked, so pass the index of an existing menu.
    GUIImage* Item(int32_t menu, const std::string& name, MenuItemFunction function = {})
    {
        GUIImage* image = gui.CreateImage();
        image->SetName(name);
        menus.AddItem(menu, image, std::move(function));
        return image;
    }

    platform::NullInputDevices* devices = nullptr;
    GUIManager gui;
    // Declared after gui because it is constructed from it; members are destroyed in reverse, so
    // the GUI manager outlives the menus.
    MenuManager menus{gui};
    std::vector<std::string> log;
};

TEST_F(MenuManagerTest, CreateAndRemoveAreRefusedWhileOpenAndReuseFreedSlots)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menus.CreateMenu("Page" + std::to_string(i)), i);
    GUIImage* item = Item(2, "Back");
    menus.SetMenusOpen(true);
    EXPECT_EQ(menus.CreateMenu("Late"), MenuManager::Refused);
    // An open system refuses even a valid index, and the slot count stays at five.
    EXPECT_EQ(menus.RemoveMenu(2), MenuManager::Refused);
    EXPECT_EQ(menus.Menus().size(), 5u);
    menus.SetMenusOpen(false);

    EXPECT_EQ(menus.RemoveMenu(9), MenuManager::BadIndex);
    EXPECT_EQ(menus.RemoveMenu(-1), MenuManager::BadIndex);
    // Success returns the index of the freed slot. The element is only queued for removal, which
    // is why item can still be read on the next line.
    EXPECT_EQ(menus.RemoveMenu(2), 2);
    EXPECT_EQ(gui.RemovalQueue, (std::vector<int32_t>{item->Index})) << "its elements go with it";
    EXPECT_EQ(menus.RemoveMenu(2), MenuManager::Refused) << "already free";
    // The free slot 2 is filled before the list grows. With slots 0 to 4 taken again, the next
    // menu gets 5.
    EXPECT_EQ(menus.CreateMenu("Again"), 2);
    EXPECT_EQ(menus.Menus()[2].Name, "Again");
    EXPECT_TRUE(menus.Menus()[2].Items.empty());
    EXPECT_EQ(menus.CreateMenu("Page0"), 5) << "names may repeat";

    EXPECT_EQ(menus.AddItem(7, gui.CreateImage(), {}), MenuManager::BadIndex);
    EXPECT_EQ(menus.FindItem(7, "Back"), nullptr);
    EXPECT_EQ(menus.SetItemCallback(7, "Back", {}), MenuManager::BadIndex);
    // Menu 0 exists, so this is Refused and not BadIndex; the latter is kept for menu indices that
    // name no slot.
    EXPECT_EQ(menus.SetItemCallback(0, "Back", {}), MenuManager::Refused) << "no items";
    Item(0, "Start");
    EXPECT_EQ(menus.SetItemCallback(0, "Back", {}), MenuManager::Refused) << "no such item";
    EXPECT_EQ(menus.SetItemCallback(0, "Start", {}), 0);
}

TEST_F(MenuManagerTest, PushOnlyWhileOpenAndOnceAndPopResetsSheets)
{
    const int32_t main = menus.CreateMenu("Main");
    const int32_t options = menus.CreateMenu("Options");
    GUIImage* start = Item(main, "Start");
    GUIImage* music = Item(options, "Music");
    // Gives the image more than one column, so that NextFrame has somewhere to go and the reset to
    // column 0 can be seen.
    music->SetSpriteSheet(2, 2, 1);
    EXPECT_FALSE(start->Active) << "items start inactive";

    menus.PushMenu(main);
    EXPECT_TRUE(menus.OpenMenus().empty()) << "not while closed";
    menus.SetMenusOpen(true);
    menus.PushMenu(main);
    EXPECT_TRUE(menus.IsSet(MenuFlag::Pushed));
    Frame();
    EXPECT_FALSE(menus.IsSet(MenuFlag::Pushed)) << "cleared at the end of the update";
    menus.PushMenu(main);
    // The flag had to be cleared by the Frame above for this to show that a repeated push does not
    // set it.
    EXPECT_FALSE(menus.IsSet(MenuFlag::Pushed)) << "already stacked";
    EXPECT_EQ(menus.OpenMenus().size(), 1u);
    // An index without a menu is ignored and leaves the stack as it was.
    menus.PushMenu(42);
    EXPECT_EQ(menus.OpenMenus().size(), 1u);

    menus.PushMenu(options);
    EXPECT_TRUE(start->Active) << "the page below stays active";
    EXPECT_TRUE(music->Active);
    // Pushing activates the items the menu holds at that moment, so an item added afterwards is
    // missed.
    GUIImage* late = Item(options, "Late");
    EXPECT_FALSE(late->Active) << "an item added to a stacked menu waits for the next push";
    music->NextFrame();
    EXPECT_EQ(music->Column, 1);
    menus.PopMenu();
    EXPECT_TRUE(menus.IsSet(MenuFlag::Popped));
    EXPECT_FALSE(music->Active);
    EXPECT_EQ(music->Column, 0) << "the highlighted frame goes back to the first";

    menus.PushMenu(options);
    music->NextFrame();
    // Clears the Popped flag left by the PopMenu above; without this frame the check after closing
    // would still find it set.
    Frame();
    // Closing empties the whole stack, not just its top: the items of both menus go inactive and
    // the sprite sheet returns to its first column.
    menus.SetMenusOpen(false);
    EXPECT_FALSE(menus.IsSet(MenuFlag::Popped)) << "closing is no pop";
    EXPECT_FALSE(menus.IsSet(MenuFlag::MenusOpen));
    EXPECT_TRUE(menus.OpenMenus().empty());
    EXPECT_FALSE(start->Active);
    EXPECT_FALSE(music->Active);
    EXPECT_EQ(music->Column, 0);
    menus.PopMenu();
    EXPECT_FALSE(menus.IsSet(MenuFlag::Popped)) << "nothing to pop";
}

TEST_F(MenuManagerTest, OnlyTheTopMenusItemFunctionsRunEachFrameInOrder)
{
    const int32_t main = menus.CreateMenu("Main");
    const int32_t confirm = menus.CreateMenu("Confirm");
    // Logs the name of the element it is handed, so the log also proves that each function
    // receives its own item.
    Item(main, "Start", [&](GUIBase* e) { log.push_back(e->GetName()); });
    // Has no function. The update has to step over it and still reach Quit.
    Item(main, "Quiet");
    Item(main, "Quit", [&](GUIBase* e) { log.push_back(e->GetName()); });
    Item(confirm, "Yes", [&](GUIBase* e) { log.push_back(e->GetName()); });
    Frame();
    EXPECT_TRUE(log.empty()) << "nothing runs while no menu is open";
    menus.SetMenusOpen(true);
    menus.PushMenu(main);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Start", "Quit"}));
    // Main stays on the stack but is no longer on top, so this frame adds only "Yes" to the two
    // earlier entries, making three.
    menus.PushMenu(confirm);
    Frame();
    EXPECT_EQ(log.back(), "Yes");
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(menus.FindItem(main, "Quit")->GetName(), "Quit");
}

TEST_F(MenuManagerTest, EscapePressReachesEveryListenerOnceWithTheOpenState)
{
    menus.SetEscapeListener("Level", Listener(log, "level"));
    menus.SetEscapeListener("Hud", Listener(log, "hud"));
    for (bool held : {true, true, true})
        Frame(held);
    EXPECT_TRUE(log.empty()) << "EscapeEnabled is clear";
    // Lets go of the key, so that the next held frame counts as a new press.
    Frame(false);

    menus.SetFlag(MenuFlag::EscapeEnabled, true);
    // Three held frames and a release make one press: each listener is called on the first held
    // frame only, with 0 because the menus are closed.
    for (bool held : {true, true, true, false})
        Frame(held);
    EXPECT_EQ(log, (std::vector<std::string>{"level0", "hud0"}));
    log.clear();
    menus.SetMenusOpen(true);
    Frame(true);
    EXPECT_EQ(log, (std::vector<std::string>{"level1", "hud1"}));
    Frame(false);

    // One listener per name, the second kept; a freed position goes to the next new name.
    log.clear();
    // Setting a known name replaces its listener in place, so "level again" is still heard first.
    // Pause takes the position Hud left and Last follows it.
    menus.SetEscapeListener("Level", Listener(log, "level again"));
    menus.RemoveEscapeListener("Hud");
    menus.RemoveEscapeListener("Unknown");
    menus.SetEscapeListener("Pause", Listener(log, "pause"));
    menus.SetEscapeListener("Last", Listener(log, "last"));
    Frame(true);
    EXPECT_EQ(log, (std::vector<std::string>{"level again1", "pause1", "last1"}));
}

TEST_F(MenuManagerTest, FunctionsMayCloseRemoveAndReplaceMenusWhileTheyRun)
{
    int32_t page = menus.CreateMenu("Pause");
    GUIImage* resume = Item(page, "Resume");
    // Saved now because the pointer must not be used once gui.Update has carried out the removal.
    const int32_t resumeIndex = resume->Index;
    GUIImage* after = Item(page, "After", [&](GUIBase*) { log.push_back("after"); });
    // The captured page lives inside the function object that its own second statement replaces.
    // The later uses of page therefore depend on the manager keeping the running function alive
    // until it returns.
    menus.SetItemCallback(page, "Resume",
                          [&, page](GUIBase*)
                          {
                              log.push_back("resume");
                              menus.SetItemCallback(page, "Resume", [&](GUIBase*) { log.push_back("replaced"); });
                              // Closing comes first because RemoveMenu and CreateMenu are refused
                              // while the menus are open. The new menu is never pushed, so "fresh"
                              // must not appear in the log.
                              menus.SetMenusOpen(false);
                              EXPECT_EQ(menus.RemoveMenu(page), page);
                              Item(menus.CreateMenu("New"), "Fresh", [&](GUIBase*) { log.push_back("fresh"); });
                          });
    menus.SetMenusOpen(true);
    menus.PushMenu(page);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"resume"})) << "the removed menu's later items do not run";
    // Both elements are still queued, so reading their indices here is valid. The update that
    // follows empties their slots.
    EXPECT_EQ(gui.RemovalQueue, (std::vector<int32_t>{resume->Index, after->Index}));
    gui.Update(0.016f);
    EXPECT_EQ(gui.Element(resumeIndex), nullptr);

    // A listener that removes a later one and closes the menus: the later one is not called.
    log.clear();
    menus.SetFlag(MenuFlag::EscapeEnabled, true);
    menus.SetEscapeListener("First", Listener(log, "first",
                                              [&]
                                              {
                                                  // The listener removes itself while it is being
                                                  // called, so its action must survive until it
                                                  // returns. Third is added during the same round and
                                                  // must wait for the next press.
                                                  menus.RemoveEscapeListener("First");
                                                  menus.RemoveEscapeListener("Second");
                                                  menus.SetEscapeListener("Third", Listener(log, "third"));
                                              }));
    menus.SetEscapeListener("Second", Listener(log, "second"));
    Frame(true);
    EXPECT_EQ(log, (std::vector<std::string>{"first0"}));
    Frame(false);
    Frame(true);
    // The log was not cleared, so "first0" is from the earlier press; the second press adds only
    // "third0".
    EXPECT_EQ(log, (std::vector<std::string>{"first0", "third0"}));
}

TEST_F(MenuManagerTest, ClearQueuesEveryElementAndKeepsTheFlags)
{
    const int32_t a = menus.CreateMenu("A");
    const int32_t b = menus.CreateMenu("B");
    GUIImage* one = Item(a, "One");
    GUIImage* two = Item(b, "Two");
    menus.SetEscapeListener("Level", Listener(log, "level"));
    menus.SetFlag(MenuFlag::EscapeEnabled, true);
    menus.SetMenusOpen(true);
    // Puts a menu on the stack so that Clear is tried with the menus open, a state in which
    // RemoveMenu would refuse.
    menus.PushMenu(a);
    menus.Clear();
    EXPECT_EQ(gui.RemovalQueue, (std::vector<int32_t>{one->Index, two->Index}));
    EXPECT_TRUE(menus.Menus().empty());
    EXPECT_TRUE(menus.OpenMenus().empty());
    EXPECT_TRUE(menus.IsSet(MenuFlag::EscapeEnabled));
    EXPECT_TRUE(menus.IsSet(MenuFlag::MenusOpen));
    Frame(true);
    EXPECT_TRUE(log.empty()) << "the listeners went too";
    // MenusOpen survived Clear, and CreateMenu would be refused until it is cleared. Numbering
    // then starts again at 0.
    menus.SetMenusOpen(false);
    EXPECT_EQ(menus.CreateMenu("Next scene"), 0);
}

} // namespace
