#pragma once

#include <cstdint>

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// Threading modes: what the command line requests, and what creation put in effect.
enum GfxThreadingMode : int32_t
{
    kGfxThreadingModeDirect = 0,
    kGfxThreadingModeThreaded = 1,    // requested: multi-threaded; in effect: a client with a worker thread
    kGfxThreadingModeNonThreaded = 2, // requested: single-threaded client; in effect: a client without one
    kGfxThreadingModeAutomatic = 3,   // requested only: decided at creation
};

enum GfxCreateFlags : unsigned
{
    kGfxCreateThreaded = 0x1,        // the client records commands for a worker thread
    kGfxCreateDirect = 0x4,          // no client: the real device is the current device
    kGfxCreateNoRealDevice = 0x8,    // a client without real device and without worker
    kGfxCreateNoWorkerThread = 0x10, // a threaded client whose worker gets no thread of its own
    kGfxCreateSecondary = 0x20,      // neither made current nor set up globally
};

// The size of the client's command stream.
constexpr uint32_t kGfxClientCommandBufferSize = 0x800000;

// Reads "-force-gfx-direct", "-force-gfx-st" and "-force-gfx-mt" (the first present wins, names in any
// case) into the requested threading mode; without any it stays automatic. Called once after the
// command line is parsed.
void ParseGfxThreadingOptions();
GfxThreadingMode GetRequestedGfxThreadingMode();
void SetRequestedGfxThreadingMode(GfxThreadingMode mode);

// The threading mode in effect.
void SetGfxThreadingMode(GfxThreadingMode mode);
GfxThreadingMode GetGfxThreadingMode();

// The shell's rendering API (2 OpenGL ES 2, 3 OpenGL ES 3, 4 Metal; anything else none), set by the
// shell once it has chosen.
void SetRenderingApiAlias(int api);
int GetRenderingApiAlias();
// The device kind an API number gives: 2 → 8, 3 → 11, 4 → 16, else 4.
GfxDeviceRenderer GetGfxDeviceKindForRenderingApi(int api);
// Whether a device of this kind may run behind a recording client; of the kinds here only Metal.
bool CanGfxDeviceKindRunThreaded(int kind);

// Back ends register how they make their device; a factory answers null when the API cannot start.
// Until an OpenGL ES back end registers, the null device stands in for it. Each setter answers the
// factory it replaces.
using RealGfxDeviceFactory = GfxDevice* (*)(GfxDeviceRenderer kind);
RealGfxDeviceFactory SetGLESDeviceFactory(RealGfxDeviceFactory factory);
RealGfxDeviceFactory SetMetalDeviceFactory(RealGfxDeviceFactory factory);

// The recording client registers how it is made: it gets the real device's kind and the creation
// flags, makes its worker and real device as the flags say, links itself to them and returns itself,
// or null when the real device could not be made.
using GfxDeviceClientFactory = GfxDevice* (*)(GfxDeviceRenderer kind, unsigned flags);
GfxDeviceClientFactory SetGfxDeviceClientFactory(GfxDeviceClientFactory factory);

// Decides the device kind and threading from the shell's API and the options, makes the device, and
// (unless kGfxCreateSecondary) makes it current with the global set-up: capabilities, texture
// identifiers, the device's player-loop step. Null on failure, which leaves no device current, and
// while a current device exists already (it stays).
GfxDevice* CreateGfxDevice(unsigned callerFlags);
// The flags creation would use for a kind, given the requested mode and the run.
unsigned GetGfxCreateFlags(int kind, GfxThreadingMode requested, int processorCount, bool interactive,
                           unsigned callerFlags);
GfxDevice* CreateGfxDeviceWithFlags(int kind, unsigned flags);
GfxDevice* CreateRealGfxDevice(int kind);
// Deletes the current device and forgets it, clears the capabilities and the texture identifiers;
// nothing at all when there is no device.
void DestroyGfxDevice();
// Called after the current device was deleted: whoever holds objects it made lets go of them. Main thread.
CallbackArray<>& GetGfxDeviceDestroyedCallbacks();
// Called after the device re-created its API objects (context loss): every texture uploads its pixels
// again. Main thread.
CallbackArray<>& GetGfxDeviceTexturesReloadCallbacks();
// Called after the device re-created its API objects (context loss): holders of render targets let
// their surfaces go, to be made again on next use, and the back buffer becomes the target. Main thread.
CallbackArray<>& GetGfxDeviceRenderTargetsReloadCallbacks();
// Main thread: the texture list for kGfxReloadTextures, then the render-target list for
// kGfxReloadRenderTargets.
void RunGfxDeviceResourceReload(unsigned flags);
// A reload on a device that is not the current one (behind a client, often on its worker): the lists are owed
// to the main thread, which runs them at its next chance (RunRequestedGfxDeviceResourceReload). Requests add up.
void RequestGfxDeviceResourceReload(unsigned flags);
// Main thread: runs the lists requested since the last run, once; whether any ran.
bool RunRequestedGfxDeviceResourceReload();
// Holders of GPU resources they can rebuild (canvas batches, font textures) let them go. The list
// runs on the main thread at the end of a frame for which a release was requested; a request may
// come from any thread (a context loss is handled on the device's worker when it is threaded).
CallbackArray<>& GetGfxDeviceReleaseResourcesCallbacks();
void RequestGfxDeviceResourceRelease();
// Main thread, end of frame: runs a requested reload list, then the release list once when a release was
// requested since.
void RunGfxDeviceFrameEndCallbacks();
// Deletes the real device behind a client (the worker does, on its side of shutdown).
void DestroyRealGfxDevice();
// Every device calls this as it is destroyed: the current- or real-device slot that names it is emptied, so no
// slot is left naming freed memory, whoever deletes the device.
void ForgetDestroyedGfxDevice(const GfxDevice& device);

// The device's per-frame player-loop step (installed by creation): when the device does not end its
// dynamic vertex buffer's frame at render time, the step syncs its jobs and ends that frame.
using GfxDevicePlayerLoopStep = void (*)();
GfxDevicePlayerLoopStep GetGfxDevicePlayerLoopStep();

// The device side of the end of a rendered frame: ends the geometry jobs and, when the device does
// so at render time, its dynamic vertex buffer's frame.
void EndGfxDeviceRenderFrame(GfxDevice& device);
