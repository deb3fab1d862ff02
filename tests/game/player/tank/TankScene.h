/*
 * Assembles scene text and returns it as a string; nothing is loaded here and no state is kept
 * between calls. TankSceneSource joins a fixed floor and tank block, the caller's field lines and
 * an optional camera rig, whose two rotations come from AxisTurn. Indentation carries the nesting,
 * two spaces a level, so a piece with the wrong indent would belong to another object.
 */
#pragma once
// Readable source of the isometric tank for the tank tests: a floor (layer 7) and the player
// tree of "TankPlayer" with its probes, shield, hull, turret, gun and muzzle, the cursor panel
// on "GunEmplacSys", and a camera rig turned by rigYawDegrees whose pitch-only "PlayerTankCam"
// sits 30 up and 25 back. controllerFields are appended to the controller's fields.

#include <cmath>
#include <string>

namespace qwtest
{

// "w x y z" of a turn about one axis ('x' or 'y') by degrees.
inline std::string AxisTurn(char axis, float degrees)
{
    // A quaternion takes half the angle, hence 360 instead of 180 in the conversion to radians. A
    // turn of 90 about y gives "0.707107 0 0.707107 0".
    const float half = degrees * 3.14159265f / 360.0f;
    // std::to_string writes six decimals, so the loaded rotation is of unit length only to about
    // that precision.
    const std::string c = std::to_string(std::cos(half)), s = std::to_string(std::sin(half));
    return axis == 'x' ? c + " " + s + " 0 0" : c + " 0 " + s + " 0";
}

// controllerFields is pasted in as it stands, so each line needs four leading spaces and a closing
// newline, as in "    MaxSpeed = 0\n"; otherwise the TankDestruction line after it would run into
// the last value. Without the camera, rigYawDegrees has no effect.
inline std::string TankSceneSource(float rigYawDegrees = 0.0f, const std::string& controllerFields = "",
                                   bool withCamera = true)
{
    // The CollPt probes go round the corners at x 1.5 and z 2 either side of the centre, matching
    // the tank's Dimensions, so change them together. Before any turning, the muzzle is at (0, 1 +
    // 0.2, -1 - 2) = (0, 1.2, -3) from the tank, with both flashes just beyond it.
    std::string s = "object Floor\n"
                    "  position 0 -0.5 0\n"
                    "  component Collision3D\n"
                    "    Type = 2\n"
                    "    Dimensions = 400 0.5 400\n"
                    "    MaskLayer = 7\n"
                    "object TankPlayer\n"
                    "  component RigidBody\n"
                    "    GravityEnabled = 0\n"
                    "  component Collision3D\n"
                    "    Type = 2\n"
                    "    Dimensions = 1.5 0.75 2\n"
                    "    MaskLayer = 3\n"
                    "  component TankControllerIso\n"
                    "    HullTurnSpeed = 3\n"
                    "    Projectile = Proj_TankShell\n"
                    "    DamageGOName = TankSfxDamage\n"
                    "    OnHit = PlayerHit\n" +
                    controllerFields +
                    "  component TankDestruction\n"
                    "    SmallExplosion = Expl_Small\n"
                    "    LargeExplosion = Expl_Large\n"
                    "    CompleteEventId = TankGone\n"
                    "  object CollPt1\n    position -1.5 0.6 -2\n"
                    "  object CollPt2\n    position -1.5 0.6 2\n"
                    "  object CollPt3\n    position 1.5 0.6 2\n"
                    "  object CollPt4\n    position 1.5 0.6 -2\n"
                    "  object TankSfxDamage\n    component Audio\n"
                    "  object TankFx\n"
                    "    object InvulShieldAnim\n"
                    "      scale 5 5 5\n"
                    "      component Renderer\n"
                    "        MeshPath = Primitives.obj\n"
                    "        MeshName = Sphere\n"
                    "        Color = 0.3 0.8 1 0.6\n"
                    "      component ShieldAnimation\n"
                    "        PlayTime = 3\n"
                    "        FlickerSpeed = 20\n"
                    "  object PlayerTankHullXPivot\n"
                    "    object PlayerTankHull\n"
                    "      object Hull\n"
                    "      object PlayerTankTurret\n"
                    "        position 0 1 0\n"
                    "        object muzzleflash1\n"
                    "          position 0 0.2 -3.2\n"
                    "          component Renderer\n"
                    "            Active = 0\n"
                    "        object muzzleflash2\n"
                    "          position 0 0.2 -3.3\n"
                    "          component Renderer\n"
                    "            Active = 0\n"
                    "        object PlayerTankGun\n"
                    "          position 0 0.2 -1\n"
                    "          object PlayerTankProjSpawnPoint\n"
                    "            position 0 0 -2\n"
                    "        object GunEmplacSys\n"
                    "          position 0 3.4 0\n"
                    "          component UI_CursorExtendedUI\n";
    // The rig is a top-level object, so it does not inherit the tank's movement. The pitch follows
    // from the camera's offset: atan(30 / 25) is about 50.19 degrees, the slope of the line to the
    // rig's origin, so a new position needs a new angle.
    if (withCamera)
        s += "object IsoCamRig\n"
             "  rotation " +
             AxisTurn('y', rigYawDegrees) +
             "\n"
             "  component TankCameraIso\n"
             "  object PlayerTankCam\n"
             "    position 0 30 -25\n"
             "    rotation " +
             AxisTurn('x', 50.19f) +
             "\n"
             "    component Camera\n"
             "    component CameraShake\n"
             "      Duration = 0.3\n";
    return s;
}

} // namespace qwtest
