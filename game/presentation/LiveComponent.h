#pragma once
// A handle's component while it is alive: a freed slot not yet reused still resolves, to the
// dead element, which the small behaviours treat as gone.

#include "engine/core/components/CompHandle.h"

template <typename T> T* LiveComponent(const CompHandle<T>& handle)
{
    T* component = handle.Get();
    return component && component->Alive ? component : nullptr;
}
