#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ApplicationEvents.h"
#include "Runtime/Platform/DisplayList.h"
#include "Runtime/Platform/GameCenter.h"
#include "Runtime/Platform/PluginMessages.h"
#include "Runtime/Player/ComponentQueries.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

// The slots the player runtime fills itself. Slots whose work belongs to code that does not exist
// yet (rendering, presenting, the graphics device, asset bundles, web requests, the scripting
// classes) stay empty until that code arrives.
namespace
{
void CallHook(PlayerLoopFunction hook)
{
    if (hook != nullptr)
        hook();
}

void RunDelayedCalls(int32_t mask)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(mask);
}

void UpdateManagerOfSlot(int slot)
{
    if (Object* manager = GetManagerByIndex(slot))
        static_cast<GameManager*>(manager)->FrameUpdate();
}

void UpdateFrameTime()
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->Update();
}

void UpdatePreloading()
{
    GetPreloadManager().UpdatePreloading();
}

void UpdateInputAxes()
{
    if (!IsWorldPlayingThisFrame())
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->ProcessInput();
}

void DispatchApplicationEvents()
{
    if (ConsumeApplicationEvent(kApplicationDisplaysChanged))
        FireScriptDisplaysUpdated();
    if (ConsumeApplicationEvent(kApplicationWillResignActive))
        SendMessageToEverything(kOnApplicationPause, MessageData(true, &TypeOf::Bool));
    if (ConsumeApplicationEvent(kApplicationDidBecomeActive))
        SendMessageToEverything(kOnApplicationPause, MessageData(false, &TypeOf::Bool));
}

void FixedBehaviourUpdate()
{
    if (IsWorldPlayingThisFrame())
        GetFixedBehaviourManager().Update();
}

void DelayedCallsFixed()
{
    if (IsWorldPlayingThisFrame())
        RunDelayedCalls(kRunFixedFrameRate);
}

void NetworkManagerUpdate()
{
    if (IsWorldPlayingThisFrame())
        UpdateManagerOfSlot(ManagerContext::kNetworkManager);
}

void MasterServerUpdate()
{
    if (IsWorldPlayingThisFrame())
        UpdateManagerOfSlot(ManagerContext::kMasterServerInterface);
}

void EndOfFrameCalls()
{
    if (!IsRenderingEnabled())
        return;
    RunDelayedCalls(kEndOfFrame);
    CallHook(GetPlayerLoopSlots().vrDeviceEndOfFrame);
}

void VRPostPresent()
{
    if (IsRenderingEnabled())
        CallHook(GetPlayerLoopSlots().vrDevicePostPresent);
}

void ClearInputFrameState()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ClearFrameState();
}

void ReleaseProcessedInputEvents()
{
    if (GUIEventManager* events = GetGUIEventManager())
        events->Clear();
}
} // namespace

void RegisterCorePlayerLoopSlots()
{
    PlayerLoopFunction* frame = GetPlayerLoopSlots().frame;
    frame[kUpdateFrameTime] = &UpdateFrameTime;
    frame[kUpdatePreloading] = &UpdatePreloading;
    frame[kUpdateInputAxes] = &UpdateInputAxes;
    frame[kDelayedCallsFrameStart] = [] { RunDelayedCalls(kRunStartupFrame); };
    frame[kDispatchApplicationEvents] = &DispatchApplicationEvents;
    frame[kFixedBehaviourUpdate] = &FixedBehaviourUpdate;
    frame[kDelayedCallsFixed] = &DelayedCallsFixed;
    frame[kBehaviourUpdate] = [] { GetBehaviourManager().Update(); };
    frame[kDelayedCallsAfterUpdate] = [] { RunDelayedCalls(kRunDynamicFrameRate); };
    frame[kNetworkManagerUpdate] = &NetworkManagerUpdate;
    frame[kMasterServerUpdate] = &MasterServerUpdate;
    frame[kLateBehaviourUpdate] = [] { GetLateBehaviourManager().Update(); };
    frame[kVRLateUpdate] = [] { CallHook(GetPlayerLoopSlots().vrDeviceLateUpdate); };
    frame[kDelayedCallsAfterLateUpdate] = [] { RunDelayedCalls(kRunDynamicFrameRate); };
    frame[kCanvasWillRender] = []
    {
        CallHook(GetPlayerLoopSlots().canvasBeforeRenderA);
        CallHook(GetPlayerLoopSlots().canvasBeforeRenderB);
    };
    frame[kCanvasEmitGeometry] = []
    {
        CallHook(GetPlayerLoopSlots().canvasEmitGeometryA);
        CallHook(GetPlayerLoopSlots().canvasEmitGeometryB);
    };
    frame[kDeliverPlatformMessages] = &ProcessQueuedPluginMessages;
    frame[kEndOfFrameCalls] = &EndOfFrameCalls;
    frame[kVRPostPresent] = &VRPostPresent;
    frame[kClearInputFrameState] = &ClearInputFrameState;
    frame[kReleaseProcessedInputEvents] = &ReleaseProcessedInputEvents;
    frame[kMemoryFrameMaintenance] = [] { GetMemoryManager().FrameMaintenance(false); };
    frame[kDeliverGameCenterCallback] = &DrainGameCenterCallbackQueue;
}
