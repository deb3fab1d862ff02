/*
 * Builds indented object text by string concatenation: leading spaces decide which object or
 * component a line belongs to, so each fragment fits only at its own depth. The rocket and med bot
 * builders each give a whole prefab under a chosen name, and the names those prefabs are written
 * under travel in BossTestPrefabs to the arena and boss builders. The prefabs therefore come
 * first. Nothing is shared or kept between calls, and all functions are inline so that several
 * test files can include the header.
 */
#pragma once
// Readable sources of a small boss, its arena and its prefabs for the boss tests: every part the
// boss looks up by name, with simple stand-ins for projectiles and minions.

#include <string>

namespace qwtest
{

// Prefab names as the tests' WritePrefab returns them.
struct BossTestPrefabs
{
    // Each name is pasted in as a field value when a builder runs, so fill these in first; an
    // empty one leaves its field blank. Minion goes to the arena, MedBot to the boss's main
    // component, Rocket to both pods, Shell and Bullet to both guns.
    std::string Rocket, MedBot, Minion, Shell, Bullet;
};

inline std::string BossRocketSource(const std::string& name)
{
    // The two ring renderers start active while the collider starts inactive. The collider sits on
    // the child Rocket, not on the root that carries the rocket component.
    return "object " + name +
           "\n"
           "  component Enemy_Roenin_Rocket\n    LandRange = 30 30\n"
           "  object TargetIndicator\n"
           "    object Atk_Ring\n      component Renderer\n        Active = 1\n"
           "    object Atk_RingS\n      component Renderer\n        Active = 1\n"
           "  object Rocket\n"
           "    component LockOntoTarget\n"
           "    component Collision3D\n      Active = 0\n      MaskLayer = 2\n";
}

inline std::string MedBotSource(const std::string& name)
{
    // SpawnGlow starts visible and Model hidden, so a test can see the switch from one to the
    // other.
    return "object " + name +
           "\n"
           "  component Enemy_Special_MedBot\n    ArriveTime = 0.5\n    HealAmt = 50\n    SpawnSpeed = 8\n"
           "  component GenericHealth\n    Health = 30\n"
           "  component Collision3D\n    Type = 1\n    Dimensions = 1 1 1\n    MaskLayer = 10\n"
           "  object SpawnGlow\n    component Renderer\n      Active = 1\n"
           "  object Model\n    component Renderer\n      Active = 0\n";
}

// Three spots 30 apart around the origin, each looking at the centre.
inline std::string BossArenaSource(const BossTestPrefabs& p)
{
    std::string s = "object Enemy_Roenin_BossScriptedData\n"
                    "  component Enemy_Roenin_ScriptedData\n    Active = 0\n    Spawn = " +
                    p.Minion +
                    "\n    SpawnInterval = 2\n    SpawnNum = 2\n"
                    "    InLimitEventId = BossArenaRoom\n    OverLimitEventId = BossArenaFull\n";
    // spots and looks are paired by index and each look is the negated spot. InitialLookAt is
    // nested under its spot, so its position is an offset: for Spot0, -30 plus 30 gives 0, the
    // centre.
    const char* spots[] = {"-30 0 0", "30 0 0", "0 0 -30"};
    const char* looks[] = {"30 0 0", "-30 0 0", "0 0 30"};
    for (int i = 0; i < 3; ++i)
        s += std::string("  object Spot") + std::to_string(i) + "\n    position " + spots[i] +
             "\n"
             "    object SpotLeft\n      position -12 0 12\n"
             "    object SpotRight\n      position 12 0 12\n"
             "    object SpawnLoc1\n      position -14 0 10\n"
             "    object SpawnLoc2\n      position 14 0 10\n"
             "    object InitialLookAt\n      position " +
             looks[i] + "\n";
    return s;
}

// Both shoulders get identical object names, so a gun can only be told apart through its parent
// shoulder. The indent must match the depth of the shoulder's own components: six spaces make
// Pivot a child of a shoulder written at four.
inline std::string BossGunSource(const BossTestPrefabs& p, const std::string& indent)
{
    const std::string i = indent;
    return i + "object Pivot\n" + i + "  object Roenin_Gun\n" + i + "    component Enemy_Roenin_Gun\n" + i +
           "      ProjHE = " + p.Shell + "\n" + i + "      ProjBullet = " + p.Bullet + "\n" + i +
           "    component Enemy_AtkCue\n" + i + "    object Proj_Ejection_Pt\n" + i + "      position 0 0 3\n" + i +
           "    object Bullet_Ejection_Pt\n" + i + "      position 0 0 3\n" + i + "      object Flare1\n" + i +
           "        component Renderer\n" + i + "          Active = 0\n" + i + "      object Flare2\n" + i +
           "        component Renderer\n" + i + "          Active = 0\n";
}

// The indent is fixed at four spaces, so the text must follow something inside
// Roenin_UpperBody_Pivot. The pod model is a sibling of the pod, not its child.
inline std::string BossPodSource(const BossTestPrefabs& p, const char* side, const char* x)
{
    // The first literal is wrapped in std::string because two character pointers cannot be added.
    return std::string("    object Roenin_Rocketpod_") + side + "\n      position " + x +
           " 4 0\n"
           "      component Enemy_Roenin_Rocketpod\n        SalvoDuration = 1\n        RocketProj = " +
           p.Rocket +
           "\n"
           "      object Tube1\n        position 0 1 0\n"
           "      object Tube2\n        position 0 1 1\n" +
           "    object Roenin_PodModel_" + side + "\n      component Renderer\n        Active = 1\n";
}

// The boss, inactive, 50 units under the floor; extra lines go with Enemy_Roenin_Main's fields.
inline std::string BossSource(const BossTestPrefabs& p, const std::string& extraFields = "")
{
    // Order matters, since a field belongs to the component last opened above it. The extra fields
    // go in just before Collision3D, so each needs four leading spaces and a closing newline, or
    // the next component line would run into it. After the guns and pods, the laser and charge
    // sphere return to four spaces and stay on the upper body, while the cues and sounds at two
    // spaces hang from the root.
    std::string s = "object Enemy_Roenin\n  position 0 -50 0\n"
                    "  component GenericHealth\n    Active = 0\n    Health = 1000\n"
                    "  component TankDestruction\n    Active = 0\n    IsPlayer = 0\n"
                    "  component Enemy_Roenin_Main\n    Active = 0\n"
                    "    HEShellFireCD = 1\n    RocketFireCD = 2.5\n    LaserChargeTime = 1\n"
                    "    DepoweredTime = 2\n    PoweringSpeed = 4\n    FlinchRecoverSpeed = 2\n"
                    "    SweepGunRotSpeed = 4\n    IntroFlyTime = 1\n    MedBot = " +
                    p.MedBot +
                    "\n"
                    "    BossFlyingObj = SNDfly\n    BossDeathObj = SNDdeath\n"
                    "    BossPod1EventId = BossPod1\n    BossPod2EventId = BossPod2\n    BossDeadEventId = BossDead\n" +
                    extraFields +
                    "  component Collision3D\n    Active = 0\n    Type = 2\n    Dimensions = 4 6 4\n    Offset = 0 6 0\n"
                    "    MaskLayer = 1\n"
                    "  object Roenin_LowerBody_Pivot\n    component LockOntoTarget\n      RotateXAxis = 0\n"
                    "  object Roenin_UpperBody_Pivot\n    position 0 8 0\n"
                    "    component LockOntoTarget\n      RotateXAxis = 0\n      TurnSpeedYAxis = 2\n"
                    "    object Roenin_Shoulder_Left\n      position -5 0 0\n      component LockOntoTarget\n" +
                    BossGunSource(p, "      ") +
                    "    object Roenin_Shoulder_Right\n      position 5 0 0\n      component LockOntoTarget\n" +
                    BossGunSource(p, "      ") + BossPodSource(p, "Left", "-3") + BossPodSource(p, "Right", "3") +
                    "    object Roenin_LaserProj\n      position 0 1 3\n      component Enemy_Roenin_Laser\n"
                    "      object Laser\n        component Renderer\n          Active = 0\n"
                    "        component Collision3D\n          Active = 0\n          MaskLayer = 5\n"
                    "      object LaserGlow\n        object LaserGlow1\n          component Renderer\n"
                    "        object LaserGlow2\n          component Renderer\n"
                    "    object LaserChargeSphere\n      component Renderer\n        Active = 0\n"
                    "  object Roenin_Cue_BulletSweep\n    component Renderer\n      Active = 0\n"
                    "  object Roenin_Cue_Laser\n    component Renderer\n      Active = 0\n"
                    "  object SNDfly\n    component Audio\n"
                    "  object SNDdeath\n    component Audio\n";
    return s;
}

} // namespace qwtest
