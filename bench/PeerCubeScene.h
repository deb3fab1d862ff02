#pragma once
// The render benchmark's yardstick: a scene of lit cubes drawn by Irrlicht 1.8 in its own window
// and OpenGL context. Irrlicht's headers need C++17, so they stay in this file's source.

struct PeerCubeScene
{
    // Cubes of one mesh (side 1) centred at positions[3 i..3 i + 2], one directional light of the
    // given Euler angles in degrees, and a camera at eye looking along forward with a vertical
    // field of view in radians. The scene's context is current afterwards. False without a device.
    static bool Start(const float* positions, int count, const float eye[3], const float forward[3],
                      const float lightDegrees[3], float fieldOfView, float nearZ, float farZ);
    static void Use();   // its context made current
    static void Frame(); // clear, draw all, swap
    static void Stop();
};
