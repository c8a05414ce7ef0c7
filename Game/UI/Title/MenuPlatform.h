#pragma once

// What the menus ask of the platform: its runtime code, and the save and load window reached through
// its panel registry slot by the names of its two entry points, so that a menu works before that
// window exists.

#include <cstdint>

namespace Game::MenuPlatform
{
constexpr int32_t kAndroidPlayer = 11;
constexpr int32_t kDesktopDevice = 3;
// The runtime platform codes of the desktop players (not their editors): a Windows, a macOS and a Linux player.
constexpr int32_t kDesktopPlayers[] = {2, 1, 13};
int32_t RuntimePlatformCode();
// The kind of device the menus treat the machine as: a desktop (3) where the shell marks one, else the
// device type the system reports.
int32_t DeviceType();
// Nothing when the registry or its save and load window is missing.
void OpenSaveLoadWindow(bool forSave);
} // namespace Game::MenuPlatform
