#pragma once
// The harness of the free-aim tank tests: the tank of FreeAimScene.h loaded into the running
// scene and started, random draws for the camera shake, and the pick-up drops a heal looks for,
// registered here as plain test components while the game has none of its own.

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/input/Input.h"
#include "engine/core/physics/RigidBody.h"
#include "game/player/tank/TankController.h"
#include "tests/game/player/tank/FreeAimScene.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <string>

namespace qwtest
{

namespace DropNames
{
inline constexpr char WeaponDrop[] = "Weap_Drop";
inline constexpr char ShieldDrop[] = "DefenseDrop";
} // namespace DropNames

template <const char* Name> class DropStandIn : public GameComponent<DropStandIn<Name>, Name>
{
};

class FreeAimFixture : public ScenarioHarness
{
protected:
    void SetUp() override
    {
        // Before the engine starts, so their field tables are built with the others.
        RegisterIfMissing<DropStandIn<DropNames::WeaponDrop>>();
        RegisterIfMissing<DropStandIn<DropNames::ShieldDrop>>();
        ScenarioHarness::SetUp();
        for (int i = 0; i < 4000; ++i)
            QueueDraws({16383});
    }

    // Loads the tank (and extraScene after it) and runs the frame in which it starts.
    void LoadTank(const std::string& fields = "", const std::string& cameraFields = "",
                  const std::string& extraScene = "", const std::string& belowTurret = "")
    {
        LoadReadable(FreeAimSceneSource(fields, cameraFields, belowTurret) + extraScene);
        Step();
        Tank = Find<TankController>("TankPlayer");
        ASSERT_NE(Tank, nullptr);
    }

    RigidBody* Body() const
    {
        return static_cast<RigidBody*>(FindGameObject("TankPlayer")->GetEngineComponent(SystemIndex::RigidBody));
    }
    // Holds or releases the keys for the next frames.
    void Hold(std::initializer_list<int> keys, bool down = true)
    {
        for (int key : keys)
            SetKey(key, down);
    }
    // One press of a key: down for a frame, then up for a frame.
    void Press(int key)
    {
        SetKey(key, true);
        Step();
        SetKey(key, false);
        Step();
    }
    // Frames with the same mouse motion in each, in counts.
    void StepWithMotion(int frames, int dx, int dy)
    {
        for (int i = 0; i < frames; ++i)
        {
            SetMouseMotion(dx, dy);
            Step();
        }
    }

    // A collider of the layer with a DamageStat of that damage (none for damage < -100), far
    // from the tank so that only direct calls reach it.
    static std::string Hitter(const std::string& name, int layer, int damage, const std::string& component = "")
    {
        std::string s = "object " + name +
                        "\n  position 300 0 300\n  component Collision3D\n    MaskLayer = " + std::to_string(layer) +
                        "\n";
        if (damage >= -100)
            s += "  component DamageStat\n    Projectile Damage = " + std::to_string(damage) + "\n";
        if (!component.empty())
            s += "  component " + component + "\n";
        return s;
    }
    Collision3D* ColliderOf(const char* name) const { return FindGameObject(name)->GetCollision3D(); }

    static float Degrees(float radians) { return radians * 57.29578f; }
    // The yaw of a world direction's horizontal part, from +z toward +x.
    static float YawOf(const Vec3& v) { return std::atan2(v.x, v.z); }

    TankController* Tank = nullptr;

private:
    template <typename T> static void RegisterIfMissing()
    {
        if (!ComponentRegistry::Find(T::ClassTypeId))
            T::RegisterType();
    }
};

} // namespace qwtest
