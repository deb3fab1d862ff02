#pragma once
// Named menu screens made of ordinary GUI elements, a stack of open menus and a flag word. While
// menus are open, the top menu's item functions run every frame with their elements; escape
// listeners, registered by name, hear Escape presses. The elements belong to the GUIManager: the
// menu manager only switches their Active flag and asks for their removal. The manager lasts for
// the whole run; its menus and listeners go at every scene unload.
//
// Item functions and listeners may open, close, create and remove menus, replace functions and
// listeners and add items while the manager calls them.

#include "engine/core/events/Callback.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GUIBase;
class GUIManager;

enum class MenuFlag : uint64_t
{
    EscapeEnabled = 1, // Escape presses go to the escape listeners
    MenusOpen = 2,     // menus may be pushed; none created or removed
    Pushed = 4,        // a menu was pushed this frame
    Popped = 8,        // a menu was popped this frame
};

using MenuItemFunction = std::function<void(GUIBase*)>;
using EscapeListener = Callback<void, int>;

struct MenuItem
{
    GUIBase* Element = nullptr; // not owned
    MenuItemFunction Function;  // may be empty
};

struct Menu
{
    std::string Name;
    std::vector<MenuItem> Items;
    bool InUse = false;
    uint64_t Serial = 0; // tells a menu from a later one in the same slot

    // Every item's element queued for removal, the items and the name dropped.
    void Clear(GUIManager& gui);
    // False also puts every image's sheet back on its first cell.
    void SetItemsActive(bool active);
};

class MenuManager
{
public:
    static constexpr int32_t BadIndex = -1;
    static constexpr int32_t Refused = -2;

    explicit MenuManager(GUIManager& gui) : GUI(gui) {}
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    // The last freed index or a new one; Refused while MenusOpen is set.
    int32_t CreateMenu(const std::string& name);
    // The index; Refused while MenusOpen is set or for a free slot, BadIndex outside the table.
    int32_t RemoveMenu(int32_t menu);
    // Deactivates the element and appends the item; BadIndex for an index outside the table.
    int32_t AddItem(int32_t menu, GUIBase* element, MenuItemFunction function);
    // The first item's element with that name, or null.
    GUIBase* FindItem(int32_t menu, const std::string& elementName) const;
    // Replaces the first such item's function; Refused when no item has the name.
    int32_t SetItemCallback(int32_t menu, const std::string& elementName, MenuItemFunction function);
    // Only while MenusOpen, for a menu not already stacked: its items active, pushed, Pushed set.
    // The menus below stay active.
    void PushMenu(int32_t menu);
    // The top menu's items inactive, popped, Popped set; nothing on an empty stack.
    void PopMenu();
    // False closes every stacked menu, bottom up, without setting Popped.
    void SetMenusOpen(bool open);
    // The manager keeps its own copy; a known name's old listener is replaced.
    void SetEscapeListener(const std::string& name, const EscapeListener& listener);
    void RemoveEscapeListener(const std::string& name);
    // The top menu's item functions, the escape listeners on an Escape press (with 1 while
    // MenusOpen is set, else 0), then Pushed and Popped cleared.
    void Update(float dt);
    // Scene unload: every item's element queued for removal, menus and listeners dropped. The
    // flag word stays.
    void Clear();

    bool IsSet(MenuFlag flag) const { return (Flags & uint64_t(flag)) != 0; }
    void SetFlag(MenuFlag flag, bool on) { Flags = on ? (Flags | uint64_t(flag)) : (Flags & ~uint64_t(flag)); }

    const std::vector<Menu>& Menus() const { return MenuSlots; }
    const std::vector<int32_t>& OpenMenus() const { return OpenStack; }

    uint64_t Flags = 0;

private:
    bool InRange(int32_t menu) const { return menu >= 0 && size_t(menu) < MenuSlots.size(); }
    bool StillThere(int32_t menu, uint64_t serial) const;
    void RunItems();
    void CallEscapeListeners();

    GUIManager& GUI;
    std::vector<Menu> MenuSlots;
    std::vector<int32_t> FreeMenus;
    std::vector<int32_t> OpenStack;
    std::map<std::string, size_t> ListenerNames;
    // Shared so that a listener replaced or removed while it runs lives to the end of its call.
    std::vector<std::shared_ptr<EscapeListener>> Listeners;
    std::vector<size_t> FreeListeners;
    uint64_t NextSerial = 1;
};
