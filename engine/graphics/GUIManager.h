#pragma once
// Interface elements, drawn in z-order, and the cursor stack.

class GUIManager
{
public:
    void Update(float) {}
    void Clear() {}
};
