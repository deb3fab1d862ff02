#pragma once
// Debris thrown up by a blast. At its start it makes "SpawnNumber" pieces of "Debris1", then as
// many of "Debris2" (a reference that names no cached prefab is skipped). Each piece rides a
// carrier object "DebrisParent" below the explosion: the carrier's body flies in a random
// direction within "AngleFromUpDeg" of up at a random speed from "MinSpeed" to "MaxSpeed", and
// the piece's own body spins inside it about a random axis, so the spin never bends the flight.
// After "DestroyTime" seconds the explosion goes, and every carrier and piece with it.
//
// Random draws per piece, in this order: the direction, the speed, the spin axis.

#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/base/math/Vec3.h"

#include <cstdint>

namespace ComponentNames
{
inline constexpr char Explosion_Debris[] = "Explosion_Debris";
}

class Explosion_Debris : public GameComponent<Explosion_Debris, ComponentNames::Explosion_Debris>
{
public:
    // Pieces per prefab are held to this many, so a count typed wrong in a file cannot fill the
    // scene with objects.
    static constexpr int32_t MaxPiecesPerPrefab = 100;

    // Both batches. A negative "SpawnNumber" makes no pieces. A carrier that cannot be made is
    // skipped; a prefab that builds nothing leaves an empty carrier below the explosion.
    void Init() override;
    // "DestroyTime" counts down; at 0 or less the object is queued for destruction (once).
    void Update(float dt) override;

    // "DestroyTime", "MinSpeed", "MaxSpeed", "RotationSpeedDeg", "ObjDrag", "AngleFromUpDeg",
    // "SpawnNumber", "ConstantForce", "Debris1", "Debris2" after "Active".
    static void BuildFields();

    float GetDestroyTime() const { return DestroyTime; }
    void SetDestroyTime(float value) { DestroyTime = value; }
    float GetMinSpeed() const { return MinSpeed; }
    void SetMinSpeed(float value) { MinSpeed = value; }
    float GetMaxSpeed() const { return MaxSpeed; }
    void SetMaxSpeed(float value) { MaxSpeed = value; }
    float GetRotationSpeedDeg() const { return RotationSpeedDeg; }
    void SetRotationSpeedDeg(float value) { RotationSpeedDeg = value; }
    float GetObjDrag() const { return ObjDrag; }
    void SetObjDrag(float value) { ObjDrag = value; }
    float GetAngleFromUpDeg() const { return AngleFromUpDeg; }
    void SetAngleFromUpDeg(float value) { AngleFromUpDeg = value; }
    int32_t GetSpawnNumber() const { return SpawnNumber; }
    void SetSpawnNumber(int32_t value) { SpawnNumber = value; }
    Vec3 GetConstantForce() const { return ConstantForce; }
    void SetConstantForce(const Vec3& value) { ConstantForce = value; }
    uint32_t GetDebris1() const { return Debris1; }
    void SetDebris1(uint32_t hash) { Debris1 = hash; }
    uint32_t GetDebris2() const { return Debris2; }
    void SetDebris2(uint32_t hash) { Debris2 = hash; }

    float DestroyTime = 0.0f;      // seconds left
    float MinSpeed = 0.0f;         // launch speed range of a carrier
    float MaxSpeed = 0.0f;
    float RotationSpeedDeg = 0.0f; // spin of a piece, degrees per second
    float ObjDrag = 0.0f;          // drag of a carrier's body
    float AngleFromUpDeg = 0.0f;   // the cone of launch directions about up
    int32_t SpawnNumber = 0;       // pieces per prefab
    Vec3 ConstantForce;            // of each carrier's body
    uint32_t Debris1 = 0;          // HashName of a prefab's name; 0 for none
    uint32_t Debris2 = 0;

private:
    void SpawnBatch(uint32_t prefab);
    void SpawnPiece(uint32_t prefab);
};
