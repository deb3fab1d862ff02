/*
 * Runs the beam as an effect with a slow ending: Fire puts everything at full strength in one
 * call, while Stop only cuts what must end at once and raises Fading. Update does nothing until
 * that flag is set, then lowers Alpha each frame, passes it to the renderers and hides the beam at
 * zero. Init has to run first, because it fills the handles and the rest scale the other methods
 * work from.
 */
#include "game/enemies/boss/Enemy_Roenin_Laser.h"

#include "engine/core/components/Registration.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/FieldText.h"
#include "engine/graphics/particles/ParticleSystem.h"
#include "engine/graphics/render/Renderer.h"
#include "game/enemies/boss/BossParts.h"

REGISTER_COMPONENT(Enemy_Roenin_Laser);

void Enemy_Roenin_Laser::Init()
{
    const GameObject* owner = GetOwner();
    const Transform* own = owner ? owner->GetTransform() : nullptr;
    Beam = BossParts::TransformBelow(own, "Laser");
    const Transform* beam = Beam.Get();
    // Read before any fade has thinned the beam, so that Fire has the full size to return to.
    if (beam)
        RestScale = beam->Scale;
    const GameObject* beamObject = beam ? beam->GetOwner() : nullptr;
    BeamCollider = CompHandle<Collision3D>(beamObject ? beamObject->GetCollision3D() : nullptr);
    BeamRenderer = CompHandle<Renderer>(beamObject ? beamObject->GetRenderer() : nullptr);
    Particles = BossParts::ParticlesBelow(own, "PE");
    const Transform* glow = BossParts::Below(own, "LaserGlow");
    Glow1 = BossParts::RendererBelow(glow, "LaserGlow1");
    Glow2 = BossParts::RendererBelow(glow, "LaserGlow2");
    ChargeSound = BossParts::AudioBelow(own, BossBeamChrObj);
    AttackSound = BossParts::AudioBelow(own, BossBeamAtkObj);
}

void Enemy_Roenin_Laser::Update(float dt)
{
    if (!Fading)
        return;
    Alpha -= FadeRate * dt;
    ApplyAlpha();
    if (Transform* beam = Beam.Get())
    {
        // The factor applies to the current scale, so the thinning compounds: with a dt of 0.1 it
        // is 0.95 a call, and after the 20 calls of a fade about 36 % of the width is left. The
        // length y is kept.
        const float thin = 1.0f - FadeRate * dt;
        beam->SetScale(Vec3{beam->Scale.x * thin, beam->Scale.y, beam->Scale.z * thin});
    }
    if (Alpha <= 0.0f)
    {
        BossParts::Stop(AttackSound);
        Alpha = 0.0f;
        Fading = false;
        ShowBeam(false);
    }
}

void Enemy_Roenin_Laser::Fire()
{
    // Cancels a fade still in progress, or Update would go on dimming the new beam.
    Fading = false;
    if (ParticleSystem* particles = Particles.Get())
        particles->SetActive(true);
    if (Collision3D* collider = BeamCollider.Get())
        collider->SetActive(true);
    ShowBeam(true);
    if (Transform* beam = Beam.Get())
        beam->SetScale(RestScale);
    Alpha = 1.0f;
    ApplyAlpha();
    BossParts::Play(AttackSound);
}

void Enemy_Roenin_Laser::Stop()
{
    Fading = true;
    Alpha = 1.0f;
    ApplyAlpha();
    if (Collision3D* collider = BeamCollider.Get())
        collider->SetActive(false);
    if (ParticleSystem* particles = Particles.Get())
        particles->SetActive(false);
}

// The glows take the beam's whole colour, not just its alpha; without a beam renderer they stay
// unchanged.
void Enemy_Roenin_Laser::ApplyAlpha()
{
    Renderer* beam = BeamRenderer.Get();
    if (!beam)
        return;
    Color colour = beam->GetColor();
    colour.a = Alpha;
    beam->SetColor(colour);
    for (const CompHandle<Renderer>* glow : {&Glow1, &Glow2})
        if (Renderer* r = glow->Get())
            r->SetColor(colour);
}

void Enemy_Roenin_Laser::ShowBeam(bool shown)
{
    BossParts::Show(BeamRenderer, shown);
    BossParts::Show(Glow1, shown);
    BossParts::Show(Glow2, shown);
}

void Enemy_Roenin_Laser::BuildFields()
{
    using namespace FieldText;
    using T = Enemy_Roenin_Laser;
    AddField(MakeFieldDescriptor<T>("BossBeamAtkObj", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetBossBeamAtkObj, &T::SetBossBeamAtkObj));
    AddField(MakeFieldDescriptor<T>("BossBeamChrObj", FieldKind::Plain, &StringToText<T>, &StringFromText<T>,
                                    &T::GetBossBeamChrObj, &T::SetBossBeamChrObj));
}
