#include "engine/graphics/Graphics.h"

#include "engine/platform/WindowHost.h"

bool Graphics::Letterbox = false;

bool Graphics::Init(platform::WindowHost& window)
{
    return window.HasWindow();
}

void Graphics::Shutdown() {}
