#pragma once

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/EngineComponent.h"
#include "engine/core/components/SystemIndex.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Color.h"
#include "engine/base/math/Vec3.h"
#include "engine/graphics/device/GraphicsDevice.h"

#include <cstdint>
#include <string>
#include <vector>

class ParticleSS;

enum class EmitShape : int32_t
{
    Point = 0,
    Cone = 1,
    Ring = 2,
    Disc = 3,
    Sphere = 4,
};

struct Particle
{
    Vec3 Position;      // world units
    float Rotation = 0; // radians
    ::Color Color;
    float Life = 0;     // seconds left
    float Lifetime = 0; // the life it was born with
    Vec3 Velocity;      // world units per second
    float Size = 0;
};

// One live particle as the particle program reads it; the last 12 bytes are never written.
struct ParticleInstance
{
    float Position[3];
    float HalfSize;
    float Colour[4];
    float Rotation;
    float Unused[3];
};
static_assert(sizeof(ParticleInstance) == 48);

// A CPU emitter of camera-facing textured quads on its object. Particles are born at the
// object's world position (spread by the emit shape), live in world space, slow down by Drag,
// speed up by WorldForce, and blend colour and size from start through mid to end over their
// life. Every frame the emitter draws all its live particles in one instanced draw. Owned by
// the ParticleSS pool; the particle array is its own, MaxParticles places, live ones first.
class ParticleSystem : public EngineComponent<ParticleSystem, ParticleSS, ComponentNames::ParticleSystem,
                                              ToInt(SystemIndex::ParticleSystem)>
{
public:
    static constexpr SystemIndex Kind = SystemIndex::ParticleSystem;
    static constexpr int32_t MaxParticleCount = 300;
    static constexpr int32_t DefaultParticleCount = 30;
    static constexpr float MinMidPercentage = 1.1920929e-7f;
    static constexpr float MaxMidPercentage = 0.99999988f;

    int32_t MaxParticles = DefaultParticleCount;
    int32_t LiveCount = 0;
    float EmitRate = 0.05f; // seconds between emissions
    float MinLifeTime = 2.0f;
    float MaxLifeTime = 2.0f;
    ::Color StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    ::Color MidColor{1.0f, 1.0f, 1.0f, 1.0f};
    ::Color EndColor{1.0f, 1.0f, 1.0f, 1.0f};
    float MidColorPercentage = MaxMidPercentage;
    float MinSpeed = 1.0f;
    float MaxSpeed = 1.0f;
    float StartSize = 1.0f;
    float MidSize = 1.0f;
    float EndSize = 1.0f;
    float EmitTimer = 0.0f;
    float AngularVelocity = 0.0f; // radians per second
    int32_t Texture = 1;          // texture-table index, entry 1 the default texture
    ::BlendState BlendState = ::BlendState::AlphaBlend;
    ::EmitShape EmitShape = ::EmitShape::Point;
    bool IsOneShot = false;
    int32_t EmitCount = 1; // MaxParticles for a one-shot emitter, else ParticlesPerEmit
    int32_t ParticlesPerEmit = 1;
    float ConeAngle = 1.0471871f; // radians
    float Drag = 0.0f;            // per second
    Vec3 WorldForce;              // world units per second squared
    std::vector<Particle> Particles;
    CompHandle<Transform> TransformHandle;

    // Owner, type id, the owner's Transform and an array of 30 places.
    void Init(int32_t owner);

    // One frame: the emission step, every live particle moved, coloured and recorded, then the
    // one instanced draw of the records.
    void Update(float dt);
    // The emission and particle steps alone. An emission happens when the timer has passed
    // EmitRate; an EmitRate or a drawn lifetime not above zero gives no particles. Each surviving
    // particle's record goes to records (room for MaxParticles), from the last particle to the
    // first, unless it is null; the number of records is returned.
    int32_t Simulate(float dt, uint8_t* records);

    // Field access. Writing MaxParticles clamps it to 0..300 (a negative value gives 300) and
    // starts an empty array of that size; writing IsOneShot empties the array and primes the
    // timer so that the next update emits.
    int32_t GetMaxParticles() const { return MaxParticles; }
    void SetMaxParticles(int32_t count);
    float GetEmitRate() const { return EmitRate; }
    void SetEmitRate(float rate) { EmitRate = rate; }
    float GetMinLifeTime() const { return MinLifeTime; }
    void SetMinLifeTime(float t) { MinLifeTime = t; }
    float GetMaxLifeTime() const { return MaxLifeTime; }
    void SetMaxLifeTime(float t) { MaxLifeTime = t; }
    ::Color GetStartColor() const { return StartColor; }
    void SetStartColor(const ::Color& c) { StartColor = c; }
    ::Color GetMidColor() const { return MidColor; }
    void SetMidColor(const ::Color& c) { MidColor = c; }
    ::Color GetEndColor() const { return EndColor; }
    void SetEndColor(const ::Color& c) { EndColor = c; }
    // Reads 0 at the lowest value; writing clamps into [MinMidPercentage, MaxMidPercentage].
    float GetMidColorPercentage() const;
    void SetMidColorPercentage(float fraction);
    float GetMinSpeed() const { return MinSpeed; }
    void SetMinSpeed(float s) { MinSpeed = s; }
    float GetMaxSpeed() const { return MaxSpeed; }
    void SetMaxSpeed(float s) { MaxSpeed = s; }
    float GetStartSize() const { return StartSize; }
    void SetStartSize(float s) { StartSize = s; }
    float GetMidSize() const { return MidSize; }
    void SetMidSize(float s) { MidSize = s; }
    float GetEndSize() const { return EndSize; }
    void SetEndSize(float s) { EndSize = s; }
    // The texture entry's file name, "" without one; an empty name or a failed load gives entry 1.
    std::string GetTextureName() const;
    void SetTextureName(const std::string& name);
    ::BlendState GetBlendState() const { return BlendState; }
    void SetBlendState(::BlendState state) { BlendState = state; }
    bool GetIsOneShot() const { return IsOneShot; }
    void SetIsOneShot(bool oneShot);
    // In degrees per second, as files write it.
    float GetAngularVelocityDegrees() const;
    void SetAngularVelocityDegrees(float degrees);
    // Values outside the enumeration give Point.
    ::EmitShape GetEmitShape() const { return EmitShape; }
    void SetEmitShape(::EmitShape shape);
    // In degrees, as files write it.
    float GetConeAngleDegrees() const;
    void SetConeAngleDegrees(float degrees);
    Vec3 GetWorldForce() const { return WorldForce; }
    void SetWorldForce(const Vec3& force) { WorldForce = force; }
    int32_t GetParticlesPerEmit() const { return ParticlesPerEmit; }
    void SetParticlesPerEmit(int32_t count);
    float GetDrag() const { return Drag; }
    void SetDrag(float drag) { Drag = drag; }

    // Enters the class in the ComponentRegistry with ParticleSS::Create; returns its type id.
    static uint32_t RegisterType();
    // The 22 fields after "Active", from "MaxParticles" to "Drag".
    static void BuildFields();

private:
    void Emit();
    void StepParticles(float dt, uint8_t* records, int32_t& recordCount);
    void Draw(int32_t recordCount);
};

// The emitter at a pool index of the current ParticleSS, or null.
ParticleSystem* ResolveComponentAt(const ParticleSystem*, int32_t index);
