#pragma once

// What the menus ask of the platform: its runtime code, and the save and load window reached through
// its panel registry slot by the names of its two entry points, so that a menu works before that
// window exists.

#include <cstdint>

namespace Game::MenuPlatform
{
constexpr int32_t kAndroidPlayer = 11;
int32_t RuntimePlatformCode();
// Nothing when the registry or its save and load window is missing.
void OpenSaveLoadWindow(bool forSave);
} // namespace Game::MenuPlatform
