#pragma once
// The volume check shared by the scenarios that watch their own object's collider.

class Component;

// True when the component's object has a Collision3D. Otherwise prints once, for this call,
// "<class> on <object>: no Collision3D on its object; nothing is counted" and returns false.
bool CheckAreaVolume(const Component& component, const char* className);
