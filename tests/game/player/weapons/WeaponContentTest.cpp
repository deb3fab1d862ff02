// The weapon content holds what the code looks for: weapon roots named like their prefab files
// (the player data stores weapons by object name) and without colliders (a collider there would
// pull the trigger on every contact), the children and sounds the weapon components find by
// name, drops that name existing prefabs, and in the demo scene eight bare sockets first under
// "GunEmplacSys" and a camera that carries pitch only.

#include "engine/core/audio/Audio.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/Transform.h"
#include "game/rules/GenericHealth.h"
#include "game/player/weapons/DefenseDrop.h"
#include "game/player/weapons/DefenseShield.h"
#include "game/player/weapons/ShieldTransformUpdate.h"
#include "game/player/weapons/TankDefensePickUp.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/player/weapons/WeapPickUp_UIDesc.h"
#include "game/player/weapons/WeapSHLaser.h"
#include "game/player/weapons/Weap_Drop.h"
#include "game/player/weapons/Weap_PickUp.h"
#include "game/player/weapons/Weap_PickUp_HRocketAddOn.h"
#include "game/rules/TimedDestroy.h"
#include "game/presentation/Weap_PickUp_Rocket.h"
#include "tests/support/ScenarioHarness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Shared lookups for both fixtures below. They inspect live objects, since the tests instantiate a
// prefab or load a scene and then query the result, so what is checked is the content as the
// engine built it rather than its text.
class WeaponContentTest : public qwtest::ScenarioHarness
{
protected:
    // Gives null when no child has the name, so a caller asserts on the result before using it;
    // root itself must not be null.
    static GameObject* Below(const GameObject* root, const char* name)
    {
        const Transform* found = root->GetTransform()->FindChild(name);
        return found ? found->GetOwner() : nullptr;
    }
    // The list includes the Transform, so a bare object counts 1, not 0.
    static std::vector<Component*> Components(const GameObject* object)
    {
        std::vector<Component*> out;
        object->ListComponents(out);
        return out;
    }
    // Reads a field by its name as text, which lets a test see a value without a typed member for
    // it. The first match wins, and an unknown field gives an empty string.
    static std::string FieldText(Component* component, const std::string& field)
    {
        for (const auto& [name, text] : FieldTexts(component))
            if (name == field)
                return text;
        return "";
    }
    // The named object below root carries an Audio whose clip is a file of the build.
    static void ExpectSoundObject(const GameObject* root, const std::string& name)
    {
        SCOPED_TRACE(name);
        const GameObject* object = Below(root, name.c_str());
        // A fatal assertion returns from this helper only, which is why it is void; the calling
        // test carries on with its next check.
        ASSERT_NE(object, nullptr);
        Audio* audio = object->GetAudio();
        ASSERT_NE(audio, nullptr);
        EXPECT_TRUE(std::filesystem::exists("Assets/Sounds/" + FieldText(audio, "AudioClip")));
    }
    // Zero is turned away before the lookup, so an unset prefab field fails; any other hash must
    // resolve to a name in the cache.
    static bool Cached(uint32_t hash) { return hash != 0 && PrefabCache::FindNameByHash(hash) != nullptr; }
};

