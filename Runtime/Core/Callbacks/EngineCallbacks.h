#pragma once

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Log/LogAssert.h"

struct CullResults;
class GenericSlowGarbageCollector;
class Object;

// The engine-wide callback lists that modules subscribe to. Each subsystem adds the
// member for the event it owns.
struct EngineCallbacks
{
    // Every reported message: (message, stripped stack trace, log type, reported on the main thread).
    CallbackArray<const char*, const char*, LogType, bool> logMessage;
    // True when the player enters the background pause, false when it returns to running.
    CallbackArray<bool> playerPauseChanged;
    // Each time the loading thread wakes for work or to quit.
    CallbackArray<> preloadThreadWakeUp;

    // Player start-up and shutdown, in the order they happen.
    CallbackArray<> initializedEngineNoGraphics;
    CallbackArray<> initializedEngineGraphicsModules;
    CallbackArray<> beforeGfxDeviceCreated; // not for a secondary device
    CallbackArray<> initializedEngineGraphics;
    CallbackArray<> beforeFirstSceneLoad;
    CallbackArray<> levelUnloaded; // after a single-scene load unloaded the previous scene
    CallbackArray<> playerQuit;
    CallbackArray<> beforeObjectsDestroyed;
    CallbackArray<> objectsDestroyed; // under the object registry's lock, managers still alive

    // Once per unused-asset collection: each module marks what it keeps alive.
    CallbackArray<GenericSlowGarbageCollector&> unusedAssetCollection;
    // A scripted behaviour the unused-asset collection is about to destroy, before anything of
    // that collection is destroyed (its script hears "OnDisable").
    CallbackArray<Object*> behaviourCollecting;
    // A scripted behaviour the unused-asset collection scans with managed references: the scripting
    // layer walks the managed objects it holds beside its script instance (running coroutines).
    CallbackArray<Object*, GenericSlowGarbageCollector&> behaviourScanned;
    // After the scene's game objects were destroyed for a single-mode load.
    CallbackArray<> sceneObjectsUnloaded;
    // After the assets a scene load left unused were unloaded.
    CallbackArray<> unusedAssetsUnloaded;
    // The player session moved: (session state: 0 ended, 1 started, 2 paused, 3 resumed; the session's
    // identifier; its running milliseconds so far).
    CallbackArray<int32_t, uint64_t, uint64_t> sessionStateChanged;
    // The current light probes were transferred or got new realtime lighting.
    CallbackArray<> lightProbesChanged;
    // The global texture reload (unload, upload) has done every texture but the procedural ones, which the
    // procedural materials reload themselves.
    CallbackArray<bool, bool> proceduralTexturesReload;
    // Each camera cull once its visible lists are final, before any renderer is told it became visible.
    CallbackArray<CullResults&> afterCulling;
};

// The one static record; all lists are empty from before main.
EngineCallbacks& GetEngineCallbacks();
