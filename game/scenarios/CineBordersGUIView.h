#pragma once
// The cinematic borders drawn as a GUI image of the engine's GUI manager, with the software
// cursor shown and hidden through its cursor stack. Installed as CineMgr's view at start-up.

#include "game/rules/CineMgr.h"

#include <cstdint>

class GUIImage;

class CineBordersGUIView final : public CineBordersView
{
public:
    void CreateBorders(const std::string& texture, Vec2 size, Vec2 centre, int32_t zOrder) override;
    void SetBordersSize(Vec2 size) override;
    void SetBordersActive(bool active) override;
    void SetCursorActive(bool active) override;
    void ForgetBorders() override;

    // The borders image while it is this view's and its scene's; null otherwise.
    GUIImage* Image() const;

private:
    GUIImage* Borders = nullptr;
    int32_t BordersIndex = -1;
    uint32_t BordersEpoch = 0;
};