// The expectations depend on which components each root turns out to have. A failed ASSERT in the
// loop ends the whole test, so the prefabs after that one go unchecked in that run.
TEST_F(WeaponContentTest, WeaponPrefabsCarryWhatTheirComponentsLookFor)
{
    for (const char* name : {"Weap_Fire", "Weap_HS_MkIII", "Weap_Zelnnon", "Weap_RocketPod"})
    {
        SCOPED_TRACE(name);
        GameObject* root = PrefabCache::Instantiate(name);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->GetName(), name);
        EXPECT_EQ(root->GetCollision3D(), nullptr);
        const auto* desc = root->Get<WeapPickUp_UIDesc>();
        ASSERT_NE(desc, nullptr);
        EXPECT_FALSE(desc->Desc.empty());
        EXPECT_TRUE(std::filesystem::exists("Assets/Textures/" + desc->ImgName)) << desc->ImgName;

        const auto* gun = root->Get<Weap_PickUp>();
        const auto* laser = root->Get<WeapSHLaser>();
        const auto* pod = root->Get<Weap_PickUp_Rocket>();
        // Each comparison adds 0 or 1: a root with both a gun and a pod sums to 2, one with no
        // behaviour to 0, and both fail.
        EXPECT_EQ((gun != nullptr) + (laser != nullptr) + (pod != nullptr), 1) << "one weapon behaviour";
        if (gun)
        {
            EXPECT_TRUE(Cached(gun->Projectile));
            ExpectSoundObject(root, gun->FireGOName);
        }
        if (pod)
        {
            EXPECT_TRUE(Cached(pod->Projectile));
        }
        // The add-on is only accepted beside a Weap_PickUp on the same root, and its rocket model
        // is found by name and must be drawable.
        if (root->Get<Weap_PickUp_HRocketAddOn>())
        {
            ASSERT_NE(gun, nullptr);
            const GameObject* model = Below(root, "sharkrocketmodel");
            ASSERT_NE(model, nullptr);
            EXPECT_NE(model->GetRenderer(), nullptr);
        }
        if (laser)
        {
            for (const char* part : {"LaserTracer11", "LaserTracer12", "LaserFire11", "LaserFire12"})
            {
                const GameObject* child = Below(root, part);
                ASSERT_NE(child, nullptr) << part;
                EXPECT_NE(child->GetRenderer(), nullptr) << part;
                EXPECT_EQ(child->GetCollision3D(), nullptr) << part << ": the laser gives it its collider";
            }
            ExpectSoundObject(root, laser->FireGOName);
            ExpectSoundObject(root, laser->ChargeGOName);
        }
    }
}

