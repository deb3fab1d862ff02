#pragma once

// One name per event class, equal to the class name; its HashName is the class id.
namespace EventNames
{
inline constexpr char LevelEventType[] = "LevelEventType";
inline constexpr char PlayerEventType[] = "PlayerEventType";
inline constexpr char TriggerEventType[] = "TriggerEventType";
inline constexpr char EnemyEventType[] = "EnemyEventType";
inline constexpr char StandardGateEventType[] = "StandardGateEventType";
inline constexpr char StandardElevatorEventType[] = "StandardElevatorEventType";
inline constexpr char LaserArenaEventType[] = "LaserArenaEventType";
// Only a class id and keys, for a test component; there is no event class of this name.
inline constexpr char TestObjectEventType[] = "TestObjectEventType";
} // namespace EventNames
