#pragma once

// The model's requests for screens answered by the windows that exist: installed when the panel
// registry wakes, cleared when it goes. A hook of a window not built yet stays unset, so the model
// keeps its headless behaviour for it.

namespace Game::ScreenHooks
{
void Install();
// Only the map's hooks, for a game played without screens: they show on the map what the model holds
// (level records, event offers) and never open a window or hold the game, so its played frames draw
// the labels a windowed game's do.
void InstallMapOnly();
void Clear();
} // namespace Game::ScreenHooks
