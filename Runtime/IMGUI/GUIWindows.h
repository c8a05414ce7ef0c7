#pragma once

// Immediate-mode GUI windows: rectangles with a GUI function of their own on the scripting side, drawn above
// the behaviours of GUI depth 1 and more and hit-tested before them, with one focused window, an optional
// modal window drawn last, and a front-to-back order that a press brings a window to the front of. Each
// display may own a GUIWindowList, which the dispatcher lends to its display state for one event and
// brackets its passes with BeginWindows and EndWindows; every operation does nothing without a list. Window
// functions are called through the scripting GUI's "CallWindowDelegate". Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/GUIControlIds.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Scripting/ScriptingObject.h"

class GUIDisplayState;

struct GUIWindow
{
    GUIWindow() = default;
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // Frees the function, skin and style handles.
    void ReleaseReferences();

    int32_t id = 0;
    ControlIdList idList; // the controls inside the window
    Rectf rect;
    int32_t order = 0; // sort key, the window's index after every sort
    GUIContentData title;
    bool touched = false;   // declared during the current layout pass
    bool moved = false;     // given a new rectangle through MoveWindow
    bool forceRect = false; // handed to the window function
    ScriptingGCHandle function = kScriptingGCHandleNone;
    ScriptingGCHandle skin = kScriptingGCHandleNone;
    ScriptingGCHandle style = kScriptingGCHandleNone;
    // The GUI as it was when the window was declared.
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    Matrix4x4f matrix = Matrix4x4f::identity;
    bool enabled = true;
};

class GUIWindowList
{
public:
    GUIWindowList() = default;
    // Destroys every window and the modal window.
    ~GUIWindowList();
    GUIWindowList(const GUIWindowList&) = delete;
    GUIWindowList& operator=(const GUIWindowList&) = delete;

    // By ascending order, each window's order becoming its index.
    void Sort();
    // The window with the identifier, the listed ones before the modal one; null when none has it.
    GUIWindow* Find(int32_t id) const;

    dynamic_array<GUIWindow*> windows{kMemGUI}; // owned, index 0 front-most
    int32_t focusedWindowId = -1;               // -1 for none
    bool needsSort = false;
    GUIWindow* currentWindow = nullptr; // the window whose function runs
    GUIWindow* modalWindow = nullptr;   // owned, null for none
};

// Before a pass: on a press the window under the mouse comes to the front and takes the focus; the event's
// target window runs its function first. On repaint only hoverAllowed is set. `withClip` brackets the work in
// a clip pass of its own; `noModal` ignores the modal window.
void BeginWindows(GUIDisplayState& state, bool withClip, bool noModal);
// After a pass: a repaint draws the windows back to front; a layout destroys the windows it did not declare
// and lays out the rest.
void EndWindows(GUIDisplayState& state, bool noModal);
// Draws the modal window above everything on repaint.
void RepaintModalWindow(GUIDisplayState& state);
// The focused window of the display's list; null without one.
GUIWindow* GetFocusedWindow(const GUIDisplayState& state);
// For the current display: the rectangle of the window with the identifier, (0, 0, 0, 0) for none.
Rectf GetWindowRect(int32_t id);
// For the current display: a new rectangle for the window with the identifier, marked moved when it differs.
void MoveWindow(int32_t id, const Rectf& rect);
// Frees the scripting handles of every window of the list and of its modal window.
void ReleaseWindowReferences(GUIWindowList& list);
