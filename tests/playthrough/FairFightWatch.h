#pragma once
// A bot of any route that watches its fights as a player's eyes would: for every enemy body
// (layer 12) the frame it first stands inside the active camera's view, and the frame of its
// first hit on the tank. A hit is laid to the enemy whose shot, attack volume or blast it was:
// every attack and projectile collider (layers 2 and 5) is laid, when it first shows up, to the
// enemy body or the already laid collider nearest it; one near neither (a hazard of the level) is
// nobody's. The isometric tank's bot holds its fire at each enemy for the warning time.

#include "engine/app/Engine.h"
#include "engine/base/math/Matrix4.h"
#include "engine/core/collision/Collision3D.h"
#include "engine/core/objects/GameObject.h"
#include "engine/core/settings/DisplaySettings.h"
#include "engine/graphics/camera/CameraSystem.h"
#include "game/player/tank/TankController.h"
#include "game/player/tank/TankControllerIso.h"
#include "tests/playthrough/PlaythroughBot.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace playthrough
{

// A shot or an attack volume this near an enemy body when it first shows up is that enemy's.
inline constexpr float kShotSourceRadius = 6.0f;
// A blast this near a laid shot (where the shot was a frame before) is the same enemy's.
inline constexpr float kBlastSourceRadius = 4.0f;
inline constexpr float kFairWarningSeconds = 2.0f;
// Farther than any shot flies in a frame.
inline constexpr float kShotJump = 8.0f;

// Whether the world point lies inside the active camera's view volume.
inline bool InCameraView(const Vec3& p)
{
    if (!HasActiveCamera())
        return false;
    const CameraView view = CurrentCameraView();
    const Matrix4 m = Matrix4Transpose(Matrix4PerspectiveFov(view.FieldOfView, DisplaySettings::Aspect, view.NearClip,
                                                             view.FarClip)) *
                      Matrix4CameraView(view.Eye, view.Eye + view.Forward, view.Up);
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float c[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            c[row] += m.At(row, k) * in[k];
    if (!(c[3] > 1e-4f))
        return false;
    const float x = c[0] / c[3];
    const float y = c[1] / c[3];
    const float z = c[2] / c[3];
    return x >= -1.0f && x <= 1.0f && y >= -1.0f && y <= 1.0f && z >= -1.0f && z <= 1.0f;
}

template <typename Bot> class FairFightWatch : public Bot
{
protected:
    using Key = std::pair<int32_t, int32_t>; // a collider's pool index and generation

    struct Sighting
    {
        std::string Name;  // the body's root object
        int Seen = -1;     // the frame it first stood in view
        int Hit = -1;      // the frame of its first hit on the tank
        Vec3 At;           // where it stood when it came into being
        float Away = 0.0f; // how far from the tank it stood when first seen
    };

    struct Shot
    {
        int Source = -1; // the enemy it is laid to, or none
        Vec3 Last;       // where it stood in the last frame
        int LastFrame = -1;
    };

    void AfterFrame() override
    {
        Bot::AfterFrame();
        if (!this->engine || !Watching)
            return;
        Collision3DSystem& collisions = this->engine->Collisions;
        const int frame = this->Frame;
        OnScreen.clear();
        // The enemy bodies, and which of them the camera sees.
        std::vector<std::pair<int, Vec3>> bodies;
        std::map<Key, int> live;
        for (int32_t index : collisions.GetLayerList(kBodyLayer))
        {
            const Collision3D* c = index >= 0 ? collisions.GetAt(index) : nullptr;
            const GameObject* owner = c ? c->GetOwner() : nullptr;
            if (!c || !c->Alive || !c->IsActive() || !owner || !owner->Alive || owner->DestroyPending)
                continue;
            // A pool slot may pass to a new enemy with the same generation: a body is the same
            // enemy only while it stays alive from frame to frame.
            const Key key{index, c->Generation};
            const auto before = LiveBodies.find(key);
            const int enemy = before != LiveBodies.end() ? before->second : int(Enemies.size());
            live[key] = enemy;
            const Vec3 at = Matrix4GetTranslation(c->GetWorldMatrix());
            bodies.emplace_back(enemy, at);
            auto [entry, fresh] = Enemies.try_emplace(enemy);
            if (fresh)
            {
                entry->second.Name = RootName(owner);
                entry->second.At = at;
            }
            if (InCameraView(at))
            {
                OnScreen.emplace_back(c, enemy);
                if (entry->second.Seen < 0)
                {
                    entry->second.Seen = frame;
                    if (const Transform* tank = this->Tank())
                        entry->second.Away = std::sqrt(Vec3LengthSquared(tank->GetWorldPosition() - at));
                }
            }
        }
        LiveBodies.swap(live);
        // Shots, attack volumes and blasts, each laid to an enemy when first seen.
        for (int32_t layer : {2, 5})
            for (int32_t index : collisions.GetLayerList(layer))
            {
                const Collision3D* c = index >= 0 ? collisions.GetAt(index) : nullptr;
                if (!c || !c->Alive)
                    continue;
                LayShot({index, c->Generation}, Matrix4GetTranslation(c->GetWorldMatrix()), bodies, frame);
            }
        // A shot gone for two frames can no longer be in the tank's contacts.
        for (auto shot = Shots.begin(); shot != Shots.end();)
            shot = shot->second.LastFrame < frame - 2 ? Shots.erase(shot) : std::next(shot);
        // A hit: one of the tank's contacts begun this frame is some enemy's shot or attack,
        // whether or not the tank's guard lets it cost health.
        const GameObject* tank = FindGameObject("TankPlayer");
        if (const Collision3D* own = tank ? tank->GetCollision3D() : nullptr)
            for (const CollisionContact& contact : own->Contacts)
            {
                if (contact.OtherIndex < 0 || contact.State != ContactState::Enter)
                    continue;
                const Key other{contact.OtherIndex, contact.OtherGeneration};
                auto shot = Shots.find(other);
                if (shot == Shots.end())
                    if (const Collision3D* c = collisions.GetAt(contact.OtherIndex);
                        c && c->Alive && c->Generation == contact.OtherGeneration &&
                        (c->GetMaskLayer() == 2 || c->GetMaskLayer() == 5))
                        shot = LayShot(other, Matrix4GetTranslation(c->GetWorldMatrix()), bodies, frame);
                if (shot == Shots.end() || shot->second.Source < 0)
                    continue;
                Sighting& enemy = Enemies[shot->second.Source];
                if (enemy.Hit < 0)
                    enemy.Hit = frame;
            }
        const int health = TankHealthNow();
        if (LastHealth >= 0 && health >= 0 && health < LastHealth)
            ++HealthLost;
        LastHealth = health;
    }

    // The isometric tank's bot answers only an enemy the screen has shown for the warning time
    // and still shows, as a player who reacts that late would: the enemy has that time to hit
    // first. The free-aim tank's bot turns its own view and keeps its own choice.
    const Collision3D* NearestEnemy(const Vec3& from, float range = kEngageRange, float maxRise = 1e30f) const override
    {
        if (!this->template Find<TankControllerIso>("TankPlayer"))
            return Bot::NearestEnemy(from, range, maxRise);
        const int warning = int(std::lround(kFairWarningSeconds / this->StepSeconds));
        const Collision3D* best = nullptr;
        float bestDistance = range;
        for (const auto& [c, serial] : OnScreen)
        {
            const auto enemy = Enemies.find(serial);
            if (enemy == Enemies.end() || this->Frame - enemy->second.Seen < warning)
                continue;
            const Vec3 d = Matrix4GetTranslation(c->GetWorldMatrix()) - from;
            const float distance = std::sqrt(d.x * d.x + d.z * d.z);
            if (std::fabs(d.y) < maxRise && distance < bestDistance)
            {
                bestDistance = distance;
                best = c;
            }
        }
        return best;
    }

    // Starts the watch afresh (for the level about to be played).
    void StartWatching()
    {
        Enemies.clear();
        Shots.clear();
        OnScreen.clear();
        LiveBodies.clear();
        LastHealth = -1;
        HealthLost = 0;
        Watching = true;
    }

    // Every enemy whose first hit came too soon after it was first seen, or before; one line
    // each. Prints what it watched.
    std::string UnfairFights(const char* level) const
    {
        const int warning = int(std::lround(kFairWarningSeconds / this->StepSeconds));
        std::ostringstream out;
        int seen = 0;
        int hitting = 0;
        for (const auto& [serial, enemy] : Enemies)
        {
            seen += enemy.Seen >= 0;
            if (enemy.Hit < 0)
                continue;
            ++hitting;
            const double after = enemy.Seen < 0 ? -1.0 : double(enemy.Hit - enemy.Seen) * this->StepSeconds;
            std::printf("fair fights: %s: %s from (%.1f, %.1f) first hit the tank %.2f s after it was first seen "
                        "%.1f away\n",
                        level, enemy.Name.c_str(), enemy.At.x, enemy.At.z, after, enemy.Away);
            if (enemy.Seen < 0)
                out << enemy.Name << " from (" << enemy.At.x << ", " << enemy.At.z << ") hit the tank at frame "
                    << enemy.Hit << " before it was ever on screen\n";
            else if (enemy.Hit - enemy.Seen < warning)
                out << enemy.Name << " from (" << enemy.At.x << ", " << enemy.At.z << ") hit the tank " << after
                    << " s after it came on screen (frame " << enemy.Seen << ")\n";
        }
        std::printf("fair fights: %s: %zu enemies, %d of them seen, %d hitting; the tank lost health %d time(s)\n",
                    level, Enemies.size(), seen, hitting, HealthLost);
        return out.str();
    }

    std::map<int, Sighting> Enemies;
    bool Watching = false;

private:
    static std::string RootName(const GameObject* object)
    {
        const Transform* t = object ? object->GetTransform() : nullptr;
        while (t && t->GetParent())
            t = t->GetParent();
        const GameObject* root = t ? t->GetOwner() : nullptr;
        return root ? root->Name : std::string("?");
    }

    // Lays a collider seen for the first time to the nearest enemy body, or to the shot it comes
    // out of; updates where a known one stands.
    typename std::map<Key, Shot>::iterator LayShot(const Key& key, const Vec3& at,
                                                   const std::vector<std::pair<int, Vec3>>& bodies, int frame)
    {
        auto [entry, fresh] = Shots.try_emplace(key);
        // A slot gone for a frame, or jumping farther than any shot flies in one, holds a new shot.
        if (!fresh &&
            (entry->second.LastFrame < frame - 1 || Vec3LengthSquared(entry->second.Last - at) > kShotJump * kShotJump))
        {
            entry->second = Shot{};
            fresh = true;
        }
        if (fresh)
        {
            float best = kShotSourceRadius;
            for (const auto& [body, where] : bodies)
                if (const float d = std::sqrt(Vec3LengthSquared(where - at)); d < best)
                {
                    best = d;
                    entry->second.Source = body;
                }
            for (const auto& [other, shot] : Shots)
                if (shot.Source >= 0 && shot.LastFrame >= frame - 1 && other != key)
                    if (const float d = std::sqrt(Vec3LengthSquared(shot.Last - at));
                        d < std::fmin(best, kBlastSourceRadius))
                    {
                        best = d;
                        entry->second.Source = shot.Source;
                    }
        }
        entry->second.Last = at;
        entry->second.LastFrame = frame;
        return entry;
    }

    int TankHealthNow() const
    {
        const GameObject* tank = FindGameObject("TankPlayer");
        if (!tank)
            return -1;
        if (const auto* iso = tank->Get<TankControllerIso>())
            return iso->Started ? int(iso->GetTankHealth()) : -1;
        if (const auto* free = tank->Get<TankController>())
            return free->Started ? int(free->GetTankHealth()) : -1;
        return -1;
    }

    std::map<Key, Shot> Shots;
    std::vector<std::pair<const Collision3D*, int>> OnScreen;
    std::map<Key, int> LiveBodies;
    int LastHealth = -1;
    int HealthLost = 0;
};

} // namespace playthrough
