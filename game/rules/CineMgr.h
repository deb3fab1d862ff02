#pragma once
// The letterbox borders of cinematics: one image centred on the screen, twice the screen's
// height while hidden (its bands lie off screen) and the screen's size while shown. Showing and
// hiding are timed transitions that can be re-timed and reversed half-way; each is announced
// as level events named "CineMgrPlay" (borders coming in) and "CineMgrIdle" (going out).
//
// One manager for the whole run. The level manager creates the borders when its level starts,
// advances them every frame and resets the manager before the scene's GUI goes, so the manager
// never holds an image of an unloaded scene.

#include "engine/base/math/Vec2.h"

#include <cstdint>
#include <string>

enum class CineMgrState : int32_t
{
    None = 0,     // no borders image
    Idle = 1,     // the image exists, inactive, at the hidden size
    Entering = 2, // active, shrinking from the hidden to the shown size
    Playing = 3,  // active at the shown size
    Leaving = 4,  // growing from the shown to the hidden size
};

// What the manager drives of the interface: the borders image and the software cursor. The
// interface code binds it to its image and cursor stack; without a binding the manager keeps
// only its own record of the image (CineMgr::Borders).
class CineBordersView
{
public:
    virtual ~CineBordersView() = default;
    // A new image with that texture, size, centre and z-order, inactive, owned by the interface.
    virtual void CreateBorders(const std::string& texture, Vec2 size, Vec2 centre, int32_t zOrder) = 0;
    virtual void SetBordersSize(Vec2 size) = 0;
    virtual void SetBordersActive(bool active) = 0;
    // The image on top of the cursor stack shown or hidden; nothing when the stack is empty.
    virtual void SetCursorActive(bool active) = 0;
    // The image is no longer the manager's: nothing of it may be touched again.
    virtual void ForgetBorders() = 0;
};

class CineMgr
{
public:
    // What the manager last gave its image.
    struct BordersRecord
    {
        std::string Texture;
        Vec2 Size;
        Vec2 Centre;
        int32_t ZOrder = 0;
        bool Active = false;
    };

    static CineMgr& Instance();

    // Only in state None: the image "UI_CinematicBorders.png" at the hidden size, centred,
    // inactive, z-order 5; state Idle.
    void CreateBorders();
    // Advances an entering or leaving transition by dt seconds and sizes the image.
    void Update(float dt);
    // Brings the borders in over duration seconds (from Idle; re-times while entering, reverses
    // while leaving). A negative duration is ignored.
    void Play(float duration);
    // Takes the borders out over duration seconds (from Playing; re-times while leaving,
    // reverses while entering). A negative duration is ignored.
    void Stop(float duration);
    // Any state but None: the image hidden-sized and inactive and forgotten, state None. No
    // event; the cursor is left as it is.
    void Reset();

    // The binding to the interface; null to drive none. The manager does not own it.
    void SetView(CineBordersView* view) { View = view; }
    CineBordersView* GetView() const { return View; }

    CineMgrState State = CineMgrState::None;
    Vec2 HiddenSize;
    Vec2 ShownSize;
    float Duration = 0.0f;
    float Timer = 0.0f;
    const std::string IdleEventName = "CineMgrIdle";
    const std::string PlayEventName = "CineMgrPlay";
    BordersRecord Borders;

private:
    CineMgr() = default;

    // Timer / Duration, 1 when Duration is 0.
    float DoneFraction() const;
    void ApplySize();
    void SetBordersActive(bool active);
    void SetCursorActive(bool active);

    CineBordersView* View = nullptr;
};
