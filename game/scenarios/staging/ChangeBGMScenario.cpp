/*
 * Fades one Audio down and restarts it with another clip. Begin runs on the trigger, or from
 * OnInit if the scenario starts out triggered, and either ends the scenario at once or starts the
 * fade. Update then lowers Level until SwitchTrack changes the clip and ends the scenario.
 */
#include "game/scenarios/staging/ChangeBGMScenario.h"

#include "engine/core/audio/Audio.h"
#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"

#include <algorithm>
#include <cstdio>

REGISTER_COMPONENT(ChangeBGMScenario);

namespace
{
void ApplyVolume(Audio& music, float volume)
{
    const float v = std::clamp(volume, 0.0f, 1.0f);
    music.Volume = v;
    music.MainChannel.SetVolume(v);
    music.OneShotChannel.SetVolume(v);
}
} // namespace

void ChangeBGMScenario::OnInit()
{
    GameObject* holder = FindGameObjectHandle(MusicObjectName).Get();
    Music = CompHandle<Audio>(holder ? holder->GetAudio() : nullptr);
    if (IsTriggered)
        Begin();
}

void ChangeBGMScenario::Begin()
{
    Audio* music = Music.Get();
    if (!music)
    {
        // No music to change: end rather than hold up the script.
        std::printf("ChangeBGMScenario: no object \"%s\" with a sound; the music is not changed.\n", MusicObjectName);
        EndScenario();
        return;
    }
    if (music->GetClipName() == TileBGMName)
    {
        EndScenario();
        return;
    }
    // The fade starts from the present volume: from 0.5 at a speed of 0.2 it lasts 2.5 seconds.
    Level = music->Volume;
    Fading = true;
    // A speed that never lowers the volume would hold the script for ever: switch now.
    if (!(FadeSpeed > 0.0f))
        SwitchTrack(*music);
}

void ChangeBGMScenario::Update(float dt)
{
    if (!IsTriggered || !Fading)
        return;
    Audio* music = Music.Get();
    // The handle is asked again each frame, because the music object can go away during the fade.
    if (!music)
    {
        Fading = false;
        EndScenario();
        return;
    }
    // Level may step below 0; ApplyVolume clamps what the channels get.
    Level -= FadeSpeed * dt;
    ApplyVolume(*music, Level);
    if (Level <= 0.0f)
        SwitchTrack(*music);
}

void ChangeBGMScenario::SwitchTrack(Audio& music)
{
    Fading = false;
    music.MainChannel.Stop();
    music.OneShotChannel.Stop();
    music.SetClip(TileBGMName);
    // The volume is restored before Play, or the new track would start at the faded level.
    ApplyVolume(music, OriginalVolume);
    music.Play();
    EndScenario();
}

void ChangeBGMScenario::BuildFields()
{
    using T = ChangeBGMScenario;
    AddIsTriggeredField();
    AddScenarioTriggerIdField();
    AddScenarioStringIdField();
    TextMember<&T::TileBGMName>("TileBGMName");
    FloatMember<&T::FadeSpeed>("FadeSpeed");
    FloatMember<&T::OriginalVolume>("OriginalVolume");
}
