#pragma once

#include <cstdint>

// The frame slots in calling order. Slots kDirectorFixedTime to kDelayedCallsFixed form the fixed-step
// loop, run as long as the time manager says a fixed step is due.
enum PlayerLoopSlot : int
{
    kUpdateFrameTime,
    kUpdateAsyncUploadSettings,
    kVRDeviceUpdate,
    kCloudServicesUpdate,
    kWebRequestJobsUpdate,
    kAssetBundleMainThreadCallbacks,
    kUpdateCursorInsideScreen,
    kReleaseFinishedWebRequests,
    kUpdatePreloading,
    kUpdateRenderNodeQueue,
    kCollectTemporaryRenderTextures,
    kUpdateCanvasRectTransforms,
    kUpdateInputAxes,
    kVRDeviceEarlyUpdate,
    kDelayedCallsFrameStart,
    kDispatchApplicationEvents,
    kDirectorBeginFrame,
    kPhysicsBeforeFixedSteps,
    kDirectorFixedTime,
    kAudioFixedUpdate,
    kFixedBehaviourUpdate,
    kDirectorFixedStage0,
    kAnimatorFixedUpdate,
    kVRDeviceFixedUpdate,
    kPhysicsFixedStep,
    kPhysics2DFixedStep,
    kDirectorFixedStage1,
    kDelayedCallsFixed,
    kPhysicsAfterFixedSteps,
    kPhysics2DAfterFixedSteps,
    kIMGUIUpdate,
    kDoSendMouseEvents,
    kNavigationUpdate,
    kTreeWindUpdate,
    kBehaviourUpdate,
    kDirectorStage2,
    kDelayedCallsAfterUpdate,
    kNavigationLateUpdate,
    kDirectorStage3,
    kAnimatorUpdate,
    kDirectorStage4,
    kNetworkManagerUpdate,
    kMasterServerUpdate,
    kDynamicBatchFrameMaintenance,
    kParticleSystemsUpdate,
    kLateBehaviourUpdate,
    kVRLateUpdate,
    kDirectorStage5,
    kDelayedCallsAfterLateUpdate,
    kUpdateCanvasRectTransformsLate,
    kCanvasWillRender,
    kAudioUpdate,
    kParticleSystemsEndUpdate,
    kProceduralMaterialsUpdate,
    kUpdateSceneRenderers,
    kGIUpdate,
    kSpriteRendererFrameUpdate,
    kDeliverPlatformMessages,
    kAudioBeforeRender,
    kDirectorStage6,
    kJobSystemFrameUpdate,
    kCanvasEmitGeometry,
    kRenderFrame,
    kBatchModeCameraUpdate,
    kEndOfFrameCalls,
    kCaptureScreenshots,
    kPresentFrame,
    kClearRenderNodeQueue,
    kVRPostPresent,
    kApplyScreenResolution,
    kClearInputFrameState,
    kReleaseProcessedInputEvents,
    kShaderFrameEnd,
    kMemoryFrameMaintenance,
    kDeliverGameCenterCallback,
    kResetFrameStats,
    kPlayerLoopSlotCount,
};

using PlayerLoopFunction = void (*)();
using PlayerLoopDisplayFunction = void (*)(int displayIndex);

// The frame's functions, written once by each module at start-up and never changed while frames
// run. A null entry has nothing to do and is skipped; a module that is absent leaves its entries null.
struct PlayerLoopSlots
{
    PlayerLoopFunction frame[kPlayerLoopSlotCount];

    // Hooks called from core slots, never from PlayerLoop directly.
    PlayerLoopFunction canvasBeforeRenderA;
    PlayerLoopFunction canvasBeforeRenderB;
    PlayerLoopFunction canvasEmitGeometryA;
    PlayerLoopFunction canvasEmitGeometryB;
    PlayerLoopDisplayFunction canvasRenderOverlays;
    PlayerLoopDisplayFunction imguiRenderDisplay;
    PlayerLoopFunction vrDeviceLateUpdate;
    PlayerLoopFunction vrDeviceEndOfFrame;
    PlayerLoopFunction vrDevicePostPresent;
    PlayerLoopFunction textRenderingFrameHook;
};

// The process-wide table; every entry starts null.
PlayerLoopSlots& GetPlayerLoopSlots();

// What a slot is called and which subsystem fills it.
struct PlayerLoopSlotInfo
{
    const char* name;
    const char* filledBy;
};
const PlayerLoopSlotInfo& GetPlayerLoopSlotInfo(PlayerLoopSlot slot);

// One frame, on the main thread; a call from inside a running frame is refused with an error.
void PlayerLoop();
// The world-is-playing state sampled when the frame began.
bool IsWorldPlayingThisFrame();
// The shell's switch, set before every frame: whether this frame is rendered.
void SetRenderingEnabled(bool enabled);
bool IsRenderingEnabled();

// Fills the slots the player runtime owns; called once while the engine starts.
void RegisterCorePlayerLoopSlots();
