#pragma once
// What both player tank controllers do alike: finding the parts of the tank's tree, the
// camera-relative input direction and hull turning rule, the push out of walls, the ground
// alignment under four probes, the main-gun shell, the death explosion and the damage overlay.
// Each step leaves everything as it is when a part it needs is missing or a matrix is singular.

#include "engine/core/audio/Audio.h"
#include "engine/core/components/CompHandle.h"
#include "engine/core/components/CustomComponent.h"
#include "engine/core/objects/GameObjectHandle.h"
#include "engine/core/physics/RigidBody.h"
#include "engine/core/objects/Transform.h"
#include "engine/base/math/Quaternion.h"
#include "engine/base/math/Vec2.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>
#include <string>

class Collision3D;
class GameObject;
class GUIImage;

// The ground probe both tank controllers use: a ray from the point straight down against the
// floor (layer 7); on a hit, true with the hit point in hit (untouched otherwise).
bool TankRaycastDown(const Vec3& point, Vec3& hit);

namespace tank
{

inline constexpr int KeyW = 0x11, KeyA = 0x1E, KeyS = 0x1F, KeyD = 0x20;
inline constexpr int KeyLeftCtrl = 0x1D, KeyG = 0x22, KeyH = 0x23;
// Below this a direction is taken as no direction at all: normalising it would give NaN.
inline constexpr float MinLength = 1e-6f;

// The object of that name in the scene; a missing one prints "<who>: no <name>; ...".
GameObjectHandle FindObject(const char* who, const char* name);
// The named transform below start, or null.
Transform* FindBelow(const Transform* start, const char* name);
Transform* TransformOf(const GameObjectHandle& handle);
// The Audio of the object of that name below own; null for an empty name or a missing object.
Audio* AudioBelow(const Transform* own, const std::string& name);
// "CollPt1" to "CollPt4" below own; empty handles for those not found.
void FindProbes(const Transform* own, CompHandle<Transform> (&probes)[4]);

// (x, 0, z) of v normalised; false when it has no horizontal length.
bool HorizontalDirection(const Vec3& v, Vec3& out);
// A new GUI image (owned by the GUIManager).
GUIImage* NewImage(const char* texture, Vec2 size, Vec2 centre, int32_t zOrder);
// value moved toward 0 by step, landing on 0 within one step.
float TowardZero(float value, float step);

// W, A, S and D relative to the camera, in the tank's frame: d is toward the camera for W, away
// for S, plus its side for A and minus it for D (W wins over S, A over D). False, and nothing
// else, when the tank's matrix is singular or the camera stands straight above the tank.
bool CameraRelativeInput(const Transform& own, const Transform& camera, Vec3& d);
// The hull's turn toward input direction d (not zero) for a camera of that local rotation:
// the yaw rate, and in dot1 the camera's local z axis against the side of d.
float TurnRate(const Vec3& d, const Quaternion& cameraLocal, float hullTurnSpeed, float dt, float& dot1);

// Moves the tank one unit a second (by the frame time) away from its contact with other (the
// contact point its own collider mine recorded, else other's centre). True when the tank was
// driving toward the contact or standing (speed x sign >= 0), so the caller stops it.
bool PushOutStep(Transform& own, const Collision3D* mine, const Collision3D& other, float speed);
// Sets the tank's rotation from the floor under the four probes; nothing when a ray misses.
void AlignToGround(Transform& own, const CompHandle<Transform> (&probes)[4]);

// Instantiates the shell prefab; when it has a Transform, places it at the muzzle, turned as
// the gun half a turn about y, on the player projectiles' layer. The shell, or null.
GameObject* FireShell(uint32_t prefab, const Transform* muzzle, const Transform* gun);
// "ExplosionMush5" at the tank.
void SpawnDeathExplosion(const Transform* own);

// The full-screen flash of a hit: shown at once, hidden after Duration seconds.
struct DamageOverlay
{
    GUIImage* Image = nullptr;
    bool Showing = false;
    float Duration = 0.15f;
    float Timer = 0.0f;

    void Build();
    // Shows the flash unless it already shows (its timer is not reset).
    void Flash();
    // While it shows: the timer runs, and at Duration it hides, the remainder kept.
    void Step(float dt);
    void Hide();
    void SetAlpha(float alpha);
};

// The parts of the tank's tree both controllers drive, found at Init, and the damage overlay.
// A controller derives from it beside its component base.
struct TankParts
{
    GameObjectHandle CameraObject, TurretObject, GunObject, HullObject, HullPivotObject;
    CompHandle<Transform> MuzzlePoint;
    CompHandle<CustomComponent> Shake;       // CameraShake of the camera
    CompHandle<CustomComponent> Destruction; // own TankDestruction
    CompHandle<Audio> DamageAudio;           // on the child named by the controller's "DamageGOName"
    CompHandle<RigidBody> Body;
    CompHandle<Transform> Own;
    CompHandle<Transform> Probes[4];
    DamageOverlay Overlay;

    // Finds the parts on and below owner (null leaves the own ones empty). A missing camera,
    // turret or gun prints one line naming who; a missing hull or pivot does only when reportHull.
    void FindParts(const char* who, const GameObject* owner, const std::string& damageGOName, bool reportHull);
    // The tank's world matrix and those below it brought up to date at once, for the parts that
    // read them later in the frame.
    void RefreshWorld();
    // With no health left (health <= 0): the death explosion, the overlay hidden and the
    // destruction begun; nothing otherwise.
    void DieWithoutHealth(int32_t health);
    // PushOutStep against other with owner's collider; when that says stop, speed and the body's
    // velocity go to 0. False, and nothing done, without other or the tank's transform.
    bool PushOutOf(const GameObject* owner, const Collision3D* other, float& speed);
    // The tank settled on the floor under its probes (AlignToGround).
    void AlignToGround();
};

} // namespace tank
