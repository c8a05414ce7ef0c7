#include "Runtime/IMGUI/GUIWindows.h"

#include <algorithm>

#include "Runtime/IMGUI/GUIScriptCalls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"

namespace
{
// The parts of the GUI a window's call changes, kept across the window work.
struct SavedGUIWindowState
{
    explicit SavedGUIWindowState(const GUIDisplayState& state)
        : matrix(state.clipStack.GetMatrix()), color(state.color), backgroundColor(state.backgroundColor),
          contentColor(state.contentColor), enabled(state.enabled)
    {
    }
    void Restore(GUIDisplayState& state) const
    {
        state.clipStack.SetMatrix(*state.event, matrix);
        state.color = color;
        state.backgroundColor = backgroundColor;
        state.contentColor = contentColor;
        state.enabled = enabled;
    }

    Matrix4x4f matrix;
    ColorRGBAf color;
    ColorRGBAf backgroundColor;
    ColorRGBAf contentColor;
    int32_t enabled;
};

void FreeGUIWindowHandle(ScriptingGCHandle& handle)
{
    if (handle != kScriptingGCHandleNone)
        ScriptingGCHandleFree(handle);
    handle = kScriptingGCHandleNone;
}

ScriptingObject* GUIWindowTarget(ScriptingGCHandle handle)
{
    return handle != kScriptingGCHandleNone ? ScriptingGCHandleGetTarget(handle) : nullptr;
}

void DestroyGUIWindow(GUIWindow* window)
{
    VantoDelete(window, kMemGUI);
}

GUIWindow* ModalWindowFor(const GUIWindowList& list, bool noModal)
{
    return noModal ? nullptr : list.modalWindow;
}

// The modal window when the mouse is over it, else the front-most window under the mouse, each seen through
// its own GUI matrix.
GUIWindow* GUIWindowUnderMouse(GUIDisplayState& state, const GUIWindowList& list)
{
    InputEvent probe = *state.event;
    if (list.modalWindow != nullptr && list.modalWindow->rect.Contains(probe.mousePosition))
        return list.modalWindow;
    for (GUIWindow* window : list.windows)
    {
        state.clipStack.SetMatrix(probe, window->matrix);
        if (window->rect.Contains(probe.mousePosition))
            return window;
    }
    return nullptr;
}

// One window: its look on repaint, then its function inside a clip of its rectangle with a GUI of its own.
void CallGUIWindow(GUIDisplayState& state, GUIWindowList& list, GUIWindow& window)
{
    InputEvent& event = *state.event;
    state.color = window.color;
    state.backgroundColor = window.backgroundColor;
    state.contentColor = window.contentColor;
    state.enabled = window.enabled ? 1 : 0;
    state.clipStack.SetMatrix(event, window.matrix);
    list.currentWindow = &window;

    const bool repaint = event.type == kGUIEventRepaint;
    const bool mouseInside = window.rect.Contains(event.mousePosition);
    if (repaint && mouseInside)
        state.mouseUsed = 1;
    const int32_t focusAllowed = state.keyboardFocusAllowed;
    const bool focused = list.focusedWindowId == window.id;
    state.keyboardFocusAllowed = focusAllowed != 0 && focused ? 1 : 0;
    if (repaint)
    {
        if (const GUIStyle* style = GetGUIStyleFromScripting(GUIWindowTarget(window.style)))
            style->Draw(state, window.rect, window.title, mouseInside, false, focused, false);
    }

    // Popped back to here afterwards, also when the function raised with clips of its own still pushed.
    const size_t clipCount = state.clipStack.GetClipCount();
    Vector2f scroll(0.0f, 0.0f);
    state.clipStack.Push(event, window.rect, scroll, Vector2f(0.0f, 0.0f), false);
    state.color = state.backgroundColor = state.contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    state.enabled = 1;
    state.changed = 0;
    state.depth = 1;
    ControlIdList* outerList = state.idList;
    state.idList = &window.idList;
    window.idList.Reset();
    ++state.callDepth;
    const int32_t outerWindow = state.runningWindowID;
    state.runningWindowID = window.id;

    if (ScriptingObject* exception = CallGUIWindowDelegate(
            GUIWindowTarget(window.function), window.id, GUIWindowTarget(window.skin), window.forceRect,
            window.rect.width, window.rect.height, GUIWindowTarget(window.style)))
    {
        if (!CallGUIUtilityEndGUIFromException(exception))
            LogScriptingException(exception, 0);
    }

    state.SetNextControlName(nullptr);
    state.SetMouseTooltip(nullptr);
    state.SetKeyboardTooltip(nullptr);
    --state.callDepth;
    state.idList = outerList;
    state.runningWindowID = outerWindow;
    while (state.clipStack.GetClipCount() > std::max<size_t>(clipCount, 1))
        state.clipStack.Pop(*state.event);
    list.currentWindow = nullptr;
    state.keyboardFocusAllowed = focusAllowed;
}

bool HasGUIWindowFunction(const GUIWindow* window)
{
    return window != nullptr && GUIWindowTarget(window->function) != nullptr;
}
} // namespace

