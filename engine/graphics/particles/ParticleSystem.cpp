/*
 * Simulates one emitter on the CPU and turns its live particles into packed records for a single
 * draw. Update calls Simulate, which first emits or advances the timer and then steps the
 * particles, and Draw follows with the record count. The first LiveCount places of Particles are
 * the live ones: Emit appends behind them, and StepParticles fills the place of a dead particle
 * from the end. The setters keep the values that depend on each other in step, and BuildFields
 * ties them to field names and text converters.
 */
#include "engine/graphics/particles/ParticleSystem.h"

#include "engine/core/scene/FieldText.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/util/RandomHelpers.h"
#include "engine/core/components/Registration.h"
#include "engine/core/components/SystemTable.h"
#include "engine/base/math/MathUtil.h"
#include "engine/graphics/render/Graphics.h"
#include "engine/graphics/particles/ParticleSS.h"

#include <algorithm>
#include <cstring>

REGISTER_COMPONENT(ParticleSystem);

namespace
{

Color Blend(const Color& from, const Color& to, float f)
{
    return {from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
            from.a + (to.a - from.a) * f};
}

void WriteRecord(const Particle& p, uint8_t* destination)
{
    // The order has to match ParticleInstance, which holds half the size: a Size of 1 is written
    // as 0.5. The nine floats fill 36 of a record's 48 bytes.
    const float values[9] = {p.Position.x, p.Position.y, p.Position.z, p.Size * 0.5f, p.Color.r,
                             p.Color.g,    p.Color.b,    p.Color.a,    p.Rotation};
    std::memcpy(destination, values, sizeof values);
}

// Where a new particle starts and which way it flies, by the emitter's shape. e1 and e2 span the
// plane normal to up, drawn once per emission for the ring and the disc.
struct Birth
{
    Vec3 Position;
    Vec3 Direction;
};

Birth ShapeBirth(EmitShape shape, const Vec3& p, const Vec3& up, const Vec3& scale, const Vec3& e1, const Vec3& e2,
                 float coneAngle)
{
    switch (shape)
    {
    case EmitShape::Cone:
        return {p, RandomConeDirection(up, coneAngle)};
    case EmitShape::Ring:
    {
        const Vec2 a = RandomUnitVec2();
        // All ring particles start at the centre and fly outwards in the plane; a = (1, 0) flies
        // along e1. The scale plays no part.
        return {p, e1 * a.x + e2 * a.y};
    }
    case EmitShape::Disc:
    {
        const Vec2 a = RandomInDisc();
        // Unequal scales stretch the disc along e1 and e2, not along the object's own axes.
        const Vec3 position = p + e1 * (a.x * scale.x) + e2 * (a.y * scale.y);
        return {position, RandomConeDirection(up, coneAngle)};
    }
    case EmitShape::Sphere:
    {
        const Vec3 v = RandomUnitVec3();
        // The scale moves only the starting point. With scale (2, 1, 1) and v = (1, 0, 0) the
        // particle starts 2 units out but still flies along the unscaled v.
        return {p + Vec3Multiply(v, scale), v};
    }
    case EmitShape::Point:
    default:
        return {p, RandomUnitVec3()};
    }
}

} // namespace

void ParticleSystem::Init(int32_t owner)
{
    OwnerIndex = owner;
    TypeId = SystemTable::TypeId(ToInt(SystemIndex::ParticleSystem));
    const GameObject* object = GetOwner();
    TransformHandle = CompHandle<Transform>(object ? object->GetTransform() : nullptr);
    Particles.assign(size_t(DefaultParticleCount), Particle{});
}

void ParticleSystem::Update(float dt)
{
    // Every emitter's records start at the front of the scratch buffer, so each draw uploads only
    // its own particles and never more than one emitter's 300 records.
    Graphics::ParticleInstanceCount = Simulate(dt, Graphics::Scratch.get());
    Draw(Graphics::ParticleInstanceCount);
}

