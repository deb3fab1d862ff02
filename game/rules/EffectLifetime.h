#pragma once
// The end of the objects of enemies and their attacks and effects (a dead enemy, blasts, debris,
// damage spheres, mortar shells, a burn's flames): queued for destruction once, or once their
// time is up.

class GameObject;

// Queues the object and its subtree for destruction; nothing for null or an object already
// queued (a second call would walk its children again).
void DestroyOnce(GameObject* object);

// Takes dt off seconds; once none are left (0 or less, or not a number) the object goes as
// DestroyOnce does. True when the time has run out.
bool RunDownLifetime(float& seconds, float dt, GameObject* object);
