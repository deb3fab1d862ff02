#pragma once
// The base of every interface element. Positions are pixels of the game resolution, origin top
// left, y down, an element's position being its centre (a text's is its first baseline, in half
// pixels). Elements are owned by the GUIManager from the moment they are added; game code keeps
// raw pointers, valid until the manager deletes the element (on a removal request, at the
// latest when the scene unloads).

#include "engine/base/math/Color.h"
#include "engine/base/math/Vec2.h"

#include <cstdint>
#include <ostream>
#include <string>

enum class GUIKind : int32_t
{
    Image = 0,
    Button = 1,
    Text = 2,
    Base = 3,
};

class GUIBase
{
public:
    GUIBase() = default;
    GUIBase(const GUIBase&) = delete;
    GUIBase& operator=(const GUIBase&) = delete;
    virtual ~GUIBase() = default;

    virtual void Update(float dt);
    // Called by the manager just before it deletes the element.
    virtual void OnRemove();
    virtual void Draw() = 0;
    // The point within 50 pixels of the position on both axes (bounds included), whatever the
    // element's extent.
    virtual bool HitTest(Vec2 point);
    virtual void SetPosition(Vec2 position);
    virtual void Move(Vec2 delta);
    // The element's description, one value a line.
    virtual void Dump(std::ostream& out);

    void SetName(const std::string& name) { Name = name; }
    std::string GetName() const { return Name; }

    int32_t Index = 0; // the slot in the GUIManager, set when added
    GUIKind Kind = GUIKind::Base;
    std::string Name = "GUIElement";
    Vec2 Position;
    bool Active = true;                   // only active elements are updated and drawn
    bool Visible = true;                  // active, invisible elements are updated but not drawn
    bool RemovalQueued = false;           // set by code that has queued the element's removal, so it queues once
    int32_t ZOrder = 0;                   // drawn in increasing z-order
    Color Colour{1.0f, 1.0f, 1.0f, 1.0f}; // multiplies the texture; alpha is the opacity
};