GUIWindow::~GUIWindow()
{
    ReleaseReferences();
}

void GUIWindow::ReleaseReferences()
{
    FreeGUIWindowHandle(function);
    FreeGUIWindowHandle(skin);
    FreeGUIWindowHandle(style);
}

GUIWindowList::~GUIWindowList()
{
    for (GUIWindow* window : windows)
        DestroyGUIWindow(window);
    if (modalWindow != nullptr)
        DestroyGUIWindow(modalWindow);
}

void GUIWindowList::Sort()
{
    std::sort(windows.begin(), windows.end(),
              [](const GUIWindow* a, const GUIWindow* b) { return a->order < b->order; });
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->order = static_cast<int32_t>(i);
    needsSort = false;
}

GUIWindow* GUIWindowList::Find(int32_t id) const
{
    for (GUIWindow* window : windows)
    {
        if (window->id == id)
            return window;
    }
    return modalWindow != nullptr && modalWindow->id == id ? modalWindow : nullptr;
}

void BeginWindows(GUIDisplayState& state, bool withClip, bool noModal)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return;
    const SavedGUIWindowState saved(state);
    if (withClip)
        state.clipStack.Begin(*state.event);
    if (list->needsSort)
        list->Sort();

    InputEvent& event = *state.event;
    GUIWindow* modal = ModalWindowFor(*list, noModal);
    GUIWindow* target = nullptr;
    switch (event.type)
    {
    case kGUIEventMouseDown:
        list->focusedWindowId = -1;
        target = modal != nullptr ? modal : GUIWindowUnderMouse(state, *list);
        if (target != nullptr)
        {
            // To the front.
            target->order = -1;
            list->focusedWindowId = target->id;
            list->Sort();
        }
        break;
    case kGUIEventMouseUp:
    case kGUIEventMouseMove:
    case kGUIEventMouseDrag:
        if (modal != nullptr)
            target = modal;
        else
            target = state.shared->hotControl != 0 ? GetFocusedWindow(state) : GUIWindowUnderMouse(state, *list);
        break;
    case kGUIEventScrollWheel:
    case 9:
    case 10:
    case 15:
        target = modal != nullptr ? modal : GUIWindowUnderMouse(state, *list);
        break;
    case kGUIEventRepaint:
        state.shared->hoverAllowed = modal == nullptr && GUIWindowUnderMouse(state, *list) == nullptr;
        return;
    case kGUIEventLayout:
        for (GUIWindow* window : list->windows)
            window->touched = false;
        if (list->modalWindow != nullptr)
            list->modalWindow->touched = false;
        break;
    default:
        target = modal != nullptr ? modal : GetFocusedWindow(state);
        break;
    }

    if (HasGUIWindowFunction(target))
    {
        CallGUIWindow(state, *list, *target);
        // Under a modal window nothing else takes the mouse.
        const int32_t type = event.type;
        const bool mouse = type >= kGUIEventMouseUp && type <= kGUIEventMouseDrag;
        if (modal != nullptr &&
            (type == kGUIEventMouseDown || type == kGUIEventScrollWheel || (mouse && state.shared->hotControl == 0)))
            event.type = kGUIEventIgnore;
    }
    saved.Restore(state);
    if (withClip)
        state.clipStack.End(*state.event);
}

