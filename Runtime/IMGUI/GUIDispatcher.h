#pragma once

// The per-frame OnGUI dispatch: every queued input event and every repaint of a display runs the OnGUI of
// the behaviours that draw on that display. Behaviours using GUI layout get a layout pass first and are then
// ordered by their GUI depth: input goes front to back until one uses it, repaints draw back to front, and
// the display's windows are woven in at depth 1. Tab moves the keyboard focus when nothing used it. Between
// events the dispatcher keeps what each display carries over (keyboard focus, control names, windows) and
// the last queued event of each display, which repaints copy. Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Objects/ListNode.h"

class GUIControlNames;
class GUIWindowList;
class NovaBehaviour;
struct ControlIdList;

// One behaviour of the event being dispatched, in GUI-depth order.
struct GUIDepthEntry
{
    GUIDepthEntry* previous = nullptr;
    GUIDepthEntry* next = nullptr;
    int32_t depth = 0;
    NovaBehaviour* behaviour = nullptr;
    int32_t instanceID = 0; // the behaviour is asked for only while this still names it
    // The behaviour's GUI call (layout type, mode, display): true when the event was used.
    bool (*call)(NovaBehaviour& behaviour, int32_t layoutType, int32_t mode, int32_t display) = nullptr;
    ControlIdList& (*controlIds)(NovaBehaviour& behaviour) = nullptr;
};

// The control identifier keyboard focus moves to from the lists, in order: the one after the focused control
// (forward) or before it, cycling through the lists; 0 when none can take focus.
int32_t NextKeyboardControl(ControlIdList* const* lists, size_t count, bool forward);

class GUIDispatcher
{
public:
    GUIDispatcher();
    // Destroys the saved window lists and control names of every display and the depth list.
    ~GUIDispatcher();
    GUIDispatcher(const GUIDispatcher&) = delete;
    GUIDispatcher& operator=(const GUIDispatcher&) = delete;

    // Appends a behaviour's link, moving it from any list it is in.
    void AddBehaviour(ListNode<NovaBehaviour>& node);
    // The frame's GUI event step: each queued event but mouse moves is dispatched in order, and the ones a GUI
    // used leave the queue.
    void ProcessEvents();
    // A repaint of the display, made from its last queued event.
    void RepaintDisplay(int32_t display);
    // Dispatches one event; it comes back with type 12 when a GUI used it.
    void DispatchEvent(InputEvent& event, bool isInputEvent);

    // Whether a GUI used or hovered the mouse in the last dispatched event.
    bool GetMouseUsed() const { return m_MouseUsed != 0; }
    const InputEvent& GetLastEvent(int32_t display) const { return m_LastEvents[display]; }
    // The window list a display keeps between events (null for none); the dispatcher owns it.
    GUIWindowList* GetSavedWindows(int32_t display) const { return m_Saved[display].windows; }
    void SetSavedWindows(int32_t display, GUIWindowList* windows);

    // A behaviour's GUI call and control identifiers, as depth entries hold them.
    static bool CallBehaviourGUI(NovaBehaviour& behaviour, int32_t layoutType, int32_t mode, int32_t display);
    static ControlIdList& BehaviourControlIds(NovaBehaviour& behaviour);

private:
    struct SavedDisplayState
    {
        int32_t keyboardControl = 0;
        int32_t keyboardFocusAllowed = 1;
        GUIWindowList* windows = nullptr;         // owned
        GUIControlNames* namedControls = nullptr; // owned
    };

    void MoveIn(GUIDisplayState& state, int32_t display);
    void MoveOut(GUIDisplayState& state, int32_t display);
    void AppendDepthEntry(NovaBehaviour& behaviour, int32_t depth);
    void ClearDepthList();
    void SortDepthList();
    // `type` is the event's type before any behaviour saw it.
    void DispatchInput(GUIDisplayState& state, int32_t type, bool hasModal, bool usedByPlainBehaviour);
    void DispatchRepaint(GUIDisplayState& state, bool hasModal);
    bool CallEntry(const GUIDepthEntry& entry, int32_t display) const;

    List<NovaBehaviour> m_Behaviours;
    int32_t m_MouseUsed = 0;
    GUIDepthEntry* m_DepthFirst = nullptr;
    GUIDepthEntry* m_DepthLast = nullptr;
    size_t m_DepthCount = 0;
    InputEvent m_LastEvents[kGUIDisplayCount];
    SavedDisplayState m_Saved[kGUIDisplayCount];
};
