#pragma once
// Owns every interface element of the running scene: updates the active ones once a frame,
// deletes those whose removal was asked for, and draws the active, visible ones in z-order over
// the scene. It also draws the mouse cursor in software: a stack of cursor images whose top
// entry follows the mouse, with the default cursor made at every scene load. The manager lasts
// for the whole run; its elements go at every scene unload.

#include "engine/graphics/gui/GUIBase.h"

#include <cstdint>
#include <deque>
#include <vector>

class GUIImage;
class GUIButton;
class GUIText;

// The image's centre is drawn at the mouse position plus the hotspot, in game pixels.
struct CursorEntry
{
    float HotspotX = 0.0f;
    float HotspotY = 0.0f;
    GUIImage* Image = nullptr;
};

class GUIManager
{
public:
    GUIManager() = default;
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Takes ownership: the element gets the last freed index (or a new one at the end) and the
    // name "GUIElement_" + index; its other fields stay as they are.
    void Add(GUIBase* element);
    GUIImage* CreateImage();
    GUIButton* CreateButton();
    GUIText* CreateText(int32_t fontId);
    // The element goes in the next Update. Queuing twice is harmless.
    void QueueRemoval(GUIBase* element);

    // Scene load: the default cursor "UI_Default_Cursor.png", 34 x 34 at z-order 128, pushed
    // with hotspot (17, 17); the system cursor is hidden.
    void InitCursor();
    // The current top image goes inactive, the new one active on top.
    void PushCursor(GUIImage* image, float hotspotX, float hotspotY);
    // Never pops the last entry.
    void PopCursor();
    // The top entry's image; null before the first InitCursor of a scene.
    GUIImage* GetCursor() const;

    // The cursor to the mouse, the active elements updated in index order, the queued removals,
    // then the active, visible elements drawn by z-order (equal z-orders in index order).
    void Update(float dt);
    // Scene unload: every element removed and deleted, the lists emptied; the hotspot stays.
    void Clear();

    // The element in a slot, null for a free slot or an index outside the table.
    GUIBase* Element(int32_t index) const;
    const std::vector<GUIBase*>& Elements() const { return ElementSlots; }
    const std::deque<CursorEntry>& Cursors() const { return CursorStack; }

    GUIImage* DefaultCursor = nullptr;
    float DefaultHotspotX = 0.0f;
    float DefaultHotspotY = 0.0f;
    // Element indices to delete in the next Update; game code may append to it directly.
    std::vector<int32_t> RemovalQueue;

private:
    void RemoveQueued();
    void Draw();
    void Delete(int32_t index);

    std::vector<GUIBase*> ElementSlots;
    std::vector<int32_t> FreeIndices;
    std::deque<CursorEntry> CursorStack;
};
