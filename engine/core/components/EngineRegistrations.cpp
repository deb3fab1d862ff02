// The engine's own component classes. Classes built on EngineComponent or GameComponent
// register in their own source files with REGISTER_COMPONENT.

#include "engine/core/AudioSystem.h"
#include "engine/core/Collision3DSystem.h"
#include "engine/core/ComponentNames.h"
#include "engine/core/Event.h"
#include "engine/core/Registration.h"
#include "engine/core/RigidBodySystem.h"

// Every object has its Transform from the start, so the class needs no factory.
REGISTER_ENGINE_COMPONENT(Transform, ComponentNames::Transform, nullptr);
REGISTER_COMPONENT(Audio);
REGISTER_COMPONENT(Collision3D);
REGISTER_COMPONENT(RigidBody);
REGISTER_COMPONENT(Event);
