#pragma once

#include <cstdint>

#include "engine/core/components/Component.h"

class Collision3D;
class CustomSystem;

// Base of every game component: a Component kept by pointer in the CustomSystem, with the
// operations the engine calls on game behaviour, all empty by default (the virtual slots after
// Component's, in this order). Started is set once Init has run; collision notifications go
// only to started components.
class CustomComponent : public Component
{
public:
    using SystemType = CustomSystem;

    uint8_t Started = 0;

    // Once, at the first start pass that finds the component alive and active.
    virtual void Init() {}
    // Every unpaused frame before collision and rigid bodies.
    virtual void EarlyUpdate(float dt) { (void)dt; }
    // Every unpaused frame after collision and rigid bodies.
    virtual void Update(float dt) { (void)dt; }
    // Just before the component is deleted by GameObject::RemoveComponent or by the destruction
    // of its object; not at scene unload.
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(Collision3D* other) { (void)other; }
    virtual void OnCollisionStay(Collision3D* other) { (void)other; }
    virtual void OnCollisionExit(Collision3D* other) { (void)other; }
};

// The game component at a CustomSystem index, or null once it has been deleted.
CustomComponent* ResolveComponentAt(const CustomComponent*, int32_t index);
