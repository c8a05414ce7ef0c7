#pragma once

#include "Classes/EngineBridge.h"

// An engine that does nothing and answers like a plain game: OpenGL ES 2, never paused, no
// orientation request, every size report taken as given. Tests override what they watch.
class IdleEngineBridge : public EngineBridge
{
public:
    void StartEngineNoGraphics(const char*) override {}
    int GetPreferredRenderingApis(int maxCount, int* apis) override
    {
        if (maxCount <= 0)
            return 0;
        apis[0] = 2;
        return 1;
    }
    void StartEngineGraphics() override {}
    void SendDisplayListToScripts() override {}
    void LoadFirstScene() override {}
    void SendApplicationFocus(bool) override {}
    void ShowPendingKeyboardEntry() override {}
    bool IsEnginePaused() override { return false; }
    void ProcessFrameInput() override {}
    void RunEngineFrame() override {}
    void DeferPauseMessage() override {}
    void DeferResumeMessage() override {}
    void SetEnginePaused(bool) override {}
    int GetBackgroundBehavior() override { return 0; }
    int GetDisplayLinkFrameRate() override { return 60; }
    bool HasPendingOrientationRequest() override { return false; }
    int RequestedOrientation() override { return 0; }
    void ClearOrientationRequest() override {}
    int UpdateScreenOrientationAndSize(int, int, int orientation) override { return orientation; }
    void ShutdownEngine() override {}
    void StopSensors() override {}
};
