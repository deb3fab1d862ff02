/*
 * Gives the shared display state its starting values, 1280 by 720.
 */
#include "engine/core/settings/DisplaySettings.h"

int32_t DisplaySettings::Width = 1280;
int32_t DisplaySettings::Height = 720;
float DisplaySettings::Aspect = 16.0f / 9.0f;
uint8_t DisplaySettings::FullScreen = 0;
