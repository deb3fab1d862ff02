#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/core/objects/Transform.h"
#include "game/player/weapons/TankWeapPickUp.h"
#include "game/player/weapons/Weap_Drop.h"
#include "game/presentation/UI_CursorExtendedUI.h"
#include "game/presentation/UI_Warning_Notification.h"
#include "tests/support/ScenarioHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

constexpr int KeySpace = 0x39;

// "GunEmplacSys" with the mount, its notice, panel, Audio and layer-3 collider, and
// socketCount children; then what extra adds (drops, as a rule).
std::string MountScene(int socketCount, const std::string& extra = "")
{
    std::string s = "object GunEmplacSys\n"
                    "  component TankWeapPickUp\n"
                    "    WeapSpawnEffect = Expl_Small\n"
                    "  component UI_Warning_Notification\n"
                    "  component UI_CursorExtendedUI\n"
                    "  component Audio\n"
                    "  component Collision3D\n"
                    "    Type = 2\n"
                    "    Dimensions = 1 1 1\n"
                    "    MaskLayer = 3\n";
    for (int i = 0; i < socketCount; ++i)
        s += "  object WeapSocket" + std::to_string(i) + "\n" + (i == 3 ? "    position 0 1 0\n" : "");
    return s + extra;
}

// A drop on the mount's collider, giving the weapon prefab named.
std::string Drop(const std::string& name, const std::string& weapon)
{
    return "object " + name +
           "\n"
           "  component Collision3D\n"
           "    Type = 2\n"
           "    Dimensions = 0.5 0.5 0.5\n"
           "    MaskLayer = 8\n"
           "  component Weap_Drop\n"
           "    PickUp = " +
           weapon + "\n    Duration = -1\n";
}

class TankWeapPickUpTest : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        ScenarioHarness::SetUp();
        // The explosions' particles draw from the generator too; these tests count only the
        // draws of the mount, so the emitters stand still.
        engine->Particles.Paused = true;
        engine->Collisions.SetLayerPair(3, 8);
        ASSERT_TRUE(PrefabCache::Preload("Weap_RocketPod"));
        ASSERT_TRUE(PrefabCache::Preload("Expl_Small"));
    }
    void Load(int sockets, const std::string& extra = "")
    {
        LoadReadable(MountScene(sockets, extra));
        Step(); // the mount starts and the drops' contacts begin
        mount = Find<TankWeapPickUp>("GunEmplacSys");
        ASSERT_NE(mount, nullptr);
    }
    // One frame with SPACE newly pressed, then one with it released.
    void PressSpace()
    {
        SetKey(KeySpace, true);
        Step();
        SetKey(KeySpace, false);
        Step();
    }
    int CountNamed(const std::string& name)
    {
        int n = 0;
        for (GameObject& object : engine->Objects.Objects)
            n += object.Alive && !object.DestroyPending && object.Name == name;
        return n;
    }
    int HeldSlots()
    {
        int n = 0;
        for (const GameObjectHandle& socket : mount->Sockets)
            n += GetSocketWeapon(socket) != nullptr;
        return n;
    }
    int WeaponsHeld() { return Find<UI_CursorExtendedUI>("GunEmplacSys")->WeaponsHeld; }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(mount->InstallWeapon(HashName("Weap_RocketPod")));
        Step();
    }

    TankWeapPickUp* mount = nullptr;
};

