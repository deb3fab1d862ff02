#pragma once
// The charged beam laser: a trigger pull starts a cycle that charges for a second (with the
// charging sound), then shows the two beams with their colliders on layer 4 for as long as a
// trigger arrives every frame, then fades the beams out over a second before the two tracers
// show again. Once started a cycle cannot be cancelled. "MaxAmmo" and "AmmoRate" are kept for
// the files and do nothing.

#include "engine/core/audio/Audio.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/graphics/render/Renderer.h"

#include <array>
#include <cstdint>
#include <string>

namespace ComponentNames
{
inline constexpr char WeapSHLaser[] = "WeapSHLaser";
}

enum class LaserState : int32_t
{
    Idle = 0,
    Charging = 1,
    Firing = 2,
    Cooling = 3,
};

class WeapSHLaser : public GameComponent<WeapSHLaser, ComponentNames::WeapSHLaser>
{
public:
    static constexpr int32_t BeamLayer = 4;

    // The tracer and beam renderers, a collider on each beam object (its own when it has one)
    // on layer 4 and switched off, tracers shown and beams hidden, and the two sounds.
    void Init() override;
    // Runs the cycle while a trigger arrived this frame or a cycle is under way.
    void Update(float dt) override;
    // A trigger pull (the collider is not read).
    void OnCollisionEnter(Collision3D* other) override;

    // One step of the cycle; true in the frame in which a cycle ends.
    bool LaserCycle(float dt);
    // The Renderer of the named object below the weapon, or null.
    Renderer* FindChild(const char* name) const;
    void SetTracersVisible(bool visible);
    void SetBeamsVisible(bool visible);
    void SetBeamColliderActive(bool active);
    // Both beams take the first beam's colour with its alpha + delta.
    void FadeBeams(float delta);
    // Both beams take the first beam's colour with this alpha.
    void ResetBeamAlpha(float alpha);

    // "ChargeGOName", "FireGOName", "MaxAmmo", "AmmoRate" after "Active".
    static void BuildFields();

    const std::string& GetChargeGOName() const { return ChargeGOName; }
    void SetChargeGOName(const std::string& name) { ChargeGOName = name; }
    const std::string& GetFireGOName() const { return FireGOName; }
    void SetFireGOName(const std::string& name) { FireGOName = name; }
    int32_t GetMaxAmmo() const { return MaxAmmo; }
    void SetMaxAmmo(int32_t ammo) { MaxAmmo = ammo; }
    float GetAmmoRate() const { return AmmoRate; }
    void SetAmmoRate(float rate) { AmmoRate = rate; }

    std::array<CompHandle<Renderer>, 2> Tracers;
    std::array<CompHandle<Renderer>, 2> Beams;
    std::array<CompHandle<Collision3D>, 2> BeamColliders;
    LaserState State = LaserState::Idle;
    float ChargeTime = 1.0f;
    float CoolDownTime = 1.0f;
    float CycleTimer = 0.0f;
    float AmmoRate = 1.0f;
    int32_t MaxAmmo = 20;
    bool FireRequest = false;
    CompHandle<Audio> FireAudio;
    std::string FireGOName;
    CompHandle<Audio> ChargeAudio;
    std::string ChargeGOName;
};
