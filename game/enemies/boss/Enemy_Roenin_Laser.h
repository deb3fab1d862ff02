#pragma once
// The boss's laser beam on "Roenin_LaserProj": Fire shows the beam "Laser", its two glows and
// particles and switches the beam's collider on; Stop switches the collider off at once and fades
// and thins the beam over two seconds before hiding it. What the beam does to what it touches is
// the touching objects' business.

#include "engine/core/audio/Audio.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Vec3.h"

#include <string>

namespace ComponentNames
{
inline constexpr char Enemy_Roenin_Laser[] = "Enemy_Roenin_Laser";
}

class Renderer;
class ParticleSystem;

class Enemy_Roenin_Laser : public GameComponent<Enemy_Roenin_Laser, ComponentNames::Enemy_Roenin_Laser>
{
public:
    // Alpha lost per second while fading; the beam thins at the same rate.
    static constexpr float FadeRate = 0.5f;

    // The beam's transform (its scale kept as the rest scale), collider and renderer, "PE", the
    // glows below "LaserGlow", then the two sounds.
    void Init() override;
    void Update(float dt) override;

    void Fire();
    void Stop();
    // The beam renderer's colour with the current alpha, on the beam and both glows.
    void ApplyAlpha();

    // "BossBeamAtkObj", "BossBeamChrObj" after "Active".
    static void BuildFields();

    const std::string& GetBossBeamAtkObj() const { return BossBeamAtkObj; }
    void SetBossBeamAtkObj(const std::string& v) { BossBeamAtkObj = v; }
    const std::string& GetBossBeamChrObj() const { return BossBeamChrObj; }
    void SetBossBeamChrObj(const std::string& v) { BossBeamChrObj = v; }

    std::string BossBeamAtkObj;
    std::string BossBeamChrObj;

    CompHandle<Transform> Beam;
    CompHandle<Collision3D> BeamCollider;
    CompHandle<Renderer> BeamRenderer;
    CompHandle<ParticleSystem> Particles;
    CompHandle<Renderer> Glow1;
    CompHandle<Renderer> Glow2;
    CompHandle<Audio> ChargeSound;
    CompHandle<Audio> AttackSound;
    Vec3 RestScale{1.0f, 1.0f, 1.0f};
    float Alpha = 1.0f;
    bool Fading = false;

private:
    void ShowBeam(bool shown);
};
