/*
 * Runs one frame by walking a table of function pointers in enum order. The slots before the fixed
 * steps run once, the fixed-step range repeats while the time manager reports a step due, and the
 * remaining slots run once. Modules fill the table through GetPlayerLoopSlots before frames run.
 * The file-level flags hold the re-entry guard, the playing state sampled for the frame and the
 * rendering switch, and they are plain variables without locking.
 */
#include "Runtime/Player/PlayerLoop.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
PlayerLoopSlots s_Slots = {};
bool s_InsidePlayerLoop = false;
bool s_WorldPlayingThisFrame = false;
// PlayerLoop does not read this switch; a slot that depends on rendering has to ask
// IsRenderingEnabled itself.
bool s_RenderingEnabled = true;

// Indexed by slot number, so the rows must keep the order of the enum: kPhysicsFixedStep is 24 and
// finds the 25th row. A row put in the wrong place would give the slots after it wrong names
// without a compile error.
const PlayerLoopSlotInfo kSlotInfo[kPlayerLoopSlotCount] = {
    {"UpdateFrameTime", "core"},
    {"UpdateAsyncUploadSettings", "core"},
    {"VRDeviceUpdate", "VR device layer"},
    {"CloudServicesUpdate", "cloud web services"},
    {"WebRequestJobsUpdate", "web-request job runner"},
    {"AssetBundleMainThreadCallbacks", "core"},
    {"UpdateCursorInsideScreen", "core"},
    {"ReleaseFinishedWebRequests", "core"},
    {"UpdatePreloading", "core"},
    {"UpdateRenderNodeQueue", "core"},
    {"CollectTemporaryRenderTextures", "core"},
    {"UpdateCanvasRectTransforms", "canvas module"},
    {"UpdateInputAxes", "core"},
    {"VRDeviceEarlyUpdate", "VR device layer"},
    {"DelayedCallsFrameStart", "core"},
    {"DispatchApplicationEvents", "core"},
    {"DirectorBeginFrame", "director"},
    {"PhysicsBeforeFixedSteps", "physics"},
    {"DirectorFixedTime", "director"},
    {"AudioFixedUpdate", "audio"},
    {"FixedBehaviourUpdate", "core"},
    {"DirectorFixedStage0", "director"},
    {"AnimatorFixedUpdate", "animation"},
    {"VRDeviceFixedUpdate", "VR device layer"},
    {"PhysicsFixedStep", "physics"},
    {"Physics2DFixedStep", "2D physics"},
    {"DirectorFixedStage1", "director"},
    {"DelayedCallsFixed", "core"},
    {"PhysicsAfterFixedSteps", "physics"},
    {"Physics2DAfterFixedSteps", "2D physics"},
    {"IMGUIUpdate", "immediate-mode GUI"},
    {"DoSendMouseEvents", "core"},
    {"NavigationUpdate", "navigation"},
    {"TreeWindUpdate", "terrain trees"},
    {"BehaviourUpdate", "core"},
    {"DirectorStage2", "director"},
    {"DelayedCallsAfterUpdate", "core"},
    {"NavigationLateUpdate", "navigation"},
    {"DirectorStage3", "director"},
    {"AnimatorUpdate", "animation"},
    {"DirectorStage4", "director"},
    {"NetworkManagerUpdate", "core"},
    {"MasterServerUpdate", "core"},
    {"DynamicBatchFrameMaintenance", "graphics device layer"},
    {"ParticleSystemsUpdate", "particles"},
    {"LateBehaviourUpdate", "core"},
    {"VRLateUpdate", "core"},
    {"DirectorStage5", "director"},
    {"DelayedCallsAfterLateUpdate", "core"},
    {"UpdateCanvasRectTransformsLate", "canvas module"},
    {"CanvasWillRender", "core"},
    {"AudioUpdate", "audio"},
    {"ParticleSystemsEndUpdate", "particles"},
    {"ProceduralMaterialsUpdate", "core"},
    {"UpdateSceneRenderers", "core"},
    {"GIUpdate", "global illumination"},
    {"SpriteRendererFrameUpdate", "core"},
    {"DeliverPlatformMessages", "core"},
    {"AudioBeforeRender", "audio"},
    {"DirectorStage6", "director"},
    {"JobSystemFrameUpdate", "core"},
    {"CanvasEmitGeometry", "core"},
    {"RenderFrame", "core"},
    {"BatchModeCameraUpdate", "core"},
    {"EndOfFrameCalls", "core"},
    {"CaptureScreenshots", "core"},
    {"PresentFrame", "core"},
    {"ClearRenderNodeQueue", "core"},
    {"VRPostPresent", "core"},
    {"ApplyScreenResolution", "core"},
    {"ClearInputFrameState", "core"},
    {"ReleaseProcessedInputEvents", "core"},
    {"ShaderFrameEnd", "core"},
    {"MemoryFrameMaintenance", "core"},
    {"DeliverGameCenterCallback", "core"},
    {"ResetFrameStats", "core"},
};

// Both ends are included. Null entries are skipped, so a range without any filled slot does
// nothing.
void CallSlots(int first, int last)
{
    for (int slot = first; slot <= last; ++slot)
    {
        if (PlayerLoopFunction function = s_Slots.frame[slot])
            function();
    }
}
} // namespace

PlayerLoopSlots& GetPlayerLoopSlots()
{
    return s_Slots;
}

const PlayerLoopSlotInfo& GetPlayerLoopSlotInfo(PlayerLoopSlot slot)
{
    return kSlotInfo[slot];
}

bool IsWorldPlayingThisFrame()
{
    return s_WorldPlayingThisFrame;
}

void SetRenderingEnabled(bool enabled)
{
    s_RenderingEnabled = enabled;
}

bool IsRenderingEnabled()
{
    return s_RenderingEnabled;
}

void PlayerLoop()
{
    // A slot function that calls back in here would start a second frame within the first. The
    // refused call returns before it touches any state, so the outer frame keeps its sampled
    // playing state and its guard.
    if (s_InsidePlayerLoop)
    {
        ErrorString("An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. "
                    "Please contact Customer Support with a sample project so that we can reproduce the problem and "
                    "troubleshoot it.");
        return;
    }
    s_InsidePlayerLoop = true;
    // Sampled once, so that all slots of the frame see the same answer even if the world's state
    // changes midway.
    s_WorldPlayingThisFrame = IsWorldPlaying();

    CallSlots(kUpdateFrameTime, kPhysicsBeforeFixedSteps);
    // Without a time manager the fixed-step slots are skipped and the rest of the frame still
    // runs.
    if (TimeManager* time = GetTimeManagerPtr())
    {
        // StepFixedTime is asked before each pass, so a frame may have no fixed step or several.
        // Each pass runs slots 18 to 27.
        while (time->StepFixedTime())
            CallSlots(kDirectorFixedTime, kDelayedCallsFixed);
    }
    CallSlots(kPhysicsAfterFixedSteps, kResetFrameStats);

    // The guard is cleared only here; a new early return above would have to clear it too, or
    // every later frame would be refused.
    s_InsidePlayerLoop = false;
}
