#pragma once
// Fonts by file path, used by id.

class FontLibrary
{
public:
    void Update(float) {}
    void Clear() {}
};
