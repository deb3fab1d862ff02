/*
 * Runs the timed transitions of one borders image as a state machine. CreateBorders must come
 * first, because Play and Stop do nothing in state None. Those two choose the state, Timer and
 * Duration; Update advances the timer, and ApplySize turns it into a size. Changes to the image
 * are recorded in Borders and passed on to the view when one is bound, so the states and level
 * events run the same without it.
 */
#include "game/rules/CineMgr.h"

#include "engine/core/settings/DisplaySettings.h"
#include "game/rules/LevelEvent.h"

namespace
{
constexpr const char* kBordersTexture = "UI_CinematicBorders.png";
constexpr int32_t kBordersZOrder = 5;
} // namespace

CineMgr& CineMgr::Instance()
{
    static CineMgr manager;
    return manager;
}

float CineMgr::DoneFraction() const
{
    // The guard avoids dividing by zero and makes a transition of no length count as complete, so
    // the next Update finishes it.
    return Duration == 0.0f ? 1.0f : Timer / Duration;
}

void CineMgr::ApplySize()
{
    // This is the share still to go, so "from" below is the goal and "to" the starting size. With
    // a screen height of 1080, entering at 0.5 of 2 seconds gives s = 0.75 and a height of 1080 +
    // 1080 x 0.75 = 1890.
    const float s = 1.0f - DoneFraction();
    // Playing belongs here because Update changes the state before it sizes the image; otherwise
    // the last step of an entry would jump to the hidden size.
    const bool coming = State == CineMgrState::Entering || State == CineMgrState::Playing;
    const Vec2 from = coming ? ShownSize : HiddenSize;
    const Vec2 to = coming ? HiddenSize : ShownSize;
    Borders.Size = Vec2(from.x + (to.x - from.x) * s, from.y + (to.y - from.y) * s);
    if (View)
        View->SetBordersSize(Borders.Size);
}

void CineMgr::SetBordersActive(bool active)
{
    Borders.Active = active;
    if (View)
        View->SetBordersActive(active);
}

void CineMgr::SetCursorActive(bool active)
{
    if (View)
        View->SetCursorActive(active);
}

void CineMgr::CreateBorders()
{
    if (State != CineMgrState::None)
        return;
    const auto w = static_cast<float>(static_cast<uint32_t>(GameResolution::Width()));
    const auto h = static_cast<float>(static_cast<uint32_t>(GameResolution::Height()));
    HiddenSize = Vec2(w, 2.0f * h);
    ShownSize = Vec2(w, h);
    Borders = BordersRecord{kBordersTexture, HiddenSize, Vec2(w * 0.5f, h * 0.5f), kBordersZOrder, false};
    if (View)
        View->CreateBorders(Borders.Texture, Borders.Size, Borders.Centre, Borders.ZOrder);
    State = CineMgrState::Idle;
}

void CineMgr::Update(float dt)
{
    if (State != CineMgrState::Entering && State != CineMgrState::Leaving)
        return;
    Timer += dt;
    if (Timer >= Duration)
    {
        // Clamped so that the fraction is exactly 1 and the image lands on its goal size despite a
        // long frame.
        Timer = Duration;
        if (State == CineMgrState::Entering)
        {
            State = CineMgrState::Playing;
            QueueLevelEvent(LEVEL_EVENT_END, PlayEventName);
        }
        else
        {
            State = CineMgrState::Idle;
            SetBordersActive(false);
            QueueLevelEvent(LEVEL_EVENT_END, IdleEventName);
            SetCursorActive(true);
        }
    }
    ApplySize();
}

void CineMgr::Play(float duration)
{
    if (duration < 0.0f)
        return;
    switch (State)
    {
    case CineMgrState::Idle:
        SetBordersActive(true);
        Duration = duration;
        Timer = 0.0f;
        State = CineMgrState::Entering;
        SetCursorActive(false);
        QueueLevelEvent(LEVEL_EVENT_START, PlayEventName);
        break;
    case CineMgrState::Entering:
        // Keeps the fraction done, so the image does not jump: 1 of 4 seconds becomes 0.5 of 2.
        // Duration must still hold the old value here.
        Timer = DoneFraction() * duration;
        Duration = duration;
        break;
    case CineMgrState::Leaving:
        State = CineMgrState::Entering;
        // Mirrors the fraction to keep the current size: a quarter of the way out is three
        // quarters of the way in, so Timer becomes 1.5 of 2 seconds.
        Timer = (1.0f - DoneFraction()) * duration;
        Duration = duration;
        // The interrupted transition is ended before the new one starts, so each start event gets
        // its end event.
        QueueLevelEvent(LEVEL_EVENT_END, IdleEventName);
        QueueLevelEvent(LEVEL_EVENT_START, PlayEventName);
        break;
    case CineMgrState::None:
    case CineMgrState::Playing:
        break;
    }
}

void CineMgr::Stop(float duration)
{
    if (duration < 0.0f)
        return;
    switch (State)
    {
    case CineMgrState::Playing:
        Duration = duration;
        Timer = 0.0f;
        State = CineMgrState::Leaving;
        QueueLevelEvent(LEVEL_EVENT_START, IdleEventName);
        break;
    case CineMgrState::Leaving:
        Timer = DoneFraction() * duration;
        Duration = duration;
        break;
    case CineMgrState::Entering:
        State = CineMgrState::Leaving;
        Timer = (1.0f - DoneFraction()) * duration;
        Duration = duration;
        QueueLevelEvent(LEVEL_EVENT_END, PlayEventName);
        QueueLevelEvent(LEVEL_EVENT_START, IdleEventName);
        break;
    case CineMgrState::None:
    case CineMgrState::Idle:
        break;
    }
}

void CineMgr::Reset()
{
    if (State == CineMgrState::None)
        return;
    Borders.Size = HiddenSize;
    Borders.Active = false;
    if (View)
    {
        View->SetBordersSize(HiddenSize);
        View->SetBordersActive(false);
        // Last, because the view may not touch the image after this call.
        View->ForgetBorders();
    }
    State = CineMgrState::None;
}
