#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/DisplayLink.h"
#include "Classes/MainThreadQueue.h"

class EngineBridge;
namespace osshim
{
struct LocalNotification;
struct PlistValue;
} // namespace osshim

// A notification the controller posted: its name and its user info as key/value texts ("<null>" for
// a value that was not given).
struct AppNotification
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> userInfo;
};

// The application delegate: starts the engine without graphics while launching, starts its graphics
// on the first activation (from the run loop, after the activation callback), drives frames through
// the display link and turns the platform's lifecycle events into engine pauses and focus changes.
// Main thread only, except SetPaused, which any thread may call.
class VantoAppController
{
public:
    // The engine bridge is not owned. Lines of the lifecycle trace go to the printer (standard output
    // by default).
    VantoAppController(EngineBridge& engine, MainThreadQueue& mainQueue);
    ~VantoAppController();

    // Lifecycle callbacks of the platform.
    bool DidFinishLaunching(const std::string& bundlePath);
    void DidBecomeActive();
    void WillResignActive();
    void DidEnterBackground();
    void WillEnterForeground();
    void DidReceiveMemoryWarning();
    void WillTerminate();
    bool OpenURL(const std::string& url, const char* sourceApplication, const char* annotation);
    static int SupportedInterfaceOrientations() { return 30; }

    // Notifications, as the platform hands them to the application delegate: kept for the scripts'
    // notification services. A local notification in the launch options arrives the same way.
    void DidReceiveLocalNotification(const osshim::LocalNotification& notification);
    void DidReceiveRemoteNotification(const osshim::PlistValue& userInfo);
    void DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken);
    // Null: the error had no description.
    void DidFailToRegisterForRemoteNotifications(const char* localizedDescription);

    // Runs once, from the run loop.
    void StartVanto();

    // Pauses or resumes the engine; off the main thread the request is posted to the main thread.
    void SetPaused(bool paused);
    bool IsPaused();

    // The engine's exits: quit ends the process with code 0 unless a quit handler is set; unload
    // removes the engine's view and stops the display link, once.
    void QuitApplication();
    void UnloadVantoView();
    void SetQuitHandler(std::function<void()> handler) { m_QuitHandler = std::move(handler); }

    // Frame driver.
    int SelectRenderingAPI();
    int GetRenderingAPI() const { return m_RenderingAPI; }
    void CreateDisplayLink();
    void DestroyDisplayLink();
    void RepaintDisplayLink();
    void Repaint();
    void CallbackGfxInited() { m_GfxInited = true; }
    void CallbackFramerateChange(int framesPerSecond);
    // The window front end reports its size here; answers the corrected orientation.
    int ReportScreenSize(int width, int height, int orientation);

    DisplayLink* GetDisplayLink() { return m_DisplayLink.get(); }
    // Engine frames run so far, the shell's own included.
    long GetFramesRun() const { return m_FramesRun; }
    bool IsEngineReady() const { return m_EngineReady; }
    bool IsAppInactive() const { return m_AppInactive; }
    bool IsStartScheduled() const { return m_StartScheduled; }
    bool IsGfxInited() const { return m_GfxInited; }
    bool ProcessTouchesInFrame() const { return m_ProcessTouchesInFrame; }
    int GetInterfaceOrientation() const { return m_CurOrientation; }
    const std::vector<AppNotification>& GetPostedNotifications() const { return m_Posted; }
    void SetProcessorCountForTesting(int count) { m_ProcessorCount = count; }
    void SetTracePrinter(std::function<void(const char*)> printer) { m_Print = std::move(printer); }

private:
    void Print(const char* line);
    void Post(AppNotification notification);
    void CheckOrientationRequest();
    void RunOneFrame();

    EngineBridge& m_Engine;
    MainThreadQueue& m_MainQueue;
    std::thread::id m_MainThread;
    std::unique_ptr<DisplayLink> m_DisplayLink;
    std::function<void()> m_QuitHandler;
    std::function<void(const char*)> m_Print;
    std::vector<AppNotification> m_Posted;
    long m_FramesRun = 0;
    int m_RenderingAPI = 0;
    int m_CurOrientation = 0;
    int m_ProcessorCount = 0;
    bool m_EngineReady = false;
    bool m_PausedAtResign = false;
    bool m_AppInactive = false;
    bool m_StartScheduled = false;
    bool m_GfxInited = false;
    bool m_ProcessTouchesInFrame = false;
    bool m_Unloaded = false;
    bool m_DisplayLinkStopped = false;
};