TEST_F(WeaponContentTest, DropsNameTheirPrefabsAndTheShieldBubbleCarriesItsParts)
{
    struct Case
    {
        const char* drop;
        const char* gives;
    };
    for (const Case c : {Case{"Drop_Temp_Fire", "Weap_Fire"}, Case{"Drop_HS_MkIII", "Weap_HS_MkIII"},
                         Case{"Drop_Temp_Zelnnon", "Weap_Zelnnon"}, Case{"Drop_RocketPod", "Weap_RocketPod"},
                         Case{"Drop_Temp_Shield", "Shield_Bubble"}})
    {
        SCOPED_TRACE(c.drop);
        const GameObject* drop = PrefabCache::Instantiate(c.drop);
        ASSERT_NE(drop, nullptr);
        ASSERT_NE(drop->GetCollision3D(), nullptr);
        EXPECT_EQ(drop->GetCollision3D()->MaskLayer, 8);
        const Weap_Drop* weapon = drop->Get<Weap_Drop>();
        const DefenseDrop* shield = drop->Get<DefenseDrop>();
        // Needed before the next line, which reads the shield drop whenever there is no weapon
        // drop. For Drop_Temp_Shield weapon is null, so shield->PickUp is the value compared.
        ASSERT_TRUE(weapon || shield);
        EXPECT_EQ(weapon ? weapon->PickUp : shield->PickUp, HashName(c.gives));
        // Equal hashes only show that the drop carries the expected name; this shows that a prefab
        // of that name is really in the cache.
        EXPECT_TRUE(Cached(HashName(c.gives)));
    }

    const GameObject* bubble = PrefabCache::Instantiate("Shield_Bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(Components(bubble).size(), 1u) << "a bare root that ShieldTransformUpdate moves";
    // Renderer, collider and DefenseShield must share this child: a knocked-out shield switches
    // off the Renderer and Collision3D of its own object, as RocketsAndShieldsTest checks, and
    // layer 14 is the one its shields use.
    const GameObject* sphere = Below(bubble, "ShieldSphere");
    ASSERT_NE(sphere, nullptr);
    EXPECT_NE(sphere->GetRenderer(), nullptr);
    ASSERT_NE(sphere->GetCollision3D(), nullptr);
    EXPECT_EQ(sphere->GetCollision3D()->MaskLayer, 14);
    EXPECT_NE(sphere->Get<DefenseShield>(), nullptr);
    EXPECT_NE(sphere->Get<ShieldTransformUpdate>(), nullptr);

    const GameObject* spark = PrefabCache::Instantiate("Fx_WeapSpawn");
    ASSERT_NE(spark, nullptr);
    EXPECT_NE(spark->Get<TimedDestroy>(), nullptr) << "the spawn effect goes by itself";
}

// Runs the same lookups against the demo scene instead of single prefabs.
class WeaponDemoSceneContent : public WeaponContentTest
{
protected:
    void SetUp() override
    {
        // Set ahead of the base SetUp so that the scene name is already in place when the harness
        // starts.
        FirstScene = "Assets\\Scenes\\player_iso_demo.scn";
        WeaponContentTest::SetUp();
    }
};

TEST_F(WeaponDemoSceneContent, TheEmplacementHasEightSocketsFirstAndTheCameraPitchOnly)
{
    const GameObject* emplacement = FindGameObject("GunEmplacSys");
    ASSERT_NE(emplacement, nullptr);
    const Transform* t = emplacement->GetTransform();
    // More children may follow the sockets, but fewer than eight would make the GetChild calls
    // below run past the end, hence the fatal check.
    ASSERT_GE(t->GetChildren().size(), 8u);
    for (int32_t i = 0; i < 8; ++i)
    {
        const GameObject* socket = t->GetChild(i)->GetOwner();
        // Order matters as well as presence: the mount takes child i as slot i and turns it to yaw
        // 180 + 45 i. Child 2 gets yaw 270, which places it at x = -4, so swapped children would
        // swap the slots' directions.
        EXPECT_EQ(socket->GetName(), "WeapSocket" + std::to_string(i));
        EXPECT_EQ(Components(socket).size(), 1u) << "a socket is a bare transform";
        EXPECT_TRUE(socket->GetTransform()->GetChildren().empty()) << "and starts empty";
    }
    const auto* mount = emplacement->Get<TankWeapPickUp>();
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->WeapSpawnEffect, HashName("Fx_WeapSpawn"));
    ASSERT_NE(emplacement->GetCollision3D(), nullptr);
    // TankWeapPickUpTest enables contacts between layers 3 and 8 for picking up; this is the
    // mount's side of that pair, and the drops checked below are the other.
    EXPECT_EQ(emplacement->GetCollision3D()->MaskLayer, 3);

    const Quaternion camera = FindGameObject("PlayerTankCam")->GetTransform()->Rotation;
    // A turn about x alone leaves y and z at zero: a pitch of 30 degrees gives x = 0.259 and w =
    // 0.966. A yaw of 90 degrees would put 0.707 into y and fail. Rotation is the camera's own
    // value, not combined with a parent's.
    EXPECT_NEAR(camera.y, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.z, 0.0f, 1e-6f);

    const GameObject* dummy = FindGameObject("Dummy");
    ASSERT_NE(dummy, nullptr);
    // Layer 1 is one of the two layers in which the rocket's search finds targets, so the dummy
    // can be homed on.
    EXPECT_EQ(dummy->GetCollision3D()->MaskLayer, 1);
    EXPECT_NE(dummy->Get<GenericHealth>(), nullptr);
    // Layer 2 is the layer whose contact knocks a DefenseShield out.
    EXPECT_EQ(FindGameObject("ShieldTester")->GetCollision3D()->MaskLayer, 2);
    for (const char* drop : {"Drop_HS_MkIII", "Drop_Temp_Fire", "Drop_RocketPod", "Drop_Temp_Zelnnon"})
    {
        SCOPED_TRACE(drop);
        const GameObject* object = FindGameObject(drop);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetCollision3D()->MaskLayer, 8);
        EXPECT_TRUE(Cached(object->Get<Weap_Drop>()->PickUp));
    }
    // The shield drop stands outside the loop because its prefab hash is in a DefenseDrop, not a
    // Weap_Drop.
    EXPECT_TRUE(Cached(FindGameObject("Drop_Temp_Shield")->Get<DefenseDrop>()->PickUp));
    EXPECT_NE(FindGameObject("TankPlayer")->Get<TankDefensePickUp>(), nullptr);
}

} // namespace
