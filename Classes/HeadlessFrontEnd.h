#pragma once

#include <functional>
#include <string>

class MainThreadQueue;
namespace osshim
{
struct LocalNotification;
struct PlistValue;
} // namespace osshim
class VantoAppController;

// Feeds the controller without a window: lifecycle events are injected, frames are run on demand
// (manual mode, no sleeping) or paced by the display link.
class HeadlessFrontEnd
{
public:
    HeadlessFrontEnd(VantoAppController& controller, MainThreadQueue& mainQueue);

    // Launching and the first activation, as the platform delivers them; the engine's graphics start
    // on the next step of the loop.
    void Launch(const std::string& bundlePath);
    void InjectBecomeActive();
    void InjectResignActive();
    void InjectEnterBackground();
    void InjectEnterForeground();
    void InjectMemoryWarning();
    void InjectTerminate();
    void InjectOpenURL(const std::string& url, const char* sourceApplication, const char* annotation);
    // Typing on the on-screen keyboard (UTF-8); false when no editor is up or the editor refused it.
    bool InjectKeyboardText(const std::string& utf8);
    // The keyboard's return key, and the user dismissing the keyboard.
    void InjectKeyboardReturn();
    void InjectKeyboardDismiss();
    void InjectLocalNotification(const osshim::LocalNotification& notification);
    void InjectRemoteNotification(const osshim::PlistValue& userInfo);

    // One pass of the run loop: the queued main-thread work, then one display-link firing when the
    // link existed before the pass.
    void Step();
    void RunFrames(int steps);
    // Paced passes until stop answers true; the link sleeps to each of its refreshes.
    void RunPaced(const std::function<bool()>& stop);

private:
    VantoAppController& m_Controller;
    MainThreadQueue& m_MainQueue;
};
