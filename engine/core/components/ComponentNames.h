#pragma once

// The class name of every component class, as scene files write it and as its type id is
// hashed from. Each class's header adds its own:
//     namespace ComponentNames { inline constexpr char TimedDestroy[] = "TimedDestroy"; }
namespace ComponentNames
{
inline constexpr char Renderer[] = "Renderer";
inline constexpr char Camera[] = "Camera";
inline constexpr char Animation3D[] = "Animation3D";
inline constexpr char Audio[] = "Audio";
inline constexpr char Collision3D[] = "Collision3D";
inline constexpr char Event[] = "Event";
inline constexpr char Light[] = "Light";
inline constexpr char ParticleSystem[] = "ParticleSystem";
inline constexpr char RigidBody[] = "RigidBody";
inline constexpr char Transform[] = "Transform";
} // namespace ComponentNames