// A call either emits once or adds dt to the timer, never both. With EmitRate 0.05 and a dt of
// 0.12 the first call leaves 0.12; the next two emit and leave 0.07 and 0.02, so a backlog is
// worked off one emission per call.
int32_t ParticleSystem::Simulate(float dt, uint8_t* records)
{
    // A rate that is not above 0 (from a file, say) would emit on every update; it emits nothing.
    if (EmitRate > 0.0f && EmitTimer > EmitRate)
    {
        Emit();
        EmitTimer -= EmitRate;
    }
    else if (EmitRate > 0.0f)
        EmitTimer += dt;
    int32_t recordCount = 0;
    // Stepping after the emission means newborns already lose dt of life and get their first
    // colour here.
    StepParticles(dt, records, recordCount);
    return recordCount;
}

void ParticleSystem::Emit()
{
    if (IsOneShot && LiveCount > 0)
    {
        EmitTimer += EmitRate; // the caller takes it off again: try on every update
        return;
    }
    // Without a transform nothing is born, yet Simulate still takes EmitRate off the timer.
    const Transform* t = TransformHandle.Get();
    if (!t)
        return;
    const Vec3 p = t->GetWorldPosition(), up = t->GetWorldUp(), scale = t->Scale;
    Vec3 e1, e2;
    // The member EmitShape hides the enumeration of the same name, hence the leading colons. The
    // other shapes ignore e1 and e2.
    if (EmitShape == ::EmitShape::Ring || EmitShape == ::EmitShape::Disc)
    {
        e1 = RandomPerpendicular(up);
        e2 = Vec3Cross(up, e1);
    }
    // Both limits count, because Init makes 30 places whatever MaxParticles says and the member
    // can be written directly. With MaxParticles 100 and 30 places the capacity is 30.
    const int32_t capacity = std::min(MaxParticles, int32_t(Particles.size()));
    // A full array drops the rest of the burst: with 28 live, a capacity of 30 and EmitCount 5,
    // two are born.
    for (int32_t n = 0; n < EmitCount && LiveCount < capacity; ++n)
    {
        // The negated test below also catches a NaN, and it ends the whole emission, not just this
        // particle. StepParticles relies on it when it divides by Lifetime.
        const float lifetime = RandomRange(MinLifeTime, MaxLifeTime);
        // A particle with no life to live would only ever die; one from a bad file is not born.
        if (!(lifetime > 0.0f))
            return;
        const float speed = RandomRange(MinSpeed, MaxSpeed);
        const Birth birth = ShapeBirth(EmitShape, p, up, scale, e1, e2, ConeAngle);
        // The place may still hold a dead particle's values, so all but the colour are set anew;
        // the step that follows sets that.
        Particle& particle = Particles[size_t(LiveCount++)];
        particle.Position = birth.Position;
        particle.Rotation = 0.0f;
        particle.Life = particle.Lifetime = lifetime;
        particle.Velocity = birth.Direction * speed;
        particle.Size = StartSize;
    }
}

void ParticleSystem::StepParticles(float dt, uint8_t* records, int32_t& recordCount)
{
    // With Drag 0.5 and a dt of 0.02, velocity is multiplied by 0.99. The force is added
    // afterwards and is not slowed in the same step.
    const float d = 1.0f - dt * Drag;
    const float m = MidColorPercentage;
    // Walking backwards makes the removal work. If place 1 of four dies, the particle from place
    // 3, already stepped and recorded, moves there and the walk goes on at 0, so none is stepped
    // twice or missed.
    for (int32_t i = LiveCount - 1; i >= 0; --i)
    {
        Particle& particle = Particles[size_t(i)];
        particle.Life -= dt;
        if (particle.Life <= 0.0f)
        {
            // The last live particle takes the place; it was updated earlier in this pass.
            particle = Particles[size_t(LiveCount - 1)];
            --LiveCount;
            continue;
        }
        particle.Velocity *= d;
        particle.Velocity += WorldForce * dt;
        // The new velocity is used: from rest, a force of 10 and a dt of 0.1 give velocity 1 and a
        // move of 0.1.
        particle.Position += particle.Velocity * dt;
        // The share of life used up, from 0 at birth towards 1.
        const float u = 1.0f - particle.Life / particle.Lifetime;
        // With m = 0.25, u = 0.1 lies 0.4 of the way from start to mid, and u = 0.625 lies half
        // way from mid to end.
        if (u < m)
        {
            const float f = u / m;
            particle.Color = Blend(StartColor, MidColor, f);
            particle.Size = StartSize + (MidSize - StartSize) * f;
        }
        else
        {
            const float f = (u - m) / (1.0f - m);
            particle.Color = Blend(MidColor, EndColor, f);
            particle.Size = MidSize + (EndSize - MidSize) * f;
        }
        particle.Rotation += dt * AngularVelocity;
        // The offset follows the record count, not i, so deaths leave no gaps. Without a buffer
        // the survivors are still counted.
        if (records)
            WriteRecord(particle, records + size_t(recordCount) * sizeof(ParticleInstance));
        ++recordCount;
    }
}

