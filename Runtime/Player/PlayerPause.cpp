/*
 * Holds the process-wide pause state and carries out the side effects of changing it, along with
 * the focus and quit messages, the run-in-background setting and the target frame rate.
 * ApplyPlayerPause is the route with side effects, while SetPlayerPause only writes the variable
 * that route compares against. SetRunInBackground feeds back into ApplyPlayerPause when it is
 * switched on. Audio and the VR device are looked up at each call and skipped when null.
 */
#include "Runtime/Player/PlayerPause.h"

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/FrameRateNotification.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
int s_PlayerPauseState = kPlayerRunning;
int s_TargetFrameRate = -1;

bool BuildSettingsLoaded()
{
    return GetManagerByIndex(ManagerContext::kBuildSettings) != nullptr;
}

void ReleaseCursor()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetCursorInsideWindow(false);
        screen->SetAllowCursorLock(false);
    }
}

void ShutdownManagerOnQuit(int slot)
{
    if (Object* manager = GetManagerByIndex(slot))
        static_cast<GameManager*>(manager)->ShutdownOnQuit();
}
} // namespace

int GetPlayerPause()
{
    return s_PlayerPauseState;
}

void SetPlayerPause(int state)
{
    s_PlayerPauseState = state;
}

void ApplyPlayerPause(int newState, bool notify)
{
    if (newState == s_PlayerPauseState)
        return;
    // Background to inactive is dropped, so 2 -> 1 stays 2; leaving the background takes a move to
    // kPlayerRunning.
    if (newState == kPlayerPaused && s_PlayerPauseState == kPlayerPausedInBackground)
        return;
    if (!BuildSettingsLoaded())
        return;
    IVRDevice* vrDevice = GetIVRDevice();
    // The device is asked before any side effect, so a refusal leaves audio, clock, cursor and
    // state as they were.
    if (vrDevice != nullptr && !vrDevice->AcceptPlayerPause(newState))
        return;

    if (IAudio* audio = GetIAudio())
        audio->SetPause(newState != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetFirstFrameAfterPause();
    if (newState == kPlayerPausedInBackground)
        ReleaseCursor();
    // Stored before the callbacks run, so a callback that reads GetPlayerPause sees the new state,
    // and one that applies the same state again returns at once.
    SetPlayerPause(newState);

    // An inactive pause is announced to nobody, yet the resume from it is: 0 -> 1 -> 0 gives
    // listeners one false with no true before it.
    if (newState == kPlayerPaused)
        return;
    // The VR device hears of the background even when the callbacks are not told.
    const bool inBackground = newState == kPlayerPausedInBackground;
    if (notify)
        GetEngineCallbacks().playerPauseChanged.Invoke(inBackground);
    if (vrDevice != nullptr)
        vrDevice->PlayerPauseChanged(inBackground);
}

void SendApplicationFocus(bool focused)
{
    if (!BuildSettingsLoaded())
        return;
    SendMessageToEverything(kOnApplicationFocus, MessageData(focused, &TypeOf::Bool));
}

bool NotifyApplicationQuit()
{
    if (GetPlayerSettingsPtr() == nullptr)
        return true;
    if (InputManager* input = GetInputManagerPtr())
    {
        // Both flags are up before the quit message, so a handler that reads the input manager
        // already finds them set.
        input->SetUnloadRequested(true);
        input->SetQuitRequested(true);
    }
    SendMessageToEverything(kOnApplicationQuit, MessageData());
    if (IAudio* audio = GetIAudio())
        audio->Quit();
    ShutdownManagerOnQuit(ManagerContext::kNetworkManager);
    ShutdownManagerOnQuit(ManagerContext::kMasterServerInterface);
    ReleaseCursor();
    StopPreloadManager();
    // Scenes go last, because the quit message above still has to reach their objects.
    GetRuntimeSceneManager().UnloadAllScenes();
    return true;
}

bool GetRunInBackground()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->GetRunInBackground();
}

void SetRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->GetRunInBackground() == runInBackground)
        return;
    // A device that claims the change keeps the setting from being written, and no resume follows.
    if (IVRDevice* vrDevice = GetIVRDevice(); vrDevice != nullptr && vrDevice->ClaimRunInBackground(runInBackground))
        return;
    settings->SetRunInBackground(runInBackground);
    if (runInBackground)
        ApplyPlayerPause(kPlayerRunning, true);
}

void SetTargetFrameRate(int framesPerSecond)
{
    s_TargetFrameRate = framesPerSecond;
    NotifyFrameRateChange(s_TargetFrameRate);
}

int GetTargetFrameRate()
{
    return s_TargetFrameRate;
}
