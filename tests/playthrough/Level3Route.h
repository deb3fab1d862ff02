#pragma once
// The factory, as the bot plays it, and the bot that plays it and every other level. The
// factory's tank aims where its camera looks, and the camera turns with the mouse's motion, so
// the bot turns the view onto the nearest enemy (ahead of it by the shell's flight) and fires
// once the turret has come round; the keys drive relative to the view as in the other levels.
// The lift carries the tank from the shaft's bottom past both floors to the upper factory, the
// bot fighting each floor's wave from its deck.

#include "game/player/tank/TankControllerIso.h"
#include "tests/playthrough/PlaythroughBot.h"

#include <cmath>

namespace playthrough
{

// The yard's two gates, each held in front of until its wave is down; the lift room; the lift;
// the upper factory's doors, the heli-sharks that open the way on, the laser room and the exit.
inline const LevelRoute kLevel3{"level3.scn",
                                "FinalMainMenu.scn",
                                {{0, 5},
                                 {0, 16, Action::OpenGate, "NoEntryGate"},
                                 {0, 50},
                                 {0, 56, Action::OpenGate, "FactoryEntrance"},
                                 {0, 90},
                                 {0, 100},
                                 {0, 150, Action::RideLift, nullptr, "_elevatorGrp", 30.0f},
                                 {22, 150},
                                 {38, 150},
                                 {46, 150, Action::OpenGate, "FactoryLvl2DoorRight"},
                                 {80, 150},
                                 {96, 150},
                                 {112, 150},
                                 {128, 150}}};

class Level3Bot : public PlaythroughBot
{
protected:
    // The fish tanks stop to fire from up to 35 units off; heli-sharks circle further.
    static constexpr float kLookRange = 60.0f;
    static constexpr float kShellSpeed = 100.0f;

    // The view turned by mouse motion towards the direction; one count turns the rig by the frame
    // time times its rotation speed.
    void TurnViewTowards(const Vec3& direction)
    {
        const CameraView view = CurrentCameraView();
        const float error = WrapAngle(std::atan2(direction.x, direction.z) - std::atan2(view.Forward.x, view.Forward.z));
        const float perCount = float(StepSeconds) * 0.25f;
        SetMouseMotion(int(std::lround(std::fmax(-400.0f, std::fmin(400.0f, error / perCount)))), 0);
    }

    // The isometric tank of the other levels aims at the cursor, as the plain bot does, so one
    // bot plays a run through every level.
    void Engage(const Vec3& tank, const Vec3& ahead) override
    {
        if (Find<TankControllerIso>("TankPlayer"))
        {
            PlaythroughBot::Engage(tank, ahead);
            return;
        }
        const Transform* turret = TransformOf("PlayerTankTurret");
        // Only the tank's own level counts: a floor is 60 units from the next.
        const Collision3D* enemy = NearestEnemy(tank, kLookRange, 12.0f);
        if (!enemy || !turret)
        {
            Aimed = nullptr;
            TurnViewTowards(ahead);
            SetButton(0, false);
            return;
        }
        const Vec3 seen = Matrix4GetTranslation(enemy->GetWorldMatrix());
        const Vec3 velocity = enemy == Aimed ? (seen - AimedAt) * float(1.0 / StepSeconds) : Vec3();
        Aimed = enemy;
        AimedAt = seen;
        const Vec3 from = turret->GetWorldPosition();
        const float flight = std::sqrt(Vec3LengthSquared(seen - from)) / kShellSpeed;
        // A new player's aim is off by its error, the lead and all.
        const Vec3 to = Misaimed(seen + velocity * flight, from) - from;
        TurnViewTowards(to);
        // The gun points along the turret's -z.
        const Vec3 gun = turret->GetWorldForward() * -1.0f;
        const bool fire = std::fabs(WrapAngle(std::atan2(to.x, to.z) - std::atan2(gun.x, gun.z))) < 0.03f;
        SetButton(0, fire);
        FiringFrames += fire;
    }

    const Collision3D* Aimed = nullptr;
    Vec3 AimedAt;
};

} // namespace playthrough
