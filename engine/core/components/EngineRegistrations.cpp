// The engine's own component classes. Classes built on EngineComponent or GameComponent
// register in their own source files with REGISTER_COMPONENT.

#include "engine/core/audio/AudioSystem.h"
#include "engine/core/collision/Collision3DSystem.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/events/Event.h"
#include "engine/core/components/Registration.h"
#include "engine/core/physics/RigidBodySystem.h"

// Every object has its Transform from the start, so the class needs no factory.
REGISTER_ENGINE_COMPONENT(Transform, ComponentNames::Transform, nullptr);
REGISTER_COMPONENT(Audio);
REGISTER_COMPONENT(Collision3D);
REGISTER_COMPONENT(RigidBody);
REGISTER_COMPONENT(Event);
