#pragma once
// Named menu screens.

class MenuManager
{
public:
    void Update(float) {}
    void Clear() {}
};
