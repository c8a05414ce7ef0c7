/*
 * Turns calls from a windowless host into controller lifecycle events, keyboard input for the
 * current text editor, and passes of the main loop. Most injections forward synchronously, so
 * their effects on the controller come before the call returns, while work queued on the main
 * thread waits for Step or RunPaced to drain it. The controller and queue are held by reference
 * and must outlive this object.
 */
#include "Classes/HeadlessFrontEnd.h"

#include "Classes/MainThreadQueue.h"
#include "Classes/VantoAppController.h"
#include "Shims/OS/TextInput.h"

HeadlessFrontEnd::HeadlessFrontEnd(VantoAppController& controller, MainThreadQueue& mainQueue)
    : m_Controller(controller), m_MainQueue(mainQueue)
{
}

void HeadlessFrontEnd::Launch(const std::string& bundlePath)
{
    m_Controller.DidFinishLaunching(bundlePath);
    m_Controller.DidBecomeActive();
}

void HeadlessFrontEnd::InjectBecomeActive()
{
    m_Controller.DidBecomeActive();
}

void HeadlessFrontEnd::InjectResignActive()
{
    m_Controller.WillResignActive();
}

void HeadlessFrontEnd::InjectEnterBackground()
{
    m_Controller.DidEnterBackground();
}

void HeadlessFrontEnd::InjectEnterForeground()
{
    m_Controller.WillEnterForeground();
}

void HeadlessFrontEnd::InjectMemoryWarning()
{
    m_Controller.DidReceiveMemoryWarning();
}

void HeadlessFrontEnd::InjectTerminate()
{
    m_Controller.WillTerminate();
}

void HeadlessFrontEnd::InjectOpenURL(const std::string& url, const char* sourceApplication, const char* annotation)
{
    m_Controller.OpenURL(url, sourceApplication, annotation);
}

void HeadlessFrontEnd::Step()
{
    DisplayLink* link = m_Controller.GetDisplayLink();
    // Sampled before the drain, so a link made by queued work first fires on the next pass: if
    // pass 1 makes it, RunFrames(3) fires it twice.
    const bool linked = link != nullptr && link->IsValid();
    m_MainQueue.Drain();
    if (linked)
        m_Controller.GetDisplayLink()->Fire();
}

void HeadlessFrontEnd::RunFrames(int steps)
{
    for (int i = 0; i < steps; ++i)
        Step();
}

// Checks stop only between passes, so a firing under way completes first. May also return with
// stop still false.
void HeadlessFrontEnd::RunPaced(const std::function<bool()>& stop)
{
    while (!stop())
    {
        m_MainQueue.Drain();
        // Looked up after the drain, unlike in Step, so a link the queued work just made fires in
        // this same pass.
        DisplayLink* link = m_Controller.GetDisplayLink();
        if (link != nullptr && link->IsValid())
            link->WaitAndFire();
        else if (m_MainQueue.Empty())
            return; // nothing will ever fire: the engine never started or was unloaded
    }
}

bool HeadlessFrontEnd::InjectKeyboardText(const std::string& utf8)
{
    // Looked up on every call, so text follows the focus; with no editor, nothing is converted.
    osshim::TextEditor* editor = osshim::GetFirstResponderEditor();
    return editor != nullptr && editor->InsertText(osshim::Utf8ToUtf16(utf8));
}

void HeadlessFrontEnd::InjectKeyboardReturn()
{
    if (osshim::TextEditor* editor = osshim::GetFirstResponderEditor())
        editor->PressReturn();
}

void HeadlessFrontEnd::InjectKeyboardDismiss()
{
    if (osshim::TextEditor* editor = osshim::GetFirstResponderEditor())
        editor->ResignFirstResponder();
}

void HeadlessFrontEnd::InjectLocalNotification(const osshim::LocalNotification& notification)
{
    m_Controller.DidReceiveLocalNotification(notification);
}

void HeadlessFrontEnd::InjectRemoteNotification(const osshim::PlistValue& userInfo)
{
    m_Controller.DidReceiveRemoteNotification(userInfo);
}