void ParticleSystem::Draw(int32_t recordCount)
{
    Graphics::DrawParticles(recordCount, Texture, int32_t(BlendState));
}

void ParticleSystem::SetMaxParticles(int32_t count)
{
    MaxParticles = count < 0 || count > MaxParticleCount ? MaxParticleCount : count;
    // The array is refilled with blank particles, so none may count as live. EmitCount stays as it
    // is, even for a one-shot emitter.
    LiveCount = 0;
    Particles.assign(size_t(MaxParticles), Particle{});
}

float ParticleSystem::GetMidColorPercentage() const
{
    // A fraction written as 0 is stored as the small minimum; this makes it read back as 0.
    return MidColorPercentage <= MinMidPercentage ? 0.0f : MidColorPercentage;
}

// The limits lie just inside 0 and 1 because StepParticles divides by the fraction and by one
// minus it.
void ParticleSystem::SetMidColorPercentage(float fraction)
{
    // A NaN takes the low end rather than poisoning every colour.
    MidColorPercentage = fraction >= MinMidPercentage ? std::min(fraction, MaxMidPercentage) : MinMidPercentage;
}

std::string ParticleSystem::GetTextureName() const
{
    const auto& entries = Graphics::Textures.Entries();
    return Texture >= 0 && size_t(Texture) < entries.size() ? entries[size_t(Texture)].Name : std::string();
}

void ParticleSystem::SetTextureName(const std::string& name)
{
    int32_t index = 1;
    if (!Graphics::LoadTexture(name.c_str(), index, TextureCache::Mode2D))
        index = 1;
    Texture = index;
}

void ParticleSystem::SetIsOneShot(bool oneShot)
{
    IsOneShot = oneShot;
    EmitCount = oneShot ? MaxParticles : ParticlesPerEmit;
    LiveCount = 0;
    // Simulate wants the timer strictly above the rate, so EmitRate alone would cost one more
    // update. At 0.05 the sum is about 0.0500001.
    EmitTimer = EmitRate + MinMidPercentage;
}

float ParticleSystem::GetAngularVelocityDegrees() const
{
    return AngularVelocity * RadToDeg;
}

void ParticleSystem::SetAngularVelocityDegrees(float degrees)
{
    AngularVelocity = degrees * DegToRad;
}

void ParticleSystem::SetEmitShape(::EmitShape shape)
{
    // As unsigned, a negative value becomes huge, so one comparison catches both ends: -1 and 5
    // both give Point.
    EmitShape = uint32_t(shape) > uint32_t(::EmitShape::Sphere) ? ::EmitShape::Point : shape;
}

float ParticleSystem::GetConeAngleDegrees() const
{
    // The default of 1.0471871 radians reads as about 60.
    return ConeAngle * RadToDeg;
}

void ParticleSystem::SetConeAngleDegrees(float degrees)
{
    ConeAngle = degrees * DegToRad;
}

void ParticleSystem::SetParticlesPerEmit(int32_t count)
{
    ParticlesPerEmit = count;
    // A one-shot emitter keeps its full burst; the new count waits in ParticlesPerEmit until
    // one-shot is switched off.
    EmitCount = IsOneShot ? MaxParticles : count;
}

uint32_t ParticleSystem::RegisterType()
{
    return RegisterWith(&ParticleSS::Create);
}

