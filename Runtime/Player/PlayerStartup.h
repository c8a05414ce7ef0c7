#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

class AsyncOperation;
enum LoadSceneMode : int32_t;

// The player's start-up and shutdown, called by the shell on the main thread in this order:
// EngineCoreInitialize, PlayerInitEngineNoGraphics, (the shell creates the graphics device)
// PlayerInitEngineGraphics, LoadFirstScene, frames through PlayerLoop, then PlayerCleanup and
// EngineCoreShutdown. A false start-up result ends the process through the shell with exit code 1.

// Memory, the file system and the init functions. Once per process; a second call does nothing.
void EngineCoreInitialize();
// Data folder, built-in resource names, engine classes and managers, the packed data archive and the
// global managers the start needs. False (with its message printed) when the data cannot run.
[[nodiscard]] bool PlayerInitEngineNoGraphics(const EngineString& dataFolder, const EngineString& bundlePath);
// Everything that needs the graphics device, the GPU check, then every global manager and the assets
// the preload data lists. False (with its message printed) on failure.
[[nodiscard]] bool PlayerInitEngineGraphics();
// Loads scene 0 of the build settings from "level0" and "sharedassets0.assets". The scene loader has no
// asynchronous scene operation yet, so the load always completes here and null is returned.
AsyncOperation* LoadFirstScene(bool asynchronous);
// The player's housekeeping once the scene loader has awoken a scene that replaced the loaded ones: a
// single-scene load resets the level state; the first scene's is the start-up's own.
void PlayerAfterLevelLoad(LoadSceneMode mode);
// The level-state reset: the level-unloaded callbacks, temporary render textures, the device's cached
// state, the messages reported once, a full collection, the scene renderers, the physics manager told of
// the new level, the delayed calls waiting for the load, and the current quality level applied again.
void ResetLevelState();
// Tells the game it quits, destroys every object (the player settings last) and stops the engine's
// threads. Always true.
bool PlayerCleanup(bool forced);
// The last call: cleanup functions, the file system, the memory manager.
void EngineCoreShutdown();

// The parts of the above that the shell and tests reach on their own.
void InitializeEngine();
void InitializeEngineGraphics();
void CleanupEngine();
// Releases what InitializeEngineGraphics made (the built-in resources) and lets it run again.
void CleanupEngineGraphics();
// Destroys the scene's game objects as scripts would, then every object, the managers from index 27
// down to 1 and the player settings (index 0) after all of them.
void DestroyAllObjects();

bool IsEngineCoreInitialized();
bool IsEngineGraphicsInitialized();
// The data folder given to PlayerInitEngineNoGraphics; empty before it and after EngineCoreShutdown.
const EngineString& GetPlayerDataFolder();
// The version line's text: the engine version, a blank and the build's 12-digit revision in parentheses.
const char* GetEngineVersionWithRevision();
