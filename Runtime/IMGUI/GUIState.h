#pragma once

// What immediate-mode GUI code keeps between the runs it makes for every event and repaint: per display
// (eight of them) a GUIDisplayState with the GUI colours, flags, keyboard focus, tooltips, the current input
// event, the pixels-per-point factor and the clip stack; one GUISharedState for all displays with the
// counter of unique control identifiers and the hot control; and per behaviour or window a ControlIdList
// that hands out identifiers which stay the same from event to event while the code declares the same
// hints in the same order. The scripting side's GUI, GUIUtility and Event natives read and write these
// fields directly. Main thread only.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/GUIControlIds.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/IMGUI/GUIClipStack.h"

class GUIControlNames;
class GUIWindowList;
class UTF16String;
struct InputEvent;

inline constexpr int32_t kGUIDisplayCount = 8;

// Event types as the GUI sees them (the input event record's numbering).
enum GUIEventType : int32_t
{
    kGUIEventMouseDown = 0,
    kGUIEventMouseUp = 1,
    kGUIEventMouseMove = 2,
    kGUIEventMouseDrag = 3,
    kGUIEventKeyDown = 4,
    kGUIEventKeyUp = 5,
    kGUIEventScrollWheel = 6,
    kGUIEventRepaint = 7,
    kGUIEventLayout = 8,
    kGUIEventIgnore = 11,
    kGUIEventUsed = 12,
};

// How a control takes part in keyboard focus: odd values and values above 2 can take it; 2 (passive) also
// never takes a control name.
inline constexpr int32_t kGUIFocusPassive = 2;

struct GUISharedState
{
    int32_t nextUniqueId = 1;
    int32_t hotControl = 0;   // the control that captured the mouse, 0 for none
    bool hoverAllowed = true; // false while a window other than the one under the mouse is drawn
};

class GUIDisplayState
{
public:
    GUIDisplayState(int32_t display, GUISharedState& shared);
    ~GUIDisplayState();
    GUIDisplayState(const GUIDisplayState&) = delete;
    GUIDisplayState& operator=(const GUIDisplayState&) = delete;

    // A fresh unique identifier outside a GUI call, -1 during a used event, else the identifier the call's
    // list keeps for this hint at this place. Also tracks keyboard focus on key presses, stores `rect`
    // (may be null) for focusable controls and takes the next control name.
    int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf* rect);
    // The event type as the control `id` sees it: while a control is hot, mouse and key events reach only
    // the hot control, the keyboard-focused one and controls under the mouse.
    int32_t GetTypeForControl(const InputEvent& event, int32_t id) const;
    // The event type as any control sees it: presses outside the innermost clip and, with the GUI disabled,
    // everything but repaint, layout and used events become ignored.
    int32_t GetFilteredEventType(const InputEvent& event) const;
    // Makes a scripting event's native record current; the display's own record goes.
    void SetEvent(InputEvent* current);
    // Replace the copies; null clears.
    void SetMouseTooltip(const UTF16String* text);
    void SetKeyboardTooltip(const UTF16String* text);
    // Bracket one behaviour's OnGUI call: the list becomes current and is reset, colours white, enabled.
    // `owner` is the instance identifier of the behaviour the list belongs to (0 for none).
    void BeginGUICall(ControlIdList& list, int32_t owner = 0);
    void EndGUICall();
    // The behaviour `owner` is being destroyed during its own call, and its list with it: the rest of the call
    // goes on with a copy.
    void DetachIdList(int32_t owner);
    // The next control identifier is registered under the name (cleared by taking it).
    void SetNextControlName(const char* name);

    int32_t keyboardControl = 0;
    GUIControlNames* namedControls = nullptr; // owned; made on first use, moved in and out by the dispatcher
    GUIWindowList* windows = nullptr;         // lent by the dispatcher for one event
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t enabled = 1;
    int32_t changed = 0;
    int32_t depth = 0;
    int32_t keyboardFocusAllowed = 1;
    EngineString* nextControlName = nullptr; // owned, null for none
    UTF16String* mouseTooltip = nullptr;     // owned, null for none
    UTF16String* keyboardTooltip = nullptr;  // owned, null for none
    ControlIdList* idList = nullptr;         // for the duration of one GUI call
    int32_t idListOwner = 0;                 // the behaviour whose list idList is, 0 for none
    ControlIdList detachedIdList;            // what DetachIdList copies the list into
    GUIClipStack clipStack;
    int32_t mouseUsed = 0;
    GUISharedState* shared;
    InputEvent* event; // the current event
    bool ownsEvent = true;
    int32_t displayIndex;
    int32_t callDepth = 0; // nested GUI calls running
    float pixelsPerPoint = 1.0f;
    // The window whose function runs, -1 outside windows; the window code sets it around each call.
    int32_t runningWindowID = -1;
};

// The GUI module's start and stop: the shared state and the eight display states, each with an owned event of its
// display (type 11).
void CreateGUIStates();
void DestroyGUIStates();
// Null before CreateGUIStates and after DestroyGUIStates.
GUISharedState* GetGUISharedState();
// Null for a display outside 0 to 7 and while the states do not exist.
GUIDisplayState* GetGUIDisplayState(int32_t display);
// A scripting event's record about to be freed: every display state that borrows it as its current event gets
// an owned event of its display again (type 11), so none reads the freed record.
void ForgetGUIEvent(const InputEvent* event);
// The display on top of the current-display stack, 0 when the stack is empty.
int32_t GetCurrentGUIDisplay();
GUIDisplayState* GetCurrentGUIDisplayState();
// The current display's pixels per point; 1 without GUI states.
float GetCurrentGUIPixelsPerPoint();
// The dispatcher pushes the display of each event it handles and pops it on every way out.
void PushCurrentGUIDisplay(int32_t display);
void PopCurrentGUIDisplay();

// The time of the last press, release or key press per display (real time since start-up, seconds).
void RecordGUIInputTime(const InputEvent& event);
float GetLastGUIInputTime(int32_t display);
