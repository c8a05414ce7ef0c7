#pragma once

// The shell recomputes its display-link interval when the game asks for another frame rate; it
// installs its handler at start-up. Without one the notification goes nowhere.
using FrameRateChangeHandler = void (*)(int framesPerSecond);
void SetFrameRateChangeHandler(FrameRateChangeHandler handler);
void NotifyFrameRateChange(int framesPerSecond);