void EndWindows(GUIDisplayState& state, bool noModal)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return;
    const SavedGUIWindowState saved(state);
    GUIWindow* modal = ModalWindowFor(*list, noModal);
    const int32_t type = state.event->type;
    if (type == kGUIEventRepaint)
    {
        GUIWindow* target = modal != nullptr ? modal : GUIWindowUnderMouse(state, *list);
        for (size_t i = list->windows.size(); i-- > 0;)
        {
            GUIWindow& window = *list->windows[i];
            state.shared->hoverAllowed = &window == target && list->modalWindow == nullptr;
            CallGUIWindow(state, *list, window);
        }
        state.shared->hoverAllowed = modal == nullptr;
    }
    else if (type == kGUIEventLayout)
    {
        // Windows this pass did not declare go, and the focus with them.
        dynamic_array<GUIWindow*>& windows = list->windows;
        size_t kept = 0;
        for (GUIWindow* window : windows)
        {
            if (window->touched)
                windows[kept++] = window;
            else
            {
                DestroyGUIWindow(window);
                list->needsSort = true;
            }
        }
        windows.resize_uninitialized(kept);
        const bool focusRemains =
            std::any_of(windows.begin(), windows.end(),
                        [list](const GUIWindow* window) { return window->id == list->focusedWindowId; });
        if (!focusRemains)
            list->focusedWindowId = -1;
        if (modal != nullptr && !modal->touched)
        {
            DestroyGUIWindow(modal);
            list->modalWindow = modal = nullptr;
        }
        if (list->needsSort)
            list->Sort();
        if (modal != nullptr)
            CallGUIWindow(state, *list, *modal);
        for (size_t i = 0; i < list->windows.size(); ++i)
            CallGUIWindow(state, *list, *list->windows[i]);
    }
    saved.Restore(state);
    if (state.event->type != kGUIEventLayout && modal == nullptr)
        ReleaseWindowReferences(*list);
}

void RepaintModalWindow(GUIDisplayState& state)
{
    GUIWindowList* list = state.windows;
    if (list == nullptr)
        return;
    const int32_t type = state.event->type;
    if (type == kGUIEventRepaint)
    {
        state.shared->hoverAllowed = true;
        if (list->modalWindow != nullptr)
            CallGUIWindow(state, *list, *list->modalWindow);
    }
    if (list->modalWindow == nullptr || (type != kGUIEventRepaint && type != kGUIEventLayout))
        ReleaseWindowReferences(*list);
}

GUIWindow* GetFocusedWindow(const GUIDisplayState& state)
{
    const GUIWindowList* list = state.windows;
    return list != nullptr && list->focusedWindowId != -1 ? list->Find(list->focusedWindowId) : nullptr;
}

Rectf GetWindowRect(int32_t id)
{
    const GUIDisplayState* state = GetCurrentGUIDisplayState();
    const GUIWindow* window = state != nullptr && state->windows != nullptr ? state->windows->Find(id) : nullptr;
    return window != nullptr ? window->rect : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

void MoveWindow(int32_t id, const Rectf& rect)
{
    GUIDisplayState* state = GetCurrentGUIDisplayState();
    GUIWindow* window = state != nullptr && state->windows != nullptr ? state->windows->Find(id) : nullptr;
    if (window == nullptr || window->rect == rect)
        return;
    window->rect = rect;
    window->moved = true;
}

void ReleaseWindowReferences(GUIWindowList& list)
{
    for (GUIWindow* window : list.windows)
        window->ReleaseReferences();
    if (list.modalWindow != nullptr)
        list.modalWindow->ReleaseReferences();
}
