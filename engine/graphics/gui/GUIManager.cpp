/*
 * Keeps the interface elements in a slot table and runs their frame: cursor placement, updates,
 * queued removals, then drawing. An element's index is its slot and stays fixed while it lives;
 * freed slots are reused, so an index kept after a removal may come to name another element. The
 * cursor stack only points at images that the slot table owns, so deleting an element must also
 * take it off the stack.
 */
#include "engine/graphics/gui/GUIManager.h"

#include "engine/core/input/Input.h"
#include "engine/graphics/gui/GUIButton.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* kDefaultCursorTexture = "UI_Default_Cursor.png";
constexpr float kDefaultCursorSize = 34.0f;
constexpr float kDefaultHotspot = 17.0f;
constexpr int32_t kCursorZOrder = 128;
} // namespace

GUIManager::~GUIManager()
{
    Clear();
}

void GUIManager::Add(GUIBase* element)
{
    if (!element)
        return;
    int32_t index;
    if (FreeIndices.empty())
    {
        index = int32_t(ElementSlots.size());
        ElementSlots.push_back(element);
    }
    else
    {
        index = FreeIndices.back();
        FreeIndices.pop_back();
        ElementSlots[size_t(index)] = element;
    }
    element->Index = index;
    element->Name = "GUIElement_" + std::to_string(uint32_t(index));
}

GUIImage* GUIManager::CreateImage()
{
    auto* image = new GUIImage();
    Add(image);
    return image;
}

GUIButton* GUIManager::CreateButton()
{
    auto* button = new GUIButton();
    Add(button);
    return button;
}

GUIText* GUIManager::CreateText(int32_t fontId)
{
    auto* text = new GUIText(fontId);
    Add(text);
    return text;
}

void GUIManager::QueueRemoval(GUIBase* element)
{
    // Reads the element's index now, so the element must still be alive; the queue itself holds no
    // pointer.
    if (element)
        RemovalQueue.push_back(element->Index);
}

void GUIManager::InitCursor()
{
    GUIImage* cursor = CreateImage();
    DefaultCursor = cursor;
    cursor->SetTexture(kDefaultCursorTexture);
    cursor->SetSize(Vec2(kDefaultCursorSize, kDefaultCursorSize));
    cursor->ZOrder = kCursorZOrder;
    DefaultHotspotX = kDefaultHotspot;
    DefaultHotspotY = kDefaultHotspot;
    // This bottom entry is the one PopCursor stops at and RemoveQueued refuses to delete, so the
    // stack keeps a cursor until Clear.
    CursorStack.push_back({DefaultHotspotX, DefaultHotspotY, cursor});
    if (Input::CursorShown)
        Input::SetCursorShown(false);
}

void GUIManager::PushCursor(GUIImage* image, float hotspotX, float hotspotY)
{
    if (!image)
        return;
    // The covered image is only switched off, not removed, so that PopCursor can switch it on
    // again.
    if (!CursorStack.empty())
        CursorStack.back().Image->Active = false;
    CursorStack.push_back({hotspotX, hotspotY, image});
    image->Active = true;
}

void GUIManager::PopCursor()
{
    if (CursorStack.size() < 2)
        return;
    CursorStack.back().Image->Active = false;
    CursorStack.pop_back();
    CursorStack.back().Image->Active = true;
}

GUIImage* GUIManager::GetCursor() const
{
    return CursorStack.empty() ? nullptr : CursorStack.back().Image;
}

GUIBase* GUIManager::Element(int32_t index) const
{
    if (index < 0 || size_t(index) >= ElementSlots.size())
        return nullptr;
    return ElementSlots[size_t(index)];
}

void GUIManager::Update(float dt)
{
    if (!CursorStack.empty())
    {
        const CursorEntry& top = CursorStack.back();
        // Done before the update loop, so the image rebuilds its matrix and is drawn at the new
        // place in the same frame. For the default cursor, a mouse x of 200 gives a centre of 217,
        // and half its width of 34 puts its left edge back on 200.
        top.Image->SetPosition(Vec2(Input::GameMouseX + top.HotspotX, Input::GameMouseY + top.HotspotY));
    }
    // By index, so an element added during an update is met too.
    for (size_t i = 0; i < ElementSlots.size(); ++i)
        if (GUIBase* element = ElementSlots[i]; element && element->Active)
            element->Update(dt);
    // Removal waits until the loop is over, so an element may queue itself from its own Update; it
    // comes before Draw, so a removed element is not drawn again.
    RemoveQueued();
    Draw();
}

void GUIManager::RemoveQueued()
{
    // Game code appends to the queue directly, so an index may come twice or name a free slot.
    const std::vector<int32_t> queue = std::move(RemovalQueue);
    // A moved-from vector has no specified content, so it is emptied explicitly. Removals queued
    // by an OnRemove during the loop land here and wait for the next Update.
    RemovalQueue.clear();
    for (int32_t index : queue)
    {
        GUIBase* element = Element(index);
        // The default cursor stays at the bottom of the stack until the scene goes.
        if (!element || element == DefaultCursor)
            continue;
        Delete(index);
    }
}

void GUIManager::Delete(int32_t index)
{
    // The index must name an occupied slot; RemoveQueued checks that before calling.
    GUIBase* element = ElementSlots[size_t(index)];
    // A cursor image leaves the stack with it; when it was on top, the one below takes over.
    const bool wasTop = !CursorStack.empty() && CursorStack.back().Image == element;
    std::erase_if(CursorStack, [element](const CursorEntry& entry) { return entry.Image == element; });
    if (wasTop && !CursorStack.empty())
        CursorStack.back().Image->Active = true;
    // OnRemove runs while the slot is still taken, so an element added from it cannot get this
    // index. The slot is freed only after the delete.
    element->OnRemove();
    delete element;
    ElementSlots[size_t(index)] = nullptr;
    FreeIndices.push_back(index);
}

void GUIManager::Draw()
{
    // Sorts a copy, since moving entries in ElementSlots itself would break every element's Index.
    std::vector<GUIBase*> order = ElementSlots;
    std::stable_sort(order.begin(), order.end(),
                     [](const GUIBase* a, const GUIBase* b)
                     {
                         // Free slots sort before all elements and equal to each other, which
                         // keeps the ordering consistent and avoids reading ZOrder through null.
                         if (!a || !b)
                             return !a && b;
                         return a->ZOrder < b->ZOrder;
                     });
    for (GUIBase* element : order)
        if (element && element->Active && element->Visible)
            element->Draw();
}

void GUIManager::Clear()
{
    for (GUIBase*& element : ElementSlots)
    {
        if (!element)
            continue;
        element->OnRemove();
        delete element;
        element = nullptr;
    }
    // The image it pointed at was deleted by the loop above; InitCursor sets it again.
    DefaultCursor = nullptr;
    ElementSlots.clear();
    FreeIndices.clear();
    RemovalQueue.clear();
    CursorStack.clear();
}
