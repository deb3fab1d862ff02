// The ground wave's damage sphere: armed by its weapon, it hurts every enemy body it touches once
// and goes; unarmed or untouched, it goes after 0.5 s.

#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/Transform.h"
#include "game/enemies/attacks/DamageAOESphere.h"
#include "game/rules/GenericHealth.h"
#include "tests/support/ScenarioHarness.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class DamageSphereTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        engine->Collisions.SetLayerPair(2, 12);
        engine->Collisions.SetLayerPair(2, 3);
    }

    static std::string Body(const char* name, float x, int layer, const char* health)
    {
        std::string s = std::string("object ") + name + "\n  position " + std::to_string(x) +
                        " 0 0\n  component Collision3D\n    Type = 1\n    Dimensions = 0.5 0.5 0.5\n    MaskLayer = " +
                        std::to_string(layer) + "\n";
        if (*health)
            s += std::string("  component GenericHealth\n    Health = ") + health + "\n";
        return s;
    }
    static constexpr const char* Sphere = "object DmgSphere\n  component DamageAOESphere\n"
                                          "  component Collision3D\n    Type = 1\n    Dimensions = 1 1 1\n";

    float Health(const char* name) { return Find<GenericHealth>(name)->Health; }
};

// Every layer-12 body with health in the sphere loses 1 on the first continuing contact, in the
// same frame; the tank (layer 3), a body without health and one out of reach are untouched; the
// sphere goes at the end of that frame.
TEST_F(DamageSphereTest, HurtsEveryEnemyBodyInReachOnceThenGoes)
{
    LoadReadable(std::string(Sphere) + Body("TankA", 1, 12, "5") + Body("TankB", -1, 12, "0.5") +
                 Body("Player", 0.5f, 3, "7") + Body("Shell", 0, 12, "") + Body("Far", 20, 12, "5"));
    Step();
    Find<DamageAOESphere>("DmgSphere")->Arm(6.0f, Vec3(0, 0, 0));
    EXPECT_EQ(FindGameObject("DmgSphere")->GetCollision3D()->MaskLayer, DamageAOESphere::AttackLayer);
    Step(); // Enter
    EXPECT_EQ(Health("TankA"), 5.0f) << "not on the first touch";
    ASSERT_NE(FindGameObject("DmgSphere"), nullptr);
    Step(); // Stay
    EXPECT_EQ(FindGameObject("DmgSphere"), nullptr);
    EXPECT_EQ(Health("TankA"), 4.0f);
    EXPECT_EQ(Health("TankB"), 0.0f) << "never below 0";
    EXPECT_EQ(Health("Player"), 7.0f) << "the tank hurts itself through its own contacts";
    EXPECT_EQ(Health("Far"), 5.0f);
    Step(5);
    EXPECT_EQ(Health("TankA"), 4.0f);
}

// Arm puts the sphere on the attack layer at the world point, with scale radius / 2, below a
// moved parent too; a radius of 0 or less places it but leaves it harmless.
TEST_F(DamageSphereTest, ArmPlacesAndScalesByTheRadius)
{
    struct Case
    {
        float Radius;
        float Scale;
        bool Armed;
    } cases[] = {{6.0f, 3.0f, true}, {1.0f, 0.5f, true}, {0.0f, 1.0f, false}, {-4.0f, 1.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Radius);
        LoadReadable(std::string("object Wave\n  position 10 0 5\n  scale 2 2 2\n") + Sphere);
        GameObject* sphere = FindGameObject("DmgSphere");
        sphere->GetTransform()->SetParentObject(FindGameObject("Wave"));
        Step();
        auto* dmg = Find<DamageAOESphere>("DmgSphere");
        dmg->Arm(c.Radius, Vec3(12, 0, 9));
        EXPECT_EQ(dmg->Armed, c.Armed);
        EXPECT_EQ(dmg->Damage, 1);
        EXPECT_FLOAT_EQ(sphere->GetTransform()->Scale.y, c.Scale);
        Step();
        const Vec3 at = sphere->GetTransform()->GetWorldPosition();
        EXPECT_NEAR(at.x, 12.0f, 1e-4f);
        EXPECT_NEAR(at.z, 9.0f, 1e-4f);
        FindGameObject("Wave")->Destroy();
        Step();
    }
}

// Unarmed, a sphere deals nothing even in contact; armed or not, 0.5 s after it was made it is
// gone (the lifetime does not restart at arming).
TEST_F(DamageSphereTest, GoesHalfASecondAfterItWasMade)
{
    StepSeconds = 1.0 / 64.0;
    LoadReadable(std::string(Sphere) + "    MaskLayer = 2\n" + Body("TankA", 0.5f, 12, "5") +
                 "object Late\n  component DamageAOESphere\n  component Collision3D\n");
    Step(20);
    ASSERT_NE(FindGameObject("Late"), nullptr);
    Find<DamageAOESphere>("Late")->Arm(2.0f, Vec3(100, 0, 0));
    Step(11); // 31 frames: 0.484 s
    EXPECT_NE(FindGameObject("DmgSphere"), nullptr);
    EXPECT_NE(FindGameObject("Late"), nullptr);
    Step();   // 0.5 s
    EXPECT_EQ(FindGameObject("DmgSphere"), nullptr);
    EXPECT_EQ(FindGameObject("Late"), nullptr);
    EXPECT_EQ(Health("TankA"), 5.0f);
}

} // namespace
