#pragma once
// Changes the level music: on its trigger it fades the sound of the object "Level_BGM" to
// silence, stops it, switches its clip to "TileBGMName" and starts it again at
// "OriginalVolume". The clip keeps the loop and 3-D flags of the old one, so looping music stays
// in the music group. A clip already loaded ends the scenario at once.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "game/rules/Scenario.h"

#include <string>

class Audio;

namespace ComponentNames
{
inline constexpr char ChangeBGMScenario[] = "ChangeBGMScenario";
}

class ChangeBGMScenario : public Scenario<ChangeBGMScenario, ComponentNames::ChangeBGMScenario>
{
public:
    static constexpr const char* MusicObjectName = "Level_BGM";

    // While fading: Level -= FadeSpeed * dt, applied clamped to the music and both its channels;
    // at 0 or below the track is switched.
    void Update(float dt) override;

    // "IsTriggered", "ScenarioTriggerId", "ScenarioStringId", "TileBGMName", "FadeSpeed",
    // "OriginalVolume" after "Active".
    static void BuildFields();

    std::string TileBGMName;
    float FadeSpeed = 0.2f;
    float OriginalVolume = 0.5f;

    bool Fading = false;
    float Level = 0.0f;
    CompHandle<Audio> Music;

protected:
    void OnInit() override;
    void AfterTriggered() override { Begin(); }

private:
    void Begin();
    void SwitchTrack(Audio& music);
};
