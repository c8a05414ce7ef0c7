#pragma once

// The lightmap settings' part in scene loads, unloads and active-scene changes (LightmapSettings keeps the one
// lightmap list and GI mapping all loaded scenes index). Registered with the scene callbacks by the scene
// manager for its lifetime.
void RegisterLightmapSceneCallbacks();
void UnregisterLightmapSceneCallbacks();
