/*
 * Runs the event as a state machine in Update, with two level events steering it from outside.
 * From the countdown, running out of time leads straight to PreBossClosing; the switch event leads
 * there through darkening, the turret show, a second darkening and brightening. Either route
 * queues ScenarioStringId once as it enters the closing state. The Switch subscription lasts only
 * through the countdown and TurretOver only through the turret show, so a late or repeated event
 * cannot push the state back.
 */
#include "game/scenarios/story/PreBossScenario.h"

#include "engine/app/Engine.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIText.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/platform/system/Random.h"

#include <algorithm>
#include <cstdio>

REGISTER_COMPONENT(PreBossScenario);

std::string PreBossScenario::CountdownText(float seconds)
{
    char buffer[64];
    // The "#" flag keeps the decimal point and trailing zeros: 40 gives "40.0", 9.876 gives "9.88"
    // and 0.5 gives "0.50". Zero gives "0.0", which the padding below turns into "0.00".
    std::snprintf(buffer, sizeof buffer, seconds > 1.0f ? "%#.3g" : "%#.2g", double(seconds));
    std::string text = buffer;
    if (text.size() < 4)
        text.append(4 - text.size(), '0');
    return text;
}

void PreBossScenario::OnInit()
{
    Switch.Reset(MakeCallbackCell<PreBossScenario>(this, &PreBossScenario::OnSwitchEvent));
    TurretOver.Reset(MakeCallbackCell<PreBossScenario>(this, &PreBossScenario::OnTurretOverEvent));
    Engine& engine = *Engine::Instance();
    const float w = float(GameResolution::Width()), h = float(GameResolution::Height());

    Black = new GUIImage();
    engine.GUI.Add(Black);
    Black->TextureName = "blackpixel.png";
    Graphics::LoadTexture("blackpixel.png", Black->Texture, TextureCache::Mode2D);
    Black->SetPosition(Vec2(w / 2.0f, h / 2.0f));
    Black->SetSize(Vec2(w, h));
    // Covers the whole screen from the start but stays transparent until UpdateBlack raises its
    // alpha.
    Black->Colour.a = 0.0f;
    Black->ZOrder = 6;

    Countdown = engine.GUI.CreateText(engine.Fonts.LoadFont("Assets\\Fonts\\TER_____.ttf"));
    char start[64];
    std::snprintf(start, sizeof start, "%f", double(EventDuration));
    Countdown->SetText(start);
    Countdown->SetPosition(Vec2(w - 60.0f, 0.3f * h + 10.0f));
    Countdown->ZOrder = 2;

    Overlay = new GUIImage();
    engine.GUI.Add(Overlay);
    Overlay->TextureName = "UI_TimerOverlay.png";
    Graphics::LoadTexture("UI_TimerOverlay.png", Overlay->Texture, TextureCache::Mode2D);
    Overlay->SetSize(Vec2(128.0f, 128.0f));
    Overlay->SetPosition(Vec2(0.5f * w, 0.15f * h));
    Overlay->ZOrder = 1;

    // Must come before Begin, which shows the display again when the event is already triggered.
    SetDisplayActive(false);
    if (IsTriggered)
        Begin();
}

const std::string& PreBossScenario::TileName(int32_t tile) const
{
    return tile == 0 ? TileBotEventName : tile == 1 ? TileMidEventName : TileTopEventName;
}

// Returns a reference, so Update can set the flag of the tile it raises.
bool& PreBossScenario::TileRaised(int32_t tile)
{
    return tile == 0 ? TileBotActive : tile == 1 ? TileMidActive : TileTopActive;
}

void PreBossScenario::Begin()
{
    // Only the pool is touched on a repeated trigger; state, timers and subscriptions carry on as
    // they are.
    if (State != PreBossIdle)
    {
        // A second trigger (after "IsTriggered" was cleared) puts back the tiles not yet raised.
        for (int32_t tile = 0; tile < 3; ++tile)
            if (!TileRaised(tile) && std::find(TilePool.begin(), TilePool.end(), tile) == TilePool.end())
                TilePool.push_back(tile);
        return;
    }
    for (int32_t tile = 0; tile < 3; ++tile)
    {
        if (TileName(tile).empty())
        {
            // Tiles before the empty name are already in the pool and are taken out again. State
            // stays PreBossIdle and nothing has been subscribed yet.
            TilePool.clear();
            Active = 0;
            const GameObject* owner = GetOwner();
            std::printf("PreBossScenario on \"%s\": a tile event name is empty; the event does not run.\n",
                        owner ? owner->Name.c_str() : "");
            return;
        }
        TilePool.push_back(tile);
    }
    SetDisplayActive(true);
    Switch.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
    State = PreBossCountdown;
}

void PreBossScenario::OnSwitchEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || *name != SwitchEventId)
        return;
    Switch.Unsubscribe();
    State = PreBossDarkenForTurret;
}

void PreBossScenario::OnTurretOverEvent(const EventType& event)
{
    const std::string* name = LevelEventName(event);
    if (!name || *name != BTEventOverName)
        return;
    TurretOver.Unsubscribe();
    // The second darkening goes on from whatever black is left. If the turret ends with 0.4 of a
    // one-second fade remaining, full black is reached after 0.6 seconds.
    State = PreBossDarkenAfterTurret;
}

void PreBossScenario::SetDisplayAlpha(float alpha)
{
    Countdown->Colour.a = alpha;
    Overlay->Colour.a = alpha;
}

void PreBossScenario::SetDisplayActive(bool active)
{
    Countdown->Active = active;
    Overlay->Active = active;
}

