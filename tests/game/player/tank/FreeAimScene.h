#pragma once
// Readable source of the free-aim tank for its tests: a floor (layer 7), "TankPlayer" with its
// probes, sound objects, hull pivot, hull, turret, gun, muzzle and "TurretView", and the camera
// rig "TankCamRig" (TankCamera, turned half a turn to look along the tank's front, -z) with the
// pitch pivot "TankCamY" and "PlayerTankCam" 2 up and 10 behind. controllerFields and
// cameraFields are appended to the two components' fields; belowTurret is added to the turret's
// children (indented by eight).

#include <string>

namespace qwtest
{

inline std::string FreeAimSceneSource(const std::string& controllerFields = "", const std::string& cameraFields = "",
                                      const std::string& belowTurret = "")
{
    return "object Floor\n"
           "  position 0 -0.5 0\n"
           "  component Collision3D\n"
           "    Type = 2\n"
           "    Dimensions = 400 0.5 400\n"
           "    MaskLayer = 7\n"
           "object TankPlayer\n"
           "  component RigidBody\n"
           "    GravityEnabled = 0\n"
           "    Drag = 0\n"
           "  component Collision3D\n"
           "    Type = 2\n"
           "    Dimensions = 1.5 0.75 2\n"
           "    MaskLayer = 3\n"
           "  component TankController\n"
           "    Projectile = Proj_TankShell\n"
           "    GatlingGOName = TankSfxGun\n"
           "    DamageGOName = TankSfxDamage\n"
           "    MovingGOName = TankSfxEngine\n" +
           controllerFields +
           "  component TankDestruction\n"
           "    SmallExplosion = Expl_Small\n"
           "    LargeExplosion = Expl_Large\n"
           "  object CollPt1\n    position -1.5 0.6 -2\n"
           "  object CollPt2\n    position -1.5 0.6 2\n"
           "  object CollPt3\n    position 1.5 0.6 2\n"
           "  object CollPt4\n    position 1.5 0.6 -2\n"
           "  object TankSfxGun\n    component Audio\n"
           "  object TankSfxDamage\n    component Audio\n"
           "  object TankSfxEngine\n    component Audio\n"
           "  object PlayerTankHullXPivot\n"
           "    object PlayerTankHull\n"
           "      position 0 0.7 0\n"
           "      object PlayerTankTurret\n"
           "        position 0 0.9 0\n"
           "        object PlayerTankGun\n"
           "          position 0 0.1 -1\n"
           "          object PlayerTankProjSpawnPoint\n"
           "            position 0 0 -2.2\n"
           "        object TurretView\n"
           "          position 0 1.5 0\n" +
           belowTurret +
           "object TankCamRig\n"
           "  rotation 0 0 1 0\n"
           "  component TankCamera\n" +
           cameraFields +
           "  object TankCamY\n"
           "    object PlayerTankCam\n"
           "      position 0 2 -10\n"
           "      component Camera\n"
           "      component CameraShake\n"
           "        Duration = 0.3\n";
}

} // namespace qwtest
