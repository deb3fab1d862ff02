#pragma once
// What the shell-fish's two ground-wave weapons share: the fields, the start of an attack and
// the pacing. Once started, the weapon fires one step in its first update and then every
// "IntervalGW" seconds (the overshoot carries over, at most one step a frame) until it has
// fired "NumberOfGW" steps; a count of 0 or less fires none. Step k puts each of its waves on
// the ground (y 0) "InitialOffSet" + k x "DistanceGW" ahead of where the shell-fish stands and
// faces at that moment, each with a damage sphere armed at the wave ("RadiusOfEffect").
//
// The shell-fish is the parent of the weapon's object ("WeaponComp"). A variant T gives
// void FireStep(const Transform& shellFish), the waves of one step.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/FieldText.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>

// One wave and its sphere of a step: the wave's prefab placed at (x, 0, z) of the shell-fish
// with the rotation, moved distance forward along its own axis; the sphere armed at the point.
// Either prefab missing skips its half. The point comes back.
Vec3 PlaceGroundWave(uint32_t wavePrefab, uint32_t spherePrefab, const Transform& shellFish, const Quaternion& rotation,
                     float distance, float radius);

template <typename T, const char* Name> class ShellFishWeapBase : public GameComponent<T, Name>
{
public:
    void Init() override
    {
        const GameObject* owner = this->GetOwner();
        const Transform* own = owner ? owner->GetTransform() : nullptr;
        Parent = CompHandle<Transform>(own ? own->GetParent() : nullptr);
    }

    void Update(float dt) override
    {
        if (!Firing)
            return;
        if (WaveCount >= NumberOfGW)
        {
            Firing = false;
            return;
        }
        WaveTime -= dt;
        if (WaveTime <= 0.0f)
        {
            if (const Transform* parent = Parent.Get())
                static_cast<T*>(this)->FireStep(*parent);
            WaveTime += IntervalGW;
            ++WaveCount;
        }
        if (WaveCount >= NumberOfGW)
            Firing = false;
    }

    // What the shell-fish does as its claws come down.
    void Start()
    {
        WaveTime = 0.0f;
        WaveCount = 0;
        Firing = true;
    }

    // The distance of the current step's waves.
    float StepDistance() const { return InitialOffSet + static_cast<float>(WaveCount) * DistanceGW; }

    float GetDistanceGW() const { return DistanceGW; }
    void SetDistanceGW(float v) { DistanceGW = v; }
    float GetIntervalGW() const { return IntervalGW; }
    void SetIntervalGW(float v) { IntervalGW = v; }
    float GetInitialOffSet() const { return InitialOffSet; }
    void SetInitialOffSet(float v) { InitialOffSet = v; }
    int32_t GetNumberOfGW() const { return NumberOfGW; }
    void SetNumberOfGW(int32_t v) { NumberOfGW = v; }
    float GetRadiusOfEffect() const { return RadiusOfEffect; }
    void SetRadiusOfEffect(float v) { RadiusOfEffect = v; }
    uint32_t GetDmgSpherePrefab() const { return DmgSpherePrefab; }
    void SetDmgSpherePrefab(uint32_t v) { DmgSpherePrefab = v; }
    uint32_t GetGroundWavePrefab() const { return GroundWavePrefab; }
    void SetGroundWavePrefab(uint32_t v) { GroundWavePrefab = v; }

    // The shared fields, in their order, after "Active".
    static void BuildSharedFields()
    {
        using namespace FieldText;
        auto add = [](const char* name, float (T::*get)() const, void (T::*set)(float))
        { T::AddField(MakeFieldDescriptor<T>(name, FieldKind::Plain, &FloatToText<T>, &FloatByValueFromText<T>, get, set)); };
        auto prefab = [](const char* name, uint32_t (T::*get)() const, void (T::*set)(uint32_t))
        {
            T::AddField(
                MakeFieldDescriptor<T>(name, FieldKind::PrefabReference, &PrefabRefToText<T>, &PrefabRefFromText<T>, get, set));
        };
        add("DistanceGW", &T::GetDistanceGW, &T::SetDistanceGW);
        add("IntervalGW", &T::GetIntervalGW, &T::SetIntervalGW);
        add("InitialOffSet", &T::GetInitialOffSet, &T::SetInitialOffSet);
        T::AddField(MakeFieldDescriptor<T>("NumberOfGW", FieldKind::Plain, &IntToText<T>, &IntByValueFromText<T>,
                                           &T::GetNumberOfGW, &T::SetNumberOfGW));
        add("RadiusOfEffect", &T::GetRadiusOfEffect, &T::SetRadiusOfEffect);
        prefab("DmgSpherePrefab", &T::GetDmgSpherePrefab, &T::SetDmgSpherePrefab);
        prefab("GroundWavePrefab", &T::GetGroundWavePrefab, &T::SetGroundWavePrefab);
    }

    float DistanceGW = 8.0f;
    float IntervalGW = 0.1f;
    float InitialOffSet = 10.0f;
    int32_t NumberOfGW = 5;
    float RadiusOfEffect = 6.0f;
    uint32_t DmgSpherePrefab = 0;
    uint32_t GroundWavePrefab = 0;

    bool Firing = false;
    float WaveTime = 0.0f;
    int32_t WaveCount = 0;
    CompHandle<Transform> Parent;
};