// The alpha is the share of the fade timer that has run, for both directions. Without a duration
// the ratio is undefined, so the direction picks the end value.
void PreBossScenario::UpdateBlack(bool darkening)
{
    if (EventFadeDuration > 0.0f)
        Black->Colour.a = EventFadeTimer / EventFadeDuration;
    else
        Black->Colour.a = darkening ? 1.0f : 0.0f;
}

void PreBossScenario::Update(float dt)
{
    if (!IsTriggered || !Countdown)
        return;
    switch (State)
    {
    case PreBossCountdown:
    {
        // The event clock stands still until the display has faded in; the update that completes
        // the fade goes on to count its dt.
        if (GUIFadeTimer < GUIFadeDuration)
        {
            GUIFadeTimer = std::min(GUIFadeTimer + dt, GUIFadeDuration);
            SetDisplayAlpha(GUIFadeTimer / GUIFadeDuration);
            if (GUIFadeTimer < GUIFadeDuration)
                return;
        }
        EventTimer += dt;
        // With the defaults the first tile comes at once and the others at 10 and 20 seconds, well
        // inside the 40. At most one is raised per update, even after a long frame.
        if (!TilePool.empty() && EventTimer >= NextSpawnTime)
        {
            const size_t at = size_t(platform::GameRand()) % TilePool.size();
            const int32_t tile = TilePool[at];
            // Taking the tile out of the pool keeps it from being drawn again.
            TilePool.erase(TilePool.begin() + std::ptrdiff_t(at));
            QueueLevelEvent(LEVEL_EVENT_END, TileName(tile));
            TileRaised(tile) = true;
            // Advances the schedule rather than the current time, so late frames do not add up to
            // a drift.
            NextSpawnTime += SpawnInterval;
        }
        if (EventTimer >= EventDuration)
        {
            // Clamped so that the text set below ends at "0.00" and not at a negative time.
            EventTimer = EventDuration;
            QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
            State = PreBossClosing;
            // Over is over: a late switch would run the turret show and end the event twice.
            Switch.Unsubscribe();
        }
        Countdown->SetText(CountdownText(EventDuration - EventTimer));
        break;
    }
    case PreBossDarkenForTurret:
        EventFadeTimer += dt;
        if (EventFadeTimer >= EventFadeDuration)
        {
            EventFadeTimer = EventFadeDuration;
            // Subscribes before the turret event is queued, so that even an immediate answer is
            // heard.
            TurretOver.Subscribe(LevelEventType::KeyOf(LEVEL_EVENT_END));
            QueueLevelEvent(LEVEL_EVENT_END, BossTurretEventName);
            State = PreBossTurretShow;
        }
        UpdateBlack(true);
        break;
    // The picture brightens again, then this state waits for OnTurretOverEvent; it has no time
    // limit of its own.
    case PreBossTurretShow:
        if (EventFadeTimer > 0.0f)
            EventFadeTimer = std::max(0.0f, EventFadeTimer - dt);
        UpdateBlack(false);
        break;
    case PreBossDarkenAfterTurret:
        EventFadeTimer += dt;
        if (EventFadeTimer >= EventFadeDuration)
        {
            EventFadeTimer = EventFadeDuration;
            State = PreBossBrighten;
            // Raised at full black, so what listeners change in response begins while the screen
            // is covered.
            QueueLevelEvent(LEVEL_EVENT_END, BTFadeOverName);
        }
        UpdateBlack(true);
        break;
    case PreBossBrighten:
        if (EventFadeTimer > 0.0f)
        {
            EventFadeTimer = std::max(0.0f, EventFadeTimer - dt);
            UpdateBlack(false);
        }
        else
        {
            // Leaves the black image fully transparent before the closing state, which no longer
            // updates it.
            UpdateBlack(false);
            State = PreBossClosing;
            QueueLevelEvent(LEVEL_EVENT_END, ScenarioStringId);
        }
        break;
    case PreBossClosing:
        // GUIFadeTimer still stands where the fade in left it, so counting it down plays that fade
        // backwards. Once it is at zero the display is hidden and the component switches itself
        // off.
        if (GUIFadeTimer > 0.0f)
        {
            GUIFadeTimer = std::max(0.0f, GUIFadeTimer - dt);
            SetDisplayAlpha(GUIFadeDuration > 0.0f ? GUIFadeTimer / GUIFadeDuration : 0.0f);
        }
        else
        {
            SetDisplayActive(false);
            Active = 0;
        }
        break;
    default:
        break;
    }
}

// State and TilePool are not registered; Begin sets both when the event starts.
void PreBossScenario::BuildFields()
{
    using T = PreBossScenario;
    AddIsTriggeredField();
    FloatMember<&T::EventDuration>("EventDuration");
    FloatMember<&T::EventTimer>("EventTimer");
    TextMember<&T::SwitchEventId>("SwitchEventId");
    FloatMember<&T::SpawnInterval>("SpawnInterval");
    FloatMember<&T::NextSpawnTime>("NextSpawnTime");
    TextMember<&T::TileTopEventName>("TileTopEventName");
    TextMember<&T::TileMidEventName>("TileMidEventName");
    TextMember<&T::TileBotEventName>("TileBotEventName");
    BoolMember<&T::TileTopActive>("TileTopActive");
    BoolMember<&T::TileMidActive>("TileMidActive");
    BoolMember<&T::TileBotActive>("TileBotActive");
    TextMember<&T::BossTurretEventName>("BossTurretEventName");
    TextMember<&T::BTEventOverName>("BTEventOverName");
    TextMember<&T::BTFadeOverName>("BTFadeOverName");
    FloatMember<&T::EventFadeDuration>("EventFadeDuration");
    FloatMember<&T::EventFadeTimer>("EventFadeTimer");
    FloatMember<&T::GUIFadeDuration>("GUIFadeDuration");
    FloatMember<&T::GUIFadeTimer>("GUIFadeTimer");
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
}
