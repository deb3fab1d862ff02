#pragma once
// A rocket pod on the boss's upper body. Once the boss starts a salvo, the pod fires one rocket
// per launch tube (its direct children), evenly spread over "SalvoDuration": with n tubes the
// rockets leave 1, 2 ... n intervals after the start. A rocket's root is placed at the boss, its
// "Rocket" at the tube.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ComponentNames
{
inline constexpr char Enemy_Roenin_Rocketpod[] = "Enemy_Roenin_Rocketpod";
}

class Enemy_Roenin_Rocketpod : public GameComponent<Enemy_Roenin_Rocketpod, ComponentNames::Enemy_Roenin_Rocketpod>
{
public:
    // The boss "Enemy_Roenin", the tubes, the interval, and the fire sound made a one-shot.
    void Init() override;
    void Update(float dt) override;

    // What the boss writes to start a salvo.
    void StartSalvo();

    // "SalvoDuration", "RocketProj", "BossRktFireObj" after "Active".
    static void BuildFields();

    float GetSalvoDuration() const { return SalvoDuration; }
    // Also the interval, once the tubes are known.
    void SetSalvoDuration(float seconds);
    uint32_t GetRocketProj() const { return RocketProj; }
    void SetRocketProj(uint32_t hash) { RocketProj = hash; }
    const std::string& GetBossRktFireObj() const { return BossRktFireObj; }
    void SetBossRktFireObj(const std::string& v) { BossRktFireObj = v; }

    float SalvoDuration = 5.0f;
    uint32_t RocketProj = 0;
    std::string BossRktFireObj;

    bool SalvoRunning = false;
    int32_t NextTube = 0;
    float SalvoTimer = 0.0f;
    float Interval = 0.0f;
    std::vector<CompHandle<Transform>> Tubes;
    CompHandle<Transform> Boss;
    CompHandle<Audio> FireSound;

private:
    void Launch();
};
