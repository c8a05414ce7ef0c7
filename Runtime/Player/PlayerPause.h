#pragma once

// The player's process-wide pause state, which the shell reads before every frame.
enum PlayerPauseState : int
{
    kPlayerRunning = 0,
    // Paused without going to the background (inactive while not running in the background).
    kPlayerPaused = 1,
    // The application is in the background; the shell runs no frames.
    kPlayerPausedInBackground = 2,
};

// Moves to the new state: pauses or resumes audio, restarts the clock's smoothing, tells the screen
// manager and, with notify, the engine's pause callbacks. A background pause is never weakened to an
// inactive one, and nothing changes before the build settings are loaded. Main thread only.
void ApplyPlayerPause(int newState, bool notify);
int GetPlayerPause();
// Stores the state without any side effect.
void SetPlayerPause(int state);

// Sends "OnApplicationFocus" to every active game object once the build settings are loaded.
void SendApplicationFocus(bool focused);
// Tells the game and the modules that the application quits, then unloads every scene.
bool NotifyApplicationQuit();

bool GetRunInBackground();
void SetRunInBackground(bool runInBackground);

// The frame rate the game asked for; the shell derives its display-link interval from it.
void SetTargetFrameRate(int framesPerSecond);
int GetTargetFrameRate();
