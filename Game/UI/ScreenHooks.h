#pragma once

// The model's requests for screens answered by the windows that exist: installed when the panel
// registry wakes, cleared when it goes. A hook of a window not built yet stays unset, so the model
// keeps its headless behaviour for it.

namespace Game::ScreenHooks
{
void Install();
void Clear();
} // namespace Game::ScreenHooks
