/*
 * Draws the cinematic borders through one static view that hands itself to CineMgr during static
 * initialisation. CreateBorders makes the image and remembers it by pointer, index and scene
 * epoch; the size and active calls reach it through Image(), which checks all three, so they do
 * nothing before creation or after the scene has changed.
 */
#include "game/scenarios/CineBordersGUIView.h"

#include "engine/app/Engine.h"
#include "engine/core/objects/SceneEpoch.h"
#include "engine/graphics/gui/GUIImage.h"
#include "engine/graphics/gui/GUIManager.h"

namespace
{
// Declared before gInstalled because statics of one file are built in order: the view exists when
// its address is handed over.
CineBordersGUIView gView;
// The manager drives the GUI from the start of the run.
[[maybe_unused]] const bool gInstalled = (CineMgr::Instance().SetView(&gView), true);
} // namespace

void CineBordersGUIView::CreateBorders(const std::string& texture, Vec2 size, Vec2 centre, int32_t zOrder)
{
    GUIImage* image = Engine::Instance()->GUI.CreateImage();
    image->SetTexture(texture);
    image->SetSize(size);
    image->SetPosition(centre);
    image->ZOrder = zOrder;
    image->Active = false;
    Borders = image;
    BordersIndex = image->Index;
    BordersEpoch = CurrentSceneEpoch();
}

GUIImage* CineBordersGUIView::Image() const
{
    // An image of a scene that has gone, or one the GUI removed, is never touched.
    if (!Borders || BordersEpoch != CurrentSceneEpoch() || Engine::Instance()->GUI.Element(BordersIndex) != Borders)
        return nullptr;
    return Borders;
}

void CineBordersGUIView::SetBordersSize(Vec2 size)
{
    if (GUIImage* image = Image())
        image->SetSize(size);
}

void CineBordersGUIView::SetBordersActive(bool active)
{
    if (GUIImage* image = Image())
        image->Active = active;
}

void CineBordersGUIView::SetCursorActive(bool active)
{
    if (GUIImage* cursor = Engine::Instance()->GUI.GetCursor())
        cursor->Active = active;
}

void CineBordersGUIView::ForgetBorders()
{
    // Drops only the reference; the image itself is not removed from the GUI here.
    Borders = nullptr;
    BordersIndex = -1;
}
