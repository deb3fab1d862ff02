#pragma once
// Turns, moves and zooms its own object (the cinematic camera itself) at constant rates. With a
// positive "KillTime" it removes itself after that many seconds, with a negative one after its
// first update, with 0 never. It never moves a sequence on.

#include "engine/core/components/CompHandle.h"
#include "engine/core/components/ComponentNames.h"
#include "engine/core/components/GameComponent.h"
#include "engine/core/objects/Transform.h"

namespace ComponentNames
{
inline constexpr char CamManipulator[] = "CamManipulator";
}

class Camera;

class CamManipulator : public GameComponent<CamManipulator, ComponentNames::CamManipulator>
{
public:
    void Init() override;
    void Update(float dt) override;

    // "RtnXEulSpd", "RtnYEulSpd", "RtnZEulSpd", "FOVChangeSpd", "PsnXSpd", "PsnYSpd", "PsnZSpd",
    // "KillTime" after "Active".
    static void BuildFields();

    // Every field is a plain float, read and written through these.
    template <float CamManipulator::*M> float GetValue() const { return this->*M; }
    template <float CamManipulator::*M> void SetValue(float value) { this->*M = value; }

    float RtnXEulSpd = 0.0f, RtnYEulSpd = 0.0f, RtnZEulSpd = 0.0f; // degrees per second
    float FOVChangeSpd = 0.0f;                                     // degrees per second
    float PsnXSpd = 0.0f, PsnYSpd = 0.0f, PsnZSpd = 0.0f;          // units per second
    float KillTime = 0.0f;

    // The degree count runs on past the limits; only the camera's radians are clamped, so a
    // reversed rate first has to bring the count back.
    float FieldOfViewDegrees = 0.0f;
    float Elapsed = 0.0f;
    CompHandle<Transform> Own;
    int32_t CameraIndex = -1;
    int32_t CameraGeneration = 0;

private:
    Camera* OwnCamera() const;
};
