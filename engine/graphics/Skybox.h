#pragma once
// The sky sphere.

class Skybox
{
public:
    void Update(float) {}
    void Clear() {}
};
