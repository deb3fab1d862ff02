/*
 * Menus sit in numbered slots and are shown through a stack of slot indices, the last index being
 * the top menu. Creating and removing need the MenusOpen flag clear, pushing needs it set. Each
 * frame Update runs the top menu's item functions, then the escape listeners, then clears the
 * one-frame flags. Freed menu slots and listener positions are reused through free lists, so an
 * index alone does not identify a menu; its serial does. The functions called may change these
 * tables, so the loops that call them walk copies.
 */
#include "engine/graphics/gui/MenuManager.h"

#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIManager.h"

#include <algorithm>

namespace
{
constexpr int kKeyEscape = 0x01;
}

void Menu::Clear(GUIManager& gui)
{
    for (MenuItem& item : Items)
        gui.QueueRemoval(item.Element);
    Items.clear();
    Name.clear();
}

void Menu::SetItemsActive(bool active)
{
    for (MenuItem& item : Items)
    {
        if (!item.Element)
            continue;
        item.Element->Active = active;
        // The kind test guards the cast below: only these kinds are treated as a GUIImage with a
        // sheet to rewind.
        if (active || (item.Element->Kind != GUIKind::Image && item.Element->Kind != GUIKind::Button))
            continue;
        auto* image = static_cast<GUIImage*>(item.Element);
        image->Column = 0;
        // The first cell is in the highest row: a sheet of 4 rows goes to row 3, and one with 0
        // rows stays at 0 instead of -1.
        image->Row = std::max(image->Rows - 1, 0);
    }
}

int32_t MenuManager::CreateMenu(const std::string& name)
{
    if (IsSet(MenuFlag::MenusOpen))
        return Refused;
    int32_t index;
    if (FreeMenus.empty())
    {
        index = int32_t(MenuSlots.size());
        // Growing the vector may move the slots, so a Menu reference does not outlive a
        // CreateMenu; the index does.
        MenuSlots.emplace_back();
    }
    else
    {
        index = FreeMenus.back();
        FreeMenus.pop_back();
    }
    Menu& menu = MenuSlots[size_t(index)];
    menu.Name = name;
    menu.InUse = true;
    // Serials start at 1 and are not handed out twice; 0 marks a free slot.
    menu.Serial = NextSerial++;
    return index;
}

int32_t MenuManager::RemoveMenu(int32_t menu)
{
    // SetMenusOpen empties the stack before it clears the flag, so no stacked index can name a
    // slot removed here.
    if (IsSet(MenuFlag::MenusOpen))
        return Refused;
    if (!InRange(menu))
        return BadIndex;
    Menu& slot = MenuSlots[size_t(menu)];
    // Freeing a slot twice would list its index twice, and two later menus would share it.
    if (!slot.InUse)
        return Refused;
    slot.Clear(GUI);
    slot.InUse = false;
    slot.Serial = 0;
    FreeMenus.push_back(menu);
    return menu;
}

int32_t MenuManager::AddItem(int32_t menu, GUIBase* element, MenuItemFunction function)
{
    if (!InRange(menu))
        return BadIndex;
    if (element)
        element->Active = false;
    MenuSlots[size_t(menu)].Items.push_back({element, std::move(function)});
    return menu;
}

GUIBase* MenuManager::FindItem(int32_t menu, const std::string& elementName) const
{
    if (!InRange(menu))
        return nullptr;
    for (const MenuItem& item : MenuSlots[size_t(menu)].Items)
        if (item.Element && item.Element->Name == elementName)
            return item.Element;
    return nullptr;
}

int32_t MenuManager::SetItemCallback(int32_t menu, const std::string& elementName, MenuItemFunction function)
{
    if (!InRange(menu))
        return BadIndex;
    for (MenuItem& item : MenuSlots[size_t(menu)].Items)
        if (item.Element && item.Element->Name == elementName)
        {
            // During RunItems the replaced function may be the one running; the copy walked there
            // keeps it alive, and the new one runs from the next frame.
            item.Function = std::move(function);
            return menu;
        }
    return Refused;
}

void MenuManager::PushMenu(int32_t menu)
{
    // A menu stacked twice would have its items switched off by the first pop while still open.
    if (!IsSet(MenuFlag::MenusOpen) || !InRange(menu) ||
        std::find(OpenStack.begin(), OpenStack.end(), menu) != OpenStack.end())
        return;
    MenuSlots[size_t(menu)].SetItemsActive(true);
    OpenStack.push_back(menu);
    SetFlag(MenuFlag::Pushed, true);
}

