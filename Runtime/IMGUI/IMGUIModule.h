#pragma once

// The immediate-mode GUI module: registered at start-up as the engine's IIMGUI, it keeps the GUI behaviours
// in its dispatcher, fills the frame loop's GUI event step and the per-display repaint hook, and owns the GUI
// display states while it runs. The player runs without it; behaviours with OnGUI then say so and are never
// called. Main thread only.

#include <cstdint>

#include "Runtime/Core/Interfaces/IIMGUI.h"

class GUIDispatcher;

class IMGUIModule final : public IIMGUI
{
public:
    IMGUIModule();
    ~IMGUIModule() override;

    scriptrt::Class* GetGUIStyleClass() override;
    bool DispatchOnGUI(int32_t stateIndex, ControlIdList& controlIds, int32_t layoutType, int32_t mode,
                       const ScriptingMethod* onGUI, const void* callInfo, int32_t instanceID) override;
    int32_t GetGUITargetDisplays(scriptrt::Class* klass, const ScriptingMethod& onGUI) override;
    void AddGUIBehaviour(ListNode<NovaBehaviour>& node) override;
    void ReleaseGUIBehaviour(int32_t instanceID) override;

    GUIDispatcher& GetDispatcher() { return *m_Dispatcher; }

    // Static initialisation: start-up runs Initialize, shutdown runs Cleanup.
    static void RegisterModuleCallbacks();
    // The module object in the IIMGUI slot, its frame-loop entries, the dispatcher and the display states;
    // nothing when it runs already.
    static void Initialize();
    static void Cleanup();
    // The running module; null before Initialize and after Cleanup.
    static IMGUIModule* Get();

private:
    GUIDispatcher* m_Dispatcher;
};

// One behaviour's OnGUI for one event of `display`, between the scripting GUI's begin and end: its clip pass,
// its control identifiers lent for the call. A GUI function that raises ends the pass; its exception is logged
// unless it was the GUI's exit signal. True when the display's event is now used.
bool CallOnGUIBehaviour(int32_t display, ControlIdList& controlIds, int32_t layoutType, int32_t mode,
                        const ScriptingMethod& onGUI, int32_t instanceID);
