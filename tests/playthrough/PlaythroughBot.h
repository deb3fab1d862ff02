#pragma once
// The bot that plays the game from its start as a player would, on the null devices: the scene
// "Init.stn" names, the logos, the title and the main menu's Start, then each level along a route
// of its own. It holds the driving keys towards the next point of the route, keeps the cursor on
// the nearest enemy and fires; at a plate it stops and shoots the target the plate raises until
// the gate opens. It never moves the tank itself; where it cannot get past a point in time it puts
// the tank down at that point, counts it and says so (the goal is never).
//
// With handicaps it plays as a new player does: it notices an enemy only some time after the
// enemy comes on screen within its range (or into range just after a hit), its aim is off by a
// few degrees (a seeded draw, renewed every half second), and where it cannot get past a point
// in time it is stuck: the level is lost, as it is when the tank is destroyed.

#include "engine/app/Engine.h"
#include "engine/base/math/Matrix4.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/objects/GameObjectManager.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/scene/SceneReader.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/core/settings/StartSettings.h"
#include "engine/core/util/ValueStore.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "engine/graphics/gui/MenuManager.h"
#include "engine/platform/system/Random.h"
#include "game/levels/CheckPointSystem.h"
#include "game/rules/LevelGameData.h"
#include "game/levels/gates/StandardGate.h"
#include "game/levels/lifts/StandardElevator.h"
#include "game/player/tank/TankCommon.h"
#include "game/player/tank/TankController.h"
#include "game/player/tank/TankControllerIso.h"
#include "game/front/mainmenu/MainMenuMgr.h"
#include "tests/support/ScenarioHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace playthrough
{

inline constexpr int kEnterKey = 28;
// Enemies further than this are left alone; the iso camera shows about that much around the tank.
inline constexpr float kEngageRange = 30.0f;
inline constexpr float kArriveRadius = 2.0f;
inline constexpr int kBodyLayer = 12;
// SteerTowards keeps the keys it holds while they lead this close (in cosine) to the best pair.
inline constexpr float kSteerHold = 0.08f;
// What each won level adds to the difficulty, in percent (the level managers' default).
inline constexpr float kWinDifficultyRaise = 10.0f;

enum class Action
{
    Drive,    // to the point
    OpenGate, // to the point (a plate), then shoot the raised target until the gate opens
    RideLift, // to the point (on the lift), then stay on it, engaging, until it stops at Height
    Wait,     // to the point, then stand there until Until holds, for Seconds at most
};

struct Waypoint
{
    float X = 0.0f;
    float Z = 0.0f;
    Action Kind = Action::Drive;
    const char* Gate = nullptr;
    const char* Lift = nullptr; // RideLift: the lift's object and its local y to stop at
    float Height = 0.0f;
    float Seconds = 0.0f;
    // Wait: what the tank waits for; without it, it stands there for Seconds.
    std::function<bool()> Until = nullptr;
};

struct LevelRoute
{
    const char* Scene;
    const char* Next; // where its win leads
    std::vector<Waypoint> Path;
    // When set, the path comes from the level as loaded (a generated map), once it has started.
    std::function<std::vector<Waypoint>()> Plan = nullptr;
};

// The shore: the plate and its target at the first gate, the checkpoint, the ambush strips, the
// laser fence, the blade yard, the last ambush and the lit arch.
inline const LevelRoute kLevel1{"level1.scn",
                         "level2.scn",
                         {{0, 12},
                          {0, 30, Action::OpenGate, "Gate_A"},
                          {0, 46},
                          {8, 52},
                          {0, 64},
                          {0, 84},
                          {0, 100},
                          {0, 112},
                          {0, 128},
                          {0, 146},
                          {0, 160},
                          {0, 178},
                          {0, 193}}};

// The compound: three rooms, each door opened from its plate and target.
inline const LevelRoute kLevel2{"level2.scn",
                         "arena.scn",
                         {{0, 14},
                          {0, 28, Action::OpenGate, "Gate_R1"},
                          {0, 46},
                          {0, 70},
                          {0, 88, Action::OpenGate, "Gate_R2"},
                          {0, 106},
                          {0, 130},
                          {0, 148, Action::OpenGate, "Gate_R3"},
                          {0, 166},
                          {0, 180},
                          {0, 193}}};

inline std::string InitScene()
{
    StartSettings settings;
    ReadStartSettingsFile("Init.stn", settings);
    return settings.FirstScene;
}

inline constexpr float kPi = 3.14159265f;

// The angle brought into -pi to pi.
inline float WrapAngle(float a)
{
    while (a > kPi)
        a -= 2.0f * kPi;
    while (a < -kPi)
        a += 2.0f * kPi;
    return a;
}

inline Vec3 Flat(Vec3 v)
{
    v.y = 0.0f;
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    return length > 1e-6f ? Vec3{v.x / length, 0.0f, v.z / length} : Vec3{};
}

// The levels in the order a run from the start wins them.
inline const char* const kLevelOrder[] = {"level1.scn", "level2.scn", "arena.scn", "laserlevel.scn", "level3.scn"};

// How many levels a run from the start wins before it reaches the scene (0 for any other scene);
// the boss level comes after the shore, whose road leads there.
inline int LevelsBefore(const std::string& scene)
{
    if (scene == "bosslevel.scn")
        return 1;
    const auto* found = std::find(std::begin(kLevelOrder), std::end(kLevelOrder), scene);
    return found == std::end(kLevelOrder) ? 0 : int(found - std::begin(kLevelOrder));
}

// How the bot falls short of a perfect player; the defaults are none.
struct Handicaps
{
    float ReactionSeconds = 0.0f; // from an enemy coming on screen to the bot answering it
    float AimErrorDegrees = 0.0f; // the largest error of the aim, either way
    bool PutDowns = true;         // a tank that cannot get on is put down at its next point
    unsigned Seed = 0;            // the aim's draws and the game's random source (0: the bot's fixed start)
};

// A new player: late by 0.4 s, a few degrees off, and never helped on.
inline Handicaps NewPlayerHandicaps(unsigned seed)
{
    return {0.4f, 4.0f, false, seed};
}

// A level played out: won, or how it was lost.
struct LevelOutcome
{
    bool Won = false;
    std::string Why;
};

class PlaythroughBot : public qwtest::ScenarioHarness
{
protected:
    void SetUp() override
    {
        // The first checkpoint of a run saves the scene over the file the checkpoint tests read.
        CheckPointSystem::FirstStart = false;
        FirstScene = StartScene.empty() ? InitScene() : "Assets\\Scenes\\" + StartScene;
        ScenarioHarness::SetUp();
        // Menus, spawners and enemies draw freely, from a fixed start.
        platform::SetGameRandSource(nullptr);
        platform::GameSRand(Player.Seed ? Player.Seed : 45u);
        AimDraws.seed(Player.Seed);
        AimError = 0.0f;
        NextAimDraw = 0;
        Sightings.clear();
        Hits.clear();
        LastHealth = -1;
        LastHitFrame = -1000000;
        Failure.clear();
        // The difficulty outlives the engine; a run that starts in a level meets it as a run from
        // the start would, raised once for each level won before.
        LevelGameData* difficulty = LevelGameData::Instance();
        difficulty->Reset();
        for (int i = LevelsBefore(StartScene); i > 0; --i)
            difficulty->RaiseForWin(kWinDifficultyRaise);
    }

    void TearDown() override
    {
        // A run skipped before its engine started has no keys to let go.
        if (engine)
            Release();
        ScenarioHarness::TearDown();
        // The store prints a line for every value it destroys.
        testing::internal::CaptureStdout();
        for (const char* key : {"P_Coins", "Gun_0", "Gun_1", "Gun_2", "Gun_3", "Gun_4", "Gun_5", "Gun_6", "Gun_7"})
            if (ValueStore::Instance().Contains(key))
                ValueStore::Instance().Erase(key);
        testing::internal::GetCapturedStdout();
    }

    bool InScene(const std::string& file) const
    {
        return GetSceneName() == "Assets\\Scenes\\" + file && !engine->Objects.LoadRequest;
    }

    bool StepUntilScene(const std::string& file, int limit)
    {
        for (int i = 0; i < limit && !InScene(file); ++i)
            Step();
        return InScene(file);
    }

    void ClickAt(float x, float y)
    {
        SetMouse(int(x), int(y));
        Step(3);
        SetButton(0, true);
        Step();
        SetButton(0, false);
        Step();
    }

    // The logos, the title's Enter and the main menu's Start.
    void StartANewGame()
    {
        EXPECT_EQ(GetSceneName(), "Assets\\Scenes\\logo.scn");
        ASSERT_TRUE(StepUntilScene("FinalMainMenu.scn", 1500)) << GetSceneName();
        auto* menu = Find<MainMenuMgr>("MenuManager");
        ASSERT_NE(menu, nullptr);
        Step(10);
        SetKey(kEnterKey, true);
        Step();
        SetKey(kEnterKey, false);
        Step(100);
        ASSERT_FALSE(menu->OnTitle);
        ASSERT_NE(menu->StartGameButton, nullptr);
        ClickAt(menu->StartGameButton->Position.x, menu->StartGameButton->Position.y);
        ASSERT_TRUE(menu->StartRequested);
    }

    // The window pixel whose mouse ray meets the turret's plane at the point (x, z): where the
    // turret turns to. False when the point is behind the camera.
    static bool PixelOf(float x, float y, float z, int& px, int& py)
    {
        const CameraView view = CurrentCameraView();
        const Matrix4 m = Matrix4Transpose(Matrix4PerspectiveFov(view.FieldOfView, DisplaySettings::Aspect,
                                                                 view.NearClip, view.FarClip)) *
                          Matrix4CameraView(view.Eye, view.Eye + view.Forward, view.Up);
        const float p[4] = {x, y, z, 1.0f};
        float c[4] = {};
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                c[row] += m.At(row, k) * p[k];
        if (!(c[3] > 1e-4f))
            return false;
        px = int(std::lround((c[0] / c[3] + 1.0f) * 0.5f * float(DisplaySettings::Width)));
        py = int(std::lround((1.0f - c[1] / c[3]) * 0.5f * float(DisplaySettings::Height)));
        return true;
    }

    // The nearest live enemy body within range across the ground and within maxRise above or
    // below, or null. A late bot sees only the enemies it has seen for its reaction time; a bot
    // that sees less gives its own.
    virtual const Collision3D* NearestEnemy(const Vec3& from, float range = kEngageRange, float maxRise = 1e30f) const
    {
        const int late = int(std::lround(Player.ReactionSeconds / StepSeconds));
        const Collision3D* best = nullptr;
        float bestDistance = range;
        for (GameObject& object : engine->Objects.Objects)
        {
            if (!object.Alive || object.DestroyPending)
                continue;
            const Collision3D* c = object.GetCollision3D();
            if (!c || !c->IsActive() || c->GetMaskLayer() != kBodyLayer)
                continue;
            const Vec3 d = Matrix4GetTranslation(c->GetWorldMatrix()) - from;
            const float distance = std::sqrt(d.x * d.x + d.z * d.z);
            if (std::fabs(d.y) < maxRise && distance < range && late > 0)
            {
                // It is seen once it is on the screen, or anywhere in range just after a hit (the
                // player looks round for the shooter); out of range for a frame, it is a new
                // sighting when it comes back.
                Sighting& seen = Sightings[c];
                if (seen.Last < Frame - 1)
                {
                    const Vec3 p = Matrix4GetTranslation(c->GetWorldMatrix());
                    int px = -1;
                    int py = -1;
                    const bool onScreen = PixelOf(p.x, p.y, p.z, px, py) && px >= 0 && py >= 0 &&
                                          px < DisplaySettings::Width && py < DisplaySettings::Height;
                    if (!onScreen && Frame - LastHitFrame > int(1.5 / StepSeconds))
                        continue;
                    seen.First = Frame;
                }
                seen.Last = Frame;
                if (Frame - seen.First < late)
                    continue;
            }
            if (std::fabs(d.y) < maxRise && distance < bestDistance)
            {
                bestDistance = distance;
                best = c;
            }
        }
        return best;
    }

    // The point turned about the one aimed from by the aim's present error.
    Vec3 Misaimed(const Vec3& point, const Vec3& from)
    {
        if (Player.AimErrorDegrees <= 0.0f)
            return point;
        if (Frame >= NextAimDraw)
        {
            std::uniform_real_distribution<float> error(-Player.AimErrorDegrees, Player.AimErrorDegrees);
            AimError = error(AimDraws) * kPi / 180.0f;
            NextAimDraw = Frame + int(0.5 / StepSeconds);
        }
        const float c = std::cos(AimError);
        const float s = std::sin(AimError);
        const Vec3 d = point - from;
        return from + Vec3{d.x * c + d.z * s, d.y, -d.x * s + d.z * c};
    }

    // The tank's health, from whichever controller it has; -1 without one that has started.
    int PlayerHealth() const
    {
        if (const auto* iso = Find<TankControllerIso>("TankPlayer"))
            return iso->Started ? std::max(0, int(iso->GetTankHealth())) : -1;
        if (const auto* free = Find<TankController>("TankPlayer"))
            return free->Started ? std::max(0, int(free->GetTankHealth())) : -1;
        return -1;
    }

    // The tank's health is gone; Failure says where and what last hit it.
    bool Destroyed()
    {
        if (PlayerHealth() != 0)
            return false;
        if (Failure.empty())
        {
            const Transform* tank = Tank();
            const Vec3 at = tank ? tank->GetWorldPosition() : Vec3{};
            char text[160];
            std::snprintf(text, sizeof text, "destroyed at (%.0f, %.0f); ", at.x, at.z);
            Failure = text + HitsText();
        }
        return true;
    }

    // The last hits on the tank, each with the enemy nearest to it then.
    std::string HitsText() const
    {
        std::string text = "hits:";
        for (const std::string& hit : Hits)
            text += " " + hit;
        return text;
    }

    // Every frame: a drop of the tank's health is written down with the nearest enemy.
    void AfterFrame() override
    {
        if (!engine || PlayingScene.empty())
            return;
        const int health = PlayerHealth();
        if (health >= 0 && LastHealth > health)
            if (const Transform* tank = Tank())
            {
                const Vec3 at = tank->GetWorldPosition();
                std::string enemy = "no enemy body left";
                float nearest = 1e30f;
                for (GameObject& object : engine->Objects.Objects)
                {
                    const Collision3D* c = object.Alive && !object.DestroyPending ? object.GetCollision3D() : nullptr;
                    if (!c || !c->IsActive() || c->GetMaskLayer() != kBodyLayer)
                        continue;
                    const Vec3 d = Matrix4GetTranslation(c->GetWorldMatrix()) - at;
                    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
                    if (distance < nearest)
                    {
                        nearest = distance;
                        const Transform* t = object.GetTransform();
                        const Transform* parent = t ? t->GetParent() : nullptr;
                        enemy = (parent && parent->GetOwner() ? parent->GetOwner()->Name + "/" : std::string()) +
                                object.Name;
                    }
                }
                char text[200];
                std::snprintf(text, sizeof text, "[%.1fs at (%.0f, %.0f) %d->%d, %s %.0f off]",
                              (Frame - PlayStartFrame) * StepSeconds, at.x, at.z, LastHealth, health, enemy.c_str(),
                              nearest < 1e29f ? nearest : 0.0f);
                Hits.push_back(text);
                LastHitFrame = Frame;
                if (Hits.size() > 4)
                    Hits.erase(Hits.begin());
            }
        LastHealth = health;
    }

    // The nearest object of the name, or null.
    Transform* Nearest(const std::string& name, const Vec3& from) const
    {
        Transform* best = nullptr;
        float bestDistance = 1e30f;
        for (GameObject* object : Named(name))
        {
            Transform* t = object->GetTransform();
            if (!t || object->DestroyPending)
                continue;
            const Vec3 d = t->GetWorldPosition() - from;
            if (Vec3LengthSquared(d) < bestDistance)
            {
                bestDistance = Vec3LengthSquared(d);
                best = t;
            }
        }
        return best;
    }

    Transform* Tank() const { return TransformOf("TankPlayer"); }

    // The cursor onto the world point at the turret's height, the button held while firing.
    void AimAt(const Vec3& point, bool fire)
    {
        const Transform* turret = TransformOf("PlayerTankTurret");
        const float y = turret ? turret->GetWorldPosition().y : point.y;
        const Vec3 aimed = turret ? Misaimed(point, turret->GetWorldPosition()) : point;
        int px = 0;
        int py = 0;
        if (PixelOf(aimed.x, y, aimed.z, px, py))
            SetMouse(px, py);
        SetButton(0, fire);
    }

    // The nearest enemy under the cursor and fired at; with none, the cursor ahead and still. A
    // level whose tank aims another way gives its own.
    virtual void Engage(const Vec3& tank, const Vec3& ahead)
    {
        if (const Collision3D* enemy = NearestEnemy(tank))
        {
            AimAt(Matrix4GetTranslation(enemy->GetWorldMatrix()), true);
            ++FiringFrames;
        }
        else
            AimAt(tank + ahead * 8.0f, false);
    }

    // The key pair (of W/S and A/D) whose camera-relative heading lies closest to the direction.
    void SteerTowards(const Vec3& direction)
    {
        const CameraView view = CurrentCameraView();
        const Vec3 forward = Flat(view.Forward);
        const Vec3 right = Flat(view.Right);
        int bestW = 0;
        int bestD = 0;
        float bestDot = -2.0f;
        for (int w = -1; w <= 1; ++w)
            for (int d = -1; d <= 1; ++d)
            {
                if (w == 0 && d == 0)
                    continue;
                const float dot = Vec3Dot(Flat(forward * float(w) + right * float(d)), direction);
                if (dot > bestDot)
                {
                    bestDot = dot;
                    bestW = w;
                    bestD = d;
                }
            }
        // A heading between two key pairs would flip the keys every frame, which a player never
        // does; a hull that flips at its turn may hold a course straight away from the point.
        if (HeldW != 0 || HeldD != 0)
            if (Vec3Dot(Flat(forward * float(HeldW) + right * float(HeldD)), direction) > bestDot - kSteerHold)
            {
                bestW = HeldW;
                bestD = HeldD;
            }
        HeldW = bestW;
        HeldD = bestD;
        SetKey(tank::KeyW, bestW > 0);
        SetKey(tank::KeyS, bestW < 0);
        SetKey(tank::KeyD, bestD > 0);
        SetKey(tank::KeyA, bestD < 0);
    }

    void Release()
    {
        HeldW = HeldD = 0;
        for (int key : {tank::KeyW, tank::KeyA, tank::KeyS, tank::KeyD})
            SetKey(key, false);
        SetButton(0, false);
    }

    bool GateOpen(const char* gate) const
    {
        const auto* g = Find<StandardGate>(gate);
        return g && (g->GetGateState() == "OPENING" || g->GetGateState() == "OPENED");
    }

    // Drives to the point, engaging on the way; false when the tank is gone or destroyed. Past
    // the time the drive should take, the tank is put down at the point and Placed counts it; a
    // bot without put-downs is stuck there (false).
    bool DriveTo(const Waypoint& point)
    {
        const Vec3 goal{point.X, 0.0f, point.Z};
        const Transform* start = Tank();
        if (!start)
            return Fail("the tank is gone");
        const Vec3 from = start->GetWorldPosition();
        const float length = std::sqrt((goal.x - from.x) * (goal.x - from.x) + (goal.z - from.z) * (goal.z - from.z));
        // Three times the drive at top speed, and time for a fight on the way.
        const int limit = int((length / 12.0f * 3.0f + 8.0f) / StepSeconds);
        for (int i = 0; i < limit; ++i)
        {
            if (LevelLeft())
                return true;
            if (Destroyed())
                return false;
            Transform* tank = Tank();
            if (!tank)
                return Fail("the tank is gone");
            const Vec3 at = tank->GetWorldPosition();
            const Vec3 to = Flat(goal - at);
            const float dx = goal.x - at.x;
            const float dz = goal.z - at.z;
            if (dx * dx + dz * dz < kArriveRadius * kArriveRadius)
                return true;
            SteerTowards(to);
            Engage(at, to);
            Step();
        }
        Transform* tank = Tank();
        if (!tank)
            return Fail("the tank is gone");
        if (!Player.PutDowns)
        {
            const Vec3 at = tank->GetWorldPosition();
            char text[160];
            std::snprintf(text, sizeof text, "stuck at (%.0f, %.0f) on the way to (%g, %g); ", at.x, at.z, point.X,
                          point.Z);
            return Fail(text + HitsText());
        }
        ++Placed;
        std::printf("playthrough: %s: the tank could not get to (%g, %g) in time; put down there\n",
                    GetSceneName().c_str(), point.X, point.Z);
        tank->SetWorldPosition({point.X, tank->GetWorldPosition().y, point.Z});
        tank->Dirty = 1;
        return true;
    }

    // Notes why the level is lost (the first reason holds); false.
    bool Fail(const std::string& why)
    {
        if (Failure.empty())
            Failure = why;
        return false;
    }

    // On the plate: the tank stops and shoots the nearest target until the gate opens.
    bool OpenGate(const Waypoint& point)
    {
        Release();
        const int limit = int(15.0f / StepSeconds);
        for (int i = 0; i < limit; ++i)
        {
            if (GateOpen(point.Gate))
            {
                SetButton(0, false);
                return true;
            }
            if (Destroyed())
                return false;
            const Transform* tank = Tank();
            if (!tank)
                return Fail("the tank is gone");
            const Vec3 at = tank->GetWorldPosition();
            const Collision3D* enemy = NearestEnemy(at);
            if (const Transform* target = Nearest("SwitchOpener", at); target && !enemy)
            {
                AimAt(target->GetWorldPosition(), true);
            }
            else
                Engage(at, {0.0f, 0.0f, 1.0f});
            Step();
        }
        return GateOpen(point.Gate) || Fail(std::string(point.Gate) + " stays shut");
    }

    // On the lift: the tank kept near its middle and engaging until the lift stops at the height.
    bool RideLift(const Waypoint& point)
    {
        Release();
        const int limit = int(180.0f / StepSeconds);
        for (int i = 0; i < limit; ++i)
        {
            const auto* lift = Find<StandardElevator>(point.Lift);
            const Transform* deck = TransformOf(point.Lift);
            if (!lift || !deck)
                return Fail(std::string("no lift ") + point.Lift);
            if (lift->State == LiftState::STOPPED && std::fabs(deck->Position.y - point.Height) < 1e-3f)
            {
                Release();
                return true;
            }
            if (Destroyed())
                return false;
            const Transform* tank = Tank();
            if (!tank)
                return Fail("the tank is gone");
            const Vec3 at = tank->GetWorldPosition();
            const Vec3 middle = deck->GetWorldPosition();
            const float dx = middle.x - at.x;
            const float dz = middle.z - at.z;
            if (dx * dx + dz * dz > kArriveRadius * kArriveRadius)
                SteerTowards(Flat(middle - at));
            else
                for (int key : {tank::KeyW, tank::KeyA, tank::KeyS, tank::KeyD})
                    SetKey(key, false);
            Engage(at, {0.0f, 0.0f, 1.0f});
            Step();
        }
        return Fail(std::string(point.Lift) + " never stops at its height");
    }

    // The level being played has asked for its next scene (or is gone): no more driving there.
    bool LevelLeft() const { return !PlayingScene.empty() && !InScene(PlayingScene); }

    // At the point: the tank stops and fights from there until the point's condition holds, or
    // for its time; true as well once the level has asked for its next scene.
    bool WaitAt(const Waypoint& point)
    {
        Release();
        const int limit = int(point.Seconds / StepSeconds);
        for (int i = 0; i < limit; ++i)
        {
            if ((point.Until && point.Until()) || LevelLeft())
                break;
            if (Destroyed())
                return false;
            const Transform* tank = Tank();
            if (!tank)
                return Fail("the tank is gone");
            Engage(tank->GetWorldPosition(), {0.0f, 0.0f, 1.0f});
            Step();
        }
        SetButton(0, false);
        char text[96];
        std::snprintf(text, sizeof text, "waited in vain at (%g, %g)", point.X, point.Z);
        return LevelLeft() || !point.Until || point.Until() || Fail(text);
    }

    // The level from its first frame to the next scene: every point of its route in turn.
    void Play(const LevelRoute& route)
    {
        SCOPED_TRACE(route.Scene);
        const LevelOutcome outcome = TryLevel(route);
        ASSERT_TRUE(outcome.Won) << outcome.Why;
    }

    // The level played from its first frame: won once it leads to its next scene; otherwise the
    // outcome says how it was lost.
    LevelOutcome TryLevel(const LevelRoute& route)
    {
        Failure.clear();
        Hits.clear();
        LastHealth = -1;
        if (!StepUntilScene(route.Scene, 900))
            return {false, "never in " + std::string(route.Scene) + "; now in " + GetSceneName()};
        PlayingScene = route.Scene;
        PlayStartFrame = Frame;
        for (int i = 0; i < 300 && !Tank(); ++i)
            Step();
        if (!Tank())
            return {false, "no tank"};
        const int before = Placed;
        const int firstFrame = Frame;
        const int firing = FiringFrames;
        // The fade-in and the first lines of the briefing.
        Step(25);
        const std::vector<Waypoint> path = route.Plan ? route.Plan() : route.Path;
        if (path.empty())
            return {false, "no route through " + std::string(route.Scene)};
        for (const Waypoint& point : path)
        {
            if (LevelLeft())
                break;
            const bool on = DriveTo(point) && (point.Kind != Action::OpenGate || OpenGate(point)) &&
                            (point.Kind != Action::RideLift || RideLift(point)) &&
                            (point.Kind != Action::Wait || WaitAt(point));
            if (!on)
            {
                Release();
                PlayingScene.clear();
                return {false, Failure};
            }
        }
        Release();
        // The win: the exit script, the fade-out and the loading scene.
        bool won = false;
        for (int i = 0; i < 1200 && !won; ++i)
        {
            if (const Transform* tank = Tank(); tank && InScene(route.Scene))
            {
                if (Destroyed())
                    break;
                Engage(tank->GetWorldPosition(), {0.0f, 0.0f, 1.0f});
            }
            else
                SetButton(0, false);
            Step();
            won = InScene(route.Next);
        }
        SetButton(0, false);
        PlayingScene.clear();
        if (!won)
            return {false, Failure.empty()
                               ? "the exit of " + std::string(route.Scene) + " leads nowhere; now in " + GetSceneName()
                               : Failure};
        std::printf("playthrough: %s won in %d frames, %d of them firing at enemies; the tank put down %d time(s)\n",
                    route.Scene, Frame - firstFrame, FiringFrames - firing, Placed - before);
        return {true, ""};
    }

    // The scene the run starts in, a file of the scenes folder; empty: the one "Init.stn" names.
    // Set in a fixture's constructor.
    std::string StartScene;
    std::string PlayingScene;
    int Placed = 0;
    int FiringFrames = 0;
    Handicaps Player;
    // Why the level being played is lost; empty while it is not.
    std::string Failure;
    // The frame the level being played started in.
    int PlayStartFrame = 0;

    // When each enemy body in range was first and last seen, for a late bot.
    struct Sighting
    {
        int First = 0;
        int Last = -2;
    };
    mutable std::unordered_map<const Collision3D*, Sighting> Sightings;
    std::mt19937 AimDraws;
    float AimError = 0.0f;
    int NextAimDraw = 0;
    std::vector<std::string> Hits;
    int LastHealth = -1;
    int LastHitFrame = -1000000;
    // The key pair SteerTowards holds.
    int HeldW = 0;
    int HeldD = 0;
};

} // namespace playthrough
