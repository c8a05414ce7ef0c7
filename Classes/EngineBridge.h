#pragma once

// What the application controller asks of the engine. The running shell uses the engine's entry
// points (CreateEngineEntryBridge); tests give the controller a recording stand-in, so the
// controller's ordering is checked without starting an engine.
class EngineBridge
{
public:
    virtual ~EngineBridge() = default;
    virtual void StartEngineNoGraphics(const char* bundlePath) = 0;
    virtual int GetPreferredRenderingApis(int maxCount, int* apis) = 0;
    virtual void StartEngineGraphics() = 0;
    virtual void SendDisplayListToScripts() = 0;
    virtual void LoadFirstScene() = 0;
    virtual void SendApplicationFocus(bool focused) = 0;
    virtual void ShowPendingKeyboardEntry() = 0;
    virtual bool IsEnginePaused() = 0;
    virtual void ProcessFrameInput() = 0;
    // May end in the controller's quit or unload path when the game asked for it.
    virtual void RunEngineFrame() = 0;
    virtual void DeferPauseMessage() = 0;
    virtual void DeferResumeMessage() = 0;
    virtual void SetEnginePaused(bool paused) = 0;
    virtual int GetBackgroundBehavior() = 0;
    virtual int GetDisplayLinkFrameRate() = 0;
    virtual bool HasPendingOrientationRequest() = 0;
    virtual int RequestedOrientation() = 0;
    virtual void ClearOrientationRequest() = 0;
    virtual int UpdateScreenOrientationAndSize(int width, int height, int orientation) = 0;
    virtual void ShutdownEngine() = 0;
    virtual void StopSensors() = 0;
    // The orientation queries behind the root view controllers; the defaults answer a game that
    // neither auto-rotates nor restricts it.
    virtual bool IsAutorotating() { return false; }
    virtual bool IsOrientationAllowed(int /*orientation*/) { return true; }
    virtual bool GetUseOSAutorotation() { return true; }
    // Waits until the graphics device has finished the work submitted so far.
    virtual void FinishGraphicsWork() {}
};

class VantoAppController;
// The bridge to the real engine.
EngineBridge& GetEngineEntryBridge();
// Routes the engine's graphics-ready, quit, unload and frame-rate callbacks to the controller; null
// disconnects them.
void RouteEngineCallbacks(VantoAppController* controller);