// Slot i points at yaw 180 + 45 i degrees and sits 4 along its turned z and 2.4 down, added to
// where the scene put it; the weapons go into the lowest free slot, tripled in scale, with the
// spawn effect at the socket.
TEST_F(TankWeapPickUpTest, SocketsRingTheEmplacementAndFillFromSlotZero)
{
    Load(8);
    const float yaws[8] = {180, 225, 270, 315, 0, 45, 90, 135};
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const Transform* socket = mount->Sockets[i].Get()->GetTransform();
        EXPECT_EQ(socket->GetOwner()->GetName(), "WeapSocket" + std::to_string(i));
        const float yaw = yaws[i] * 3.14159265f / 180.0f;
        const Vec3 forward = socket->GetWorldForward();
        EXPECT_NEAR(forward.x, std::sin(yaw), 1e-5f);
        EXPECT_NEAR(forward.z, std::cos(yaw), 1e-5f);
        const Vec3 p = socket->GetWorldPosition();
        EXPECT_NEAR(p.x, 4 * std::sin(yaw), 1e-4f);
        EXPECT_NEAR(p.y, i == 3 ? -1.4f : -2.4f, 1e-4f);
        EXPECT_NEAR(p.z, 4 * std::cos(yaw), 1e-4f);
    }

    const uint32_t pod = HashName("Weap_RocketPod");
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(mount->InstallWeapon(pod));
        GameObject* weapon = GetSocketWeapon(mount->Sockets[i]);
        ASSERT_NE(weapon, nullptr) << "slot " << i << " filled next";
        EXPECT_EQ(weapon->GetName(), "Weap_RocketPod");
        EXPECT_EQ(weapon->GetTransform()->Scale, (Vec3{3, 3, 3}));
    }
    EXPECT_EQ(HeldSlots(), 4);
    EXPECT_EQ(WeaponsHeld(), 4);
    EXPECT_EQ(CountNamed("Expl_Small"), 4);
    Step();
    const Vec3 mounted = GetSocketWeapon(mount->Sockets[2])->GetTransform()->GetWorldPosition();
    EXPECT_NEAR(mounted.x, -4.0f, 1e-4f) << "slot 2 at the right of a tank facing -z";

    mount->Sockets[0].Get()->GetTransform()->GetChild(0)->GetOwner()->Destroy();
    EXPECT_TRUE(mount->HasFreeSlot()) << "a weapon going this frame frees its slot at once";
    ASSERT_TRUE(mount->InstallWeapon(pod));
    EXPECT_EQ(HeldSlots(), 4);
    EXPECT_FALSE(mount->InstallWeapon(HashName("NotAPrefab")));
    EXPECT_EQ(WeaponsHeld(), 5) << "one up per install; lowering on loss is the seller's";
}

// Fewer than eight children: the unbound sockets are not free, and mounting into them fails
// with nothing created or counted.
TEST_F(TankWeapPickUpTest, UnboundSocketsTakeNoWeapon)
{
    Load(5);
    EXPECT_TRUE(mount->Sockets[5].IsEmpty());
    Fill(5);
    const auto objects = engine->Objects.Count();
    EXPECT_FALSE(mount->HasFreeSlot());
    EXPECT_FALSE(mount->InstallWeapon(HashName("Weap_RocketPod")));
    EXPECT_FALSE(mount->InstallWeaponAt(HashName("Weap_RocketPod"), 6));
    EXPECT_EQ(engine->Objects.Count(), objects);
    EXPECT_EQ(WeaponsHeld(), 5);
}

