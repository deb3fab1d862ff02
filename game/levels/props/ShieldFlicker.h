#pragma once
// Makes its object's renderer flare on contact with colliders of layer MaskId or MaskTwoId: the
// colour's alpha jumps to FlickerOpacity and fades back linearly to ObjectOpacity over
// FlickerDuration. With FlickerLimited a contact during a running flicker does not restart it.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"

#include <cstdint>

class Renderer;

namespace ComponentNames
{
inline constexpr char ShieldFlicker[] = "ShieldFlicker";
}

class ShieldFlicker : public GameComponent<ShieldFlicker, ComponentNames::ShieldFlicker>
{
public:
    // Takes the own Renderer (unless one is kept already) and gives it the resting alpha.
    void Init() override;
    void Update(float dt) override;
    void OnCollisionEnter(Collision3D* other) override;

    // The kept Renderer, taken again from the own object when it no longer resolves.
    Renderer* GetRenderer();

    int32_t GetMaskId() const { return MaskId; }
    void SetMaskId(int32_t v) { MaskId = v; }
    int32_t GetMaskTwoId() const { return MaskTwoId; }
    void SetMaskTwoId(int32_t v) { MaskTwoId = v; }
    float GetObjectOpacity() const { return ObjectOpacity; }
    void SetObjectOpacity(float v) { ObjectOpacity = v; }
    float GetFlickerOpacity() const { return FlickerOpacity; }
    void SetFlickerOpacity(float v) { FlickerOpacity = v; }
    float GetFlickerDuration() const { return FlickerDuration; }
    void SetFlickerDuration(float v) { FlickerDuration = v; }
    float GetFlickerTime() const { return FlickerTime; }
    void SetFlickerTime(float v) { FlickerTime = v; }
    bool GetFlickerLimited() const { return FlickerLimited; }
    void SetFlickerLimited(bool v) { FlickerLimited = v; }

    // "MaskId", "MaskTwoId", "ObjectOpacity", "FlickerOpacity", "FlickerDuration", "FlickerTime",
    // "FlickerLimited" after "Active".
    static void BuildFields();

    int32_t MaskId = -1;
    int32_t MaskTwoId = -1;
    float ObjectOpacity = 0.5f;
    float FlickerOpacity = 1.0f;
    float FlickerDuration = 0.0f;
    float FlickerTime = 0.0f;
    bool FlickerLimited = false;

    CompHandle<Renderer> Shape;

private:
    void SetAlpha(float alpha);
};