// The descriptors name the setters, not the members, so values that arrive as text are clamped and
// converted too. MaxParticles and EmitRate stand before IsOneShot, whose setter reads both.
void ParticleSystem::BuildFields()
{
    using namespace FieldText;
    using P = ParticleSystem;
    auto plainFloat = [](const char* name, float (P::*get)() const, void (P::*set)(float))
    { AddField(MakeFieldDescriptor<P>(name, FieldKind::Plain, &FloatToText<P>, &FloatByValueFromText<P>, get, set)); };
    auto colour = [](const char* name, ::Color (P::*get)() const, void (P::*set)(const ::Color&))
    { AddField(MakeFieldDescriptor<P>(name, FieldKind::Color, &ColorToText<P>, &ColorFromText<P>, get, set)); };
    AddField(MakeFieldDescriptor<P>("MaxParticles", FieldKind::Plain, &UIntToText<P>, &UIntByValueFromText<P>,
                                    &P::GetMaxParticles, &P::SetMaxParticles));
    plainFloat("EmitRate", &P::GetEmitRate, &P::SetEmitRate);
    plainFloat("MinLifeTime", &P::GetMinLifeTime, &P::SetMinLifeTime);
    plainFloat("MaxLifeTime", &P::GetMaxLifeTime, &P::SetMaxLifeTime);
    colour("StartColor", &P::GetStartColor, &P::SetStartColor);
    colour("MidColor", &P::GetMidColor, &P::SetMidColor);
    colour("EndColor", &P::GetEndColor, &P::SetEndColor);
    plainFloat("MidColorPercentage", &P::GetMidColorPercentage, &P::SetMidColorPercentage);
    plainFloat("MinSpeed", &P::GetMinSpeed, &P::SetMinSpeed);
    plainFloat("MaxSpeed", &P::GetMaxSpeed, &P::SetMaxSpeed);
    plainFloat("StartSize", &P::GetStartSize, &P::SetStartSize);
    plainFloat("MidSize", &P::GetMidSize, &P::SetMidSize);
    plainFloat("EndSize", &P::GetEndSize, &P::SetEndSize);
    AddField(MakeFieldDescriptor<P>("TextureName", FieldKind::Plain, &StringToText<P, std::string (P::*)() const>,
                                    &StringFromText<P>, &P::GetTextureName, &P::SetTextureName));
    AddField(MakeFieldDescriptor<P>("BlendState", FieldKind::BlendState, &EnumToText<P, ::BlendState (P::*)() const>,
                                    &EnumFromText<P, void (P::*)(::BlendState)>, &P::GetBlendState, &P::SetBlendState));
    AddField(MakeFieldDescriptor<P>("IsOneShot", FieldKind::Bool, &BoolToText<P>, &BoolFromText<P>, &P::GetIsOneShot,
                                    &P::SetIsOneShot));
    plainFloat("AngularVelocity", &P::GetAngularVelocityDegrees, &P::SetAngularVelocityDegrees);
    AddField(MakeFieldDescriptor<P>("EmitShape", FieldKind::EmitShape, &EnumToText<P, ::EmitShape (P::*)() const>,
                                    &EnumFromText<P, void (P::*)(::EmitShape)>, &P::GetEmitShape, &P::SetEmitShape));
    plainFloat("ConeAngle", &P::GetConeAngleDegrees, &P::SetConeAngleDegrees);
    AddField(MakeFieldDescriptor<P>("WorldForce", FieldKind::Vec3, &Vec3ToText<P>, &Vec3RefFromText<P>,
                                    &P::GetWorldForce, &P::SetWorldForce));
    AddField(MakeFieldDescriptor<P>("ParticlesPerEmit", FieldKind::Plain, &UIntToText<P>, &UIntByValueFromText<P>,
                                    &P::GetParticlesPerEmit, &P::SetParticlesPerEmit));
    plainFloat("Drag", &P::GetDrag, &P::SetDrag);
}

// The unnamed pointer is never read; its type alone selects this overload.
ParticleSystem* ResolveComponentAt(const ParticleSystem*, int32_t index)
{
    ParticleSS* system = ParticleSS::Instance();
    return system ? system->GetAt(index) : nullptr;
}
