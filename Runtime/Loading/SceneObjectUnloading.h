#pragma once

// Destroys the loaded scene's game objects before a single-mode scene load: every game object that
// is neither persistent nor marked with hide flag 4 (don't unload), roots first (their children go
// with them), then whatever remains; then the scene manager unloads its loaded scenes. Prints
// "UnloadTime: ... ms". Main thread only.
void UnloadSceneObjects();