// Installing at a slot replaces what it held with the count unchanged; slot 8 and an uncached
// prefab change nothing.
TEST_F(TankWeapPickUpTest, InstallAtReplacesTheSlotsWeapon)
{
    Load(8);
    ASSERT_TRUE(mount->InstallWeaponAt(HashName("Weap_RocketPod"), 5));
    GameObject* first = GetSocketWeapon(mount->Sockets[5]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(mount->InstallWeaponAt(HashName("Weap_RocketPod"), 5));
    EXPECT_TRUE(first->DestroyPending);
    EXPECT_EQ(first->GetTransform()->Parent, -1) << "detached before it goes";
    GameObject* second = GetSocketWeapon(mount->Sockets[5]);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(WeaponsHeld(), 1);
    EXPECT_EQ(CountNamed("Expl_Small"), 0) << "no spawn effect for a restore";

    const auto objects = engine->Objects.Count();
    EXPECT_FALSE(mount->InstallWeaponAt(HashName("Weap_RocketPod"), 8));
    EXPECT_FALSE(mount->InstallWeaponAt(HashName("NotAPrefab"), 5));
    EXPECT_EQ(engine->Objects.Count(), objects);
    EXPECT_EQ(GetSocketWeapon(mount->Sockets[5]), second);
    EXPECT_EQ(WeaponsHeld(), 1);
}

// SPACE on drops: one weapon per press however many drops are touched; a pending drop is never
// taken; full slots show the warning and keep the drop, again at every press; a drop whose
// weapon cannot be made stays and is reported once.
TEST_F(TankWeapPickUpTest, SpaceOnADropMountsItsWeaponOncePerPress)
{
    Load(8, Drop("DropA", "Weap_RocketPod") + Drop("DropB", "Weap_RocketPod") + Drop("DropC", "Weap_RocketPod"));
    FindGameObject("DropC")->Destroy();
    SetKey(KeySpace, true);
    Step(3); // held: only the first frame is a press
    SetKey(KeySpace, false);
    Step();
    EXPECT_EQ(HeldSlots(), 1);
    EXPECT_EQ(CountNamed("DropA") + CountNamed("DropB"), 1);
    PressSpace();
    EXPECT_EQ(HeldSlots(), 2);
    EXPECT_EQ(CountNamed("DropA") + CountNamed("DropB") + CountNamed("DropC"), 0);

    LoadReadable(Drop("DropD", "Weap_RocketPod"));
    Fill(6);
    Step();
    const auto* warning = Find<UI_Warning_Notification>("GunEmplacSys");
    for (int press = 0; press < 2; ++press)
    {
        SetKey(KeySpace, true);
        Step();
        EXPECT_GT(warning->Alpha, 0.9f) << "the slots-full warning, press " << press;
        SetKey(KeySpace, false);
        Step(30);
        EXPECT_EQ(CountNamed("DropD"), 1) << "the drop stays";
    }
    EXPECT_EQ(HeldSlots(), 8);

    FindGameObject("DropD")->Destroy();
    mount->InstallWeaponAt(HashName("Weap_RocketPod"), 0);
    GetSocketWeapon(mount->Sockets[0])->Destroy();
    LoadReadable(Drop("DropE", "NotAPrefab"));
    Step(2);
    BeginCapture();
    PressSpace();
    PressSpace();
    const std::string printed = EndCapture();
    EXPECT_EQ(CountNamed("DropE"), 1) << "not consumed for nothing";
    EXPECT_EQ(HeldSlots(), 7);
    size_t reports = 0;
    for (size_t at = printed.find("DropE"); at != std::string::npos; at = printed.find("DropE", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << printed;
}

// FireAll pulls every held weapon's trigger once (each pod launches a rocket), and nothing
// while firing is disabled.
TEST_F(TankWeapPickUpTest, FireAllPullsEachHeldWeaponOnce)
{
    Load(8);
    for (uint32_t slot : {1u, 4u, 7u})
        mount->InstallWeaponAt(HashName("Weap_RocketPod"), slot);
    Step();
    mount->FireAll();
    EXPECT_EQ(CountNamed("Proj_PlayerRocket"), 3);
    mount->FiringEnabled = false;
    mount->FireAll();
    EXPECT_EQ(CountNamed("Proj_PlayerRocket"), 3);
}

// A hit takes the first held weapon from the drawn slot on, wrapping past 7, with the explosion
// at its socket; with nothing held it draws, answers false and changes nothing.
TEST_F(TankWeapPickUpTest, AHitDestroysTheFirstHeldWeaponFromTheDrawnSlot)
{
    Load(8);
    ASSERT_TRUE(PrefabCache::Preload("ExplosionMush5"));
    struct Case
    {
        uint32_t held;
        int draw;
    };
    for (const Case c : {Case{0, 0}, Case{3, 4}, Case{7, 2}, Case{2, 15}, Case{5, 5}})
    {
        SCOPED_TRACE(c.held);
        mount->InstallWeaponAt(HashName("Weap_RocketPod"), c.held);
        Step();
        const int before = CountNamed("ExplosionMush5");
        QueueDraws({c.draw});
        EXPECT_TRUE(mount->DestroyRandomWeapon());
        EXPECT_EQ(HeldSlots(), 0);
        EXPECT_EQ(WeaponsHeld(), 0);
        EXPECT_EQ(CountNamed("ExplosionMush5"), before + 1);
        Step();
    }
    QueueDraws({6});
    EXPECT_FALSE(mount->DestroyRandomWeapon());
    EXPECT_EQ(TakenDraws(), 6);

    mount->InstallWeaponAt(HashName("Weap_RocketPod"), 6);
    mount->InstallWeaponAt(HashName("Weap_RocketPod"), 1);
    Step();
    GetSocketWeapon(mount->Sockets[6])->Destroy(); // sold this frame
    QueueDraws({6});
    EXPECT_TRUE(mount->DestroyRandomWeapon());
    EXPECT_EQ(GetSocketWeapon(mount->Sockets[1]), nullptr) << "the weapon already going is passed over";
}

} // namespace