void MenuManager::PopMenu()
{
    if (OpenStack.empty())
        return;
    MenuSlots[size_t(OpenStack.back())].SetItemsActive(false);
    OpenStack.pop_back();
    SetFlag(MenuFlag::Popped, true);
}

void MenuManager::SetMenusOpen(bool open)
{
    if (open == IsSet(MenuFlag::MenusOpen))
        return;
    if (!open)
    {
        for (int32_t menu : OpenStack)
            MenuSlots[size_t(menu)].SetItemsActive(false);
        OpenStack.clear();
    }
    SetFlag(MenuFlag::MenusOpen, open);
}

void MenuManager::SetEscapeListener(const std::string& name, const EscapeListener& listener)
{
    // The clone is held by a shared pointer, so CallEscapeListeners can keep it past its
    // replacement.
    std::shared_ptr<EscapeListener> copy(listener.Clone());
    auto known = ListenerNames.find(name);
    if (known != ListenerNames.end())
    {
        Listeners[known->second] = std::move(copy);
        return;
    }
    size_t position;
    if (FreeListeners.empty())
    {
        position = Listeners.size();
        Listeners.push_back(std::move(copy));
    }
    else
    {
        position = FreeListeners.back();
        FreeListeners.pop_back();
        Listeners[position] = std::move(copy);
    }
    ListenerNames[name] = position;
}

void MenuManager::RemoveEscapeListener(const std::string& name)
{
    auto known = ListenerNames.find(name);
    if (known == ListenerNames.end())
        return;
    // The position is emptied, not erased: erasing would shift the later positions that
    // ListenerNames holds.
    Listeners[known->second].reset();
    FreeListeners.push_back(known->second);
    ListenerNames.erase(known);
}

bool MenuManager::StillThere(int32_t menu, uint64_t serial) const
{
    // A menu removed and remade in slot 3 passes the first two tests but carries a higher serial.
    return InRange(menu) && MenuSlots[size_t(menu)].InUse && MenuSlots[size_t(menu)].Serial == serial;
}

void MenuManager::RunItems()
{
    if (OpenStack.empty())
        return;
    const int32_t top = OpenStack.back();
    const uint64_t serial = MenuSlots[size_t(top)].Serial;
    // A function may change the menus under us: walk a copy, and stop once the menu is gone
    // (its elements are only queued for removal, so the copies still point at live elements).
    const std::vector<MenuItem> items = MenuSlots[size_t(top)].Items;
    for (const MenuItem& item : items)
    {
        if (!StillThere(top, serial))
            return;
        if (item.Function)
            item.Function(item.Element);
    }
}

void MenuManager::CallEscapeListeners()
{
    // Read once, so the listeners of one press get the same value even if the first of them opens
    // the menus.
    const int open = IsSet(MenuFlag::MenusOpen) ? 1 : 0;
    // A listener added during the press is absent from this copy, or null in it when it takes a
    // freed position, and first hears the next press.
    const std::vector<std::shared_ptr<EscapeListener>> listeners = Listeners;
    for (size_t i = 0; i < listeners.size(); ++i)
    {
        // One removed or replaced by an earlier listener of this press is not called.
        if (!listeners[i] || i >= Listeners.size() || Listeners[i] != listeners[i])
            continue;
        listeners[i]->Invoke(open);
    }
}

void MenuManager::Update(float)
{
    RunItems();
    if (IsSet(MenuFlag::EscapeEnabled) && Input::WasKeyPressed(kKeyEscape))
        CallEscapeListeners();
    // Cleared last, so item functions and listeners still see pushes and pops made since the
    // previous Update.
    SetFlag(MenuFlag::Pushed, false);
    SetFlag(MenuFlag::Popped, false);
}

void MenuManager::Clear()
{
    for (Menu& menu : MenuSlots)
        menu.Clear(GUI);
    // NextSerial is not reset with the tables: a menu made at the same index by the function that
    // called Clear must not pass for the old one in StillThere.
    MenuSlots.clear();
    FreeMenus.clear();
    OpenStack.clear();
    ListenerNames.clear();
    Listeners.clear();
    FreeListeners.clear();
}
