/*
 * Runs one GUI event at a time through the registered behaviours, taking the event and each
 * display's saved state in and out of a shared display state. ProcessEvents and RepaintDisplay
 * both end in DispatchEvent, which moves the saved state in, calls the behaviours without layout,
 * gives the others a layout pass and sorts them by the depth they set there. The sorted list is
 * then walked from the front for input or from the back for a repaint, and a Tab that was left
 * unused moves the focus. Scripts may destroy or disable behaviours at each call, so a kept
 * pointer is checked against its instance identifier before it is used again. MoveIn and MoveOut
 * must stay paired, as must the push and pop of the current display, on the early return too.
 */
#include "Runtime/IMGUI/GUIDispatcher.h"

#include <new>

#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryPoolRegistry.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIScriptCalls.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Input/GUIControlNames.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Scripting/NovaBehaviour.h"

namespace
{
constexpr int32_t kGUINoLayout = 0;
constexpr int32_t kGUIBehaviourLayout = 1;
constexpr int32_t kGUIDispatchMode = 0;
constexpr uint16_t kGUITabCharacter = 9;
// Counts as Tab like character 9. The direction comes from the shift modifier alone, so 25 without
// shift moves forward.
constexpr uint16_t kGUIBackTabCharacter = 25;
constexpr int32_t kGUIShiftModifier = 1;
constexpr int32_t kGUICursorLocked = 1;
// Far away from any ordinary control, so nothing is hovered or hit while the cursor is locked.
constexpr float kGUILockedMouse = -10000.0f;
constexpr uint32_t kGUIDepthPoolChunkSize = 32768;

// Depth entries never touch the general heap: one pool for the process, released at shutdown.
FixedBlockPool& GUIDepthPool()
{
    // Made when the first depth entry is needed. There is no lock around it, as the dispatch runs
    // on one thread.
    static FixedBlockPool* s_Pool = nullptr;
    if (s_Pool == nullptr)
    {
        s_Pool = VANTO_NEW(FixedBlockPool, kMemPoolAlloc)("mempoolalloc", sizeof(GUIDepthEntry), kGUIDepthPoolChunkSize,
                                                          kMemPoolAlloc);
        RegisterMemoryPool(s_Pool);
    }
    return *s_Pool;
}

// A behaviour met earlier in this event still takes part: it lives and is still enabled with its OnGUI.
bool GUIBehaviourTakesPart(const NovaBehaviour* behaviour, int32_t instanceID)
{
    // The registry is asked first and the pointer is only compared there; it is followed once the
    // two match. The other order would read a behaviour that may already be freed.
    return FindObjectInRegistry(instanceID) == behaviour && behaviour->IsInGUIList();
}

// The identifier is stored while the behaviour is known to live, so the pointer can be checked
// after other scripts have run.
struct GUILayoutCandidate
{
    NovaBehaviour* behaviour;
    int32_t instanceID;
};

// Stable: equal depths keep their order.
GUIDepthEntry* MergeSortGUIDepthEntries(GUIDepthEntry* head, size_t count)
{
    // A single entry is cut off from whatever followed it. This ends the left half's list, which
    // still ran on into the right half when the recursion began.
    if (count <= 1)
    {
        if (head != nullptr)
            head->next = nullptr;
        return head;
    }
    const size_t half = count / 2;
    GUIDepthEntry* middle = head;
    for (size_t i = 0; i < half; ++i)
        middle = middle->next;
    GUIDepthEntry* left = MergeSortGUIDepthEntries(head, half);
    GUIDepthEntry* right = MergeSortGUIDepthEntries(middle, count - half);
    GUIDepthEntry merged;
    GUIDepthEntry* tail = &merged;
    while (left != nullptr && right != nullptr)
    {
        // Strictly less, so equal depths take the left entry, which came first. The reference
        // names the list being taken from, and moving it on below advances that list.
        GUIDepthEntry*& taken = right->depth < left->depth ? right : left;
        tail->next = taken;
        tail = taken;
        taken = taken->next;
    }
    // One side is used up and the rest of the other is already linked in order, so attaching its
    // head is enough.
    tail->next = left != nullptr ? left : right;
    return merged.next;
}

// Gives 1 for forward, -1 for backward and 0 for an event that is no Tab press. A repaint copied
// from a Tab press also gives 0, because its type has been changed by then.
int32_t TabDirectionOf(const InputEvent& event)
{
    if (event.type != kGUIEventKeyDown ||
        (event.character != kGUITabCharacter && event.character != kGUIBackTabCharacter))
        return 0;
    return (event.modifiers & kGUIShiftModifier) != 0 ? -1 : 1;
}
} // namespace

// The first list holding the focused control is the owner, and -1 in a list means it has no such
// control. A neighbour inside the owner wins; otherwise the other lists are tried in turn and the
// owner comes last, so a lone list cycles within itself.
int32_t NextKeyboardControl(ControlIdList* const* lists, size_t count, bool forward)
{
    if (count == 0)
        return 0;
    size_t owner = count;
    for (size_t i = 0; i < count; ++i)
    {
        if (lists[i]->focusedFound)
        {
            owner = i;
            break;
        }
    }
    const bool owned = owner < count;
    if (forward)
    {
        if (owned && lists[owner]->nextFocusable != -1)
            return lists[owner]->nextFocusable;
        // With three lists and owner 1 the order is 2, 0, 1. Without an owner it starts at list 0.
        const size_t start = owned ? owner + 1 : 0;
        for (size_t step = 0; step < count; ++step)
        {
            const ControlIdList& list = *lists[(start + step) % count];
            if (list.firstFocusable != -1)
                return list.firstFocusable;
        }
        return 0;
    }
    if (owned && lists[owner]->previousFocusable != -1)
        return lists[owner]->previousFocusable;
    // Backwards from before the owner (or from the end), the owner last.
    const size_t start = owned ? owner + count - 1 : count - 1;
    for (size_t step = 0; step < count; ++step)
    {
        // The start is at least count - 1 and the step at most that, so the unsigned subtraction
        // cannot wrap. With three lists and owner 0 the start is 2 and the order is 2, 1, 0.
        const ControlIdList& list = *lists[(start - step) % count];
        if (list.lastFocusable != -1)
            return list.lastFocusable;
    }
    return 0;
}

GUIDispatcher::GUIDispatcher()
    : m_LastEvents{InputEvent(0), InputEvent(1), InputEvent(2), InputEvent(3),
                   InputEvent(4), InputEvent(5), InputEvent(6), InputEvent(7)}
{
    // The initialiser list spells out one event per display, so a change of the display count has
    // to change it as well.
    static_assert(kGUIDisplayCount == 8, "one last event per display");
}

GUIDispatcher::~GUIDispatcher()
{
    // Gives the entries back to the pool, which belongs to the process and outlives the
    // dispatcher.
    ClearDepthList();
    for (SavedDisplayState& saved : m_Saved)
    {
        if (saved.windows != nullptr)
            VantoDelete(saved.windows, kMemGUI);
        if (saved.namedControls != nullptr)
            VantoDelete(saved.namedControls, kMemGUI);
    }
}

void GUIDispatcher::AddBehaviour(ListNode<NovaBehaviour>& node)
{
    m_Behaviours.push_back(node);
}

void GUIDispatcher::SetSavedWindows(int32_t display, GUIWindowList* windows)
{
    GUIWindowList*& saved = m_Saved[display].windows;
    // Saving the list that is already saved must not destroy it.
    if (saved != nullptr && saved != windows)
        VantoDelete(saved, kMemGUI);
    saved = windows;
}

bool GUIDispatcher::CallBehaviourGUI(NovaBehaviour& behaviour, int32_t layoutType, int32_t mode, int32_t display)
{
    return behaviour.CallOnGUI(layoutType, mode, display);
}

ControlIdList& GUIDispatcher::BehaviourControlIds(NovaBehaviour& behaviour)
{
    return behaviour.GetOrCreateControlIdList();
}

void GUIDispatcher::ProcessEvents()
{
    GUIEventManager* queue = GetGUIEventManager();
    if (queue == nullptr)
        return;
    // Done before any dispatch, since scripts may pop events during it. Mouse moves count here
    // although they are not dispatched, so a repaint gets the latest mouse position.
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
    {
        if (const InputEvent* last = queue->FindLastForDisplay(display))
            m_LastEvents[display] = *last;
    }
    dynamic_array<size_t> used(kMemTempAlloc);
    used.reserve(queue->Count());
    // Scripts may pop events meanwhile: the size is read again for each.
    for (size_t index = 0; index < queue->Count(); ++index)
    {
        // A copy, because the queue may change while scripts run. The dispatch changes the copy's
        // type, and the queued event is dealt with afterwards.
        InputEvent event = queue->At(index);
        // Mouse moves stay queued for scripts to read.
        if (event.type == InputEvent::kMouseMove)
            continue;
        RecordGUIInputTime(event);
        DispatchEvent(event, true);
        if (event.type == kGUIEventUsed)
            used.push_back(index);
    }
    // From the back, so that an erase does not shift the indices still to come: for 1 and 3, 3
    // goes first and 1 still names the same event.
    for (size_t i = used.size(); i-- > 0;)
    {
        // The queue may have become shorter since the index was noted.
        if (used[i] < queue->Count())
            queue->EraseAt(used[i]);
    }
}

void GUIDispatcher::RepaintDisplay(int32_t display)
{
    if (display < 0 || display >= kGUIDisplayCount)
        return;
    // Works on a copy, so the saved event keeps its own type for the next repaint.
    InputEvent repaint = m_LastEvents[display];
    repaint.type = kGUIEventRepaint;
    repaint.displayIndex = display;
    DispatchEvent(repaint, false);
}

// Hands the display's saved focus, names and windows to the state. The owned pointers are moved
// and cleared here, so that one side alone holds them during the event.
void GUIDispatcher::MoveIn(GUIDisplayState& state, int32_t display)
{
    SavedDisplayState& saved = m_Saved[display];
    state.keyboardControl = saved.keyboardControl;
    state.keyboardFocusAllowed = saved.keyboardFocusAllowed;
    // With nothing saved the state keeps the names it has. Otherwise its own are destroyed before
    // the saved ones take their place.
    if (saved.namedControls != nullptr)
    {
        if (state.namedControls != nullptr)
            VantoDelete(state.namedControls, kMemGUI);
        state.namedControls = saved.namedControls;
        saved.namedControls = nullptr;
    }
    state.windows = saved.windows;
    saved.windows = nullptr;
    state.pixelsPerPoint = 1.0f;
}

// The reverse of MoveIn, to be called once the focus has its final value for the event, since the
// next event on this display starts from what is saved here.
void GUIDispatcher::MoveOut(GUIDisplayState& state, int32_t display)
{
    SavedDisplayState& saved = m_Saved[display];
    saved.keyboardControl = state.keyboardControl;
    saved.keyboardFocusAllowed = state.keyboardFocusAllowed;
    saved.namedControls = state.namedControls;
    state.namedControls = nullptr;
    saved.windows = state.windows;
    state.windows = nullptr;
    if (saved.windows != nullptr)
        ReleaseWindowReferences(*saved.windows);
}

void GUIDispatcher::AppendDepthEntry(NovaBehaviour& behaviour, int32_t depth)
{
    void* block = GUIDepthPool().Allocate();
    // Without a block the behaviour is left out of the rest of this event; it has had its layout
    // pass by then.
    if (block == nullptr)
        return;
    // Built in place in pool memory, which is why ClearDepthList calls the destructor itself
    // before returning the block.
    auto* entry = new (block) GUIDepthEntry();
    entry->depth = depth;
    entry->behaviour = &behaviour;
    entry->instanceID = behaviour.GetInstanceID();
    entry->call = &CallBehaviourGUI;
    entry->controlIds = &BehaviourControlIds;
    entry->previous = m_DepthLast;
    if (m_DepthLast != nullptr)
        m_DepthLast->next = entry;
    else
        m_DepthFirst = entry;
    m_DepthLast = entry;
    ++m_DepthCount;
}

void GUIDispatcher::ClearDepthList()
{
    // The pool is asked for only when there are entries, so clearing an empty list does not create
    // it.
    FixedBlockPool* pool = m_DepthFirst != nullptr ? &GUIDepthPool() : nullptr;
    for (GUIDepthEntry* entry = m_DepthFirst; entry != nullptr;)
    {
        // Read before the block goes back to the pool, after which the entry must not be touched.
        GUIDepthEntry* next = entry->next;
        entry->~GUIDepthEntry();
        pool->Deallocate(entry);
        entry = next;
    }
    m_DepthFirst = m_DepthLast = nullptr;
    m_DepthCount = 0;
}

// The merge sort keeps only the forward links. The backward links and the last entry are rebuilt
// afterwards, and the repaint walk depends on both.
void GUIDispatcher::SortDepthList()
{
    m_DepthFirst = MergeSortGUIDepthEntries(m_DepthFirst, m_DepthCount);
    GUIDepthEntry* previous = nullptr;
    for (GUIDepthEntry* entry = m_DepthFirst; entry != nullptr; entry = entry->next)
    {
        entry->previous = previous;
        previous = entry;
    }
    m_DepthLast = previous;
}

bool GUIDispatcher::CallEntry(const GUIDepthEntry& entry, int32_t display) const
{
    // Checked at each call, since a behaviour called earlier in the walk may have destroyed or
    // disabled this one after the list was built.
    if (!GUIBehaviourTakesPart(entry.behaviour, entry.instanceID))
        return false;
    return entry.call(*entry.behaviour, kGUIBehaviourLayout, kGUIDispatchMode, display);
}

// The caller's event is copied into the state and only its type is copied back, which is how the
// caller learns that it was used.
void GUIDispatcher::DispatchEvent(InputEvent& event, bool isInputEvent)
{
    const int32_t display = event.displayIndex;
    GUIDisplayState* state = GetGUIDisplayState(display);
    if (state == nullptr)
        return;
    MakeGUIMasterEventCurrent(display);
    *state->event = event;
    PushCurrentGUIDisplay(display);
    MoveIn(*state, display);
    // With no behaviours the state still goes back and the display is popped, as on the full path.
    if (m_Behaviours.empty())
    {
        MoveOut(*state, display);
        m_MouseUsed = 0;
        event.type = state->event->type;
        PopCurrentGUIDisplay();
        return;
    }
    const ScreenManager* screen = GetScreenManagerPtr();
    // Only the state's copy is moved; the caller's event keeps its real position.
    if (screen != nullptr && screen->GetCursorLockState() == kGUICursorLocked)
        state->event->mousePosition = Vector2f(kGUILockedMouse, kGUILockedMouse);
    // Both are read before any behaviour runs, because using the event overwrites its type.
    const int32_t type = state->event->type;
    const int32_t tabDirection = TabDirectionOf(*state->event);

    // Behaviours without layout run at once, in list order, until one uses the event; the others wait for the
    // layout pass. Each link goes back to the list as it is met, so behaviours added meanwhile wait for the
    // next event and removed ones drop out.
    dynamic_array<GUILayoutCandidate> candidates(kMemTempAlloc);
    candidates.reserve(m_Behaviours.size_slow());
    bool usedByPlainBehaviour = false;
    {
        List<NovaBehaviour> pending;
        pending.append(m_Behaviours);
        while (!pending.empty())
        {
            ListNode<NovaBehaviour>& node = pending.front_node();
            m_Behaviours.push_back(node);
            NovaBehaviour& behaviour = *node.GetOwner();
            // One bit per display: a mask of 2 takes part on display 1 (2 >> 1 is 1) and not on
            // display 0. A skipped behaviour is already back in the list.
            if (((behaviour.GetGUITargetDisplays() >> display) & 1) == 0)
                continue;
            // Collected even after the event was used, so the layout pass still reaches it.
            if (behaviour.GetUseGUILayout())
                candidates.push_back(GUILayoutCandidate{&behaviour, behaviour.GetInstanceID()});
            else if (!usedByPlainBehaviour)
                usedByPlainBehaviour = CallBehaviourGUI(behaviour, kGUINoLayout, kGUIDispatchMode, display);
        }
    }

    // Read once, so the layout, input and repaint passes of this event all pass the same flag to
    // the window calls.
    const bool hasModal = state->windows != nullptr && state->windows->modalWindow != nullptr;
    ClearDepthList();
    if (!candidates.empty())
    {
        // Put back afterwards as the behaviours without layout left it: one that used the event keeps it used.
        const int32_t beforeLayout = state->event->type;
        state->event->type = kGUIEventLayout;
        BeginWindows(*state, true, !hasModal);
        for (const GUILayoutCandidate& candidate : candidates)
        {
            // An earlier candidate's OnGUI may have destroyed this one.
            if (!GUIBehaviourTakesPart(candidate.behaviour, candidate.instanceID))
                continue;
            CallBehaviourGUI(*candidate.behaviour, kGUIBehaviourLayout, kGUIDispatchMode, display);
            // Asked again, since the behaviour may have destroyed or disabled itself in the call;
            // it then gets no entry. The depth is read straight after the call, while it is still
            // this behaviour's.
            if (GUIBehaviourTakesPart(candidate.behaviour, candidate.instanceID))
                AppendDepthEntry(*candidate.behaviour, state->depth);
        }
        state->clipStack.Begin(*state->event);
        EndWindows(*state, !hasModal);
        state->clipStack.End(*state->event);
        SortDepthList();
        state->event->type = beforeLayout;
    }

    if (isInputEvent)
        DispatchInput(*state, type, hasModal, usedByPlainBehaviour);
    else
        DispatchRepaint(*state, hasModal);

    // Comes after the behaviours, so a control that wants the Tab for itself can use it first.
    if (tabDirection != 0 && state->event->type != kGUIEventUsed && m_DepthFirst != nullptr)
    {
        dynamic_array<ControlIdList*> lists(kMemTempAlloc);
        // A focused window keeps Tab among its own controls. Otherwise the lists of all behaviours
        // still taking part are joined in depth order.
        if (GUIWindow* focused = GetFocusedWindow(*state))
            lists.push_back(&focused->idList);
        else
        {
            lists.reserve(m_DepthCount);
            for (GUIDepthEntry* entry = m_DepthFirst; entry != nullptr; entry = entry->next)
            {
                if (GUIBehaviourTakesPart(entry->behaviour, entry->instanceID))
                    lists.push_back(&entry->controlIds(*entry->behaviour));
            }
        }
        // Must come before MoveOut, which saves the focus for the next event.
        state->keyboardControl = NextKeyboardControl(lists.data(), lists.size(), tabDirection > 0);
    }
    ClearDepthList();

    MoveOut(*state, display);
    m_MouseUsed = state->mouseUsed;
    if (m_MouseUsed != 0)
        CallSendMouseEventsSetMouseMoved();
    event.type = state->event->type;
    PopCurrentGUIDisplay();
}

void GUIDispatcher::DispatchInput(GUIDisplayState& state, int32_t type, bool hasModal, bool usedByPlainBehaviour)
{
    // Carried over from the previous event, so a used press stays marked until a repaint clears
    // it.
    state.mouseUsed = m_MouseUsed;
    // When a behaviour without layout used the event this walk is skipped, but the press handling
    // below still runs.
    if (!usedByPlainBehaviour)
    {
        // The windows come once, just in front of the first behaviour at depth 1 or more.
        GUIDepthEntry* windowsAt = hasModal ? m_DepthFirst : nullptr;
        for (GUIDepthEntry* entry = m_DepthFirst; entry != nullptr && windowsAt == nullptr; entry = entry->next)
        {
            if (entry->depth >= 1)
                windowsAt = entry;
        }
        // With depths 0, 1, 5 the windows come with the second entry. With 0, 0 none reaches 1 and
        // the last one carries them; with a modal window it is the first.
        if (windowsAt == nullptr)
            windowsAt = m_DepthLast;
        for (GUIDepthEntry* entry = m_DepthFirst; entry != nullptr; entry = entry->next)
        {
            const bool windows = entry == windowsAt;
            if (windows)
                BeginWindows(state, true, !hasModal);
            const bool used = CallEntry(*entry, state.displayIndex);
            // Called before the check for a used event, so that leaving the loop never skips the
            // end of a begun window pass.
            if (windows)
                EndWindows(state, !hasModal);
            if (used || state.event->type == kGUIEventUsed)
                break;
        }
    }
    // Read from the event again, because a behaviour without layout or a window may have used it
    // as well.
    const bool used = state.event->type == kGUIEventUsed;
    // A press that nothing took clears the keyboard focus.
    if (type == kGUIEventMouseDown && !used)
        state.keyboardControl = 0;
    if ((type == kGUIEventMouseDown || type == kGUIEventMouseUp) && used)
        state.mouseUsed = 1;
}

void GUIDispatcher::DispatchRepaint(GUIDisplayState& state, bool hasModal)
{
    state.mouseUsed = 0;
    m_MouseUsed = 0;
    BeginWindows(state, true, !hasModal);
    bool windowsDrawn = false;
    // Back to front; the windows go above everything deeper than 1.
    for (GUIDepthEntry* entry = m_DepthLast; entry != nullptr; entry = entry->previous)
    {
        // The result is ignored: a repaint goes to each entry, whatever the earlier ones did.
        CallEntry(*entry, state.displayIndex);
        // True at the last entry before the depth falls below 1, or at the front of the list.
        // Depths 0, 1, 5 draw as 5, 1, windows, 0.
        if (!windowsDrawn && (entry->previous == nullptr || entry->previous->depth < 1))
        {
            state.clipStack.Begin(*state.event);
            EndWindows(state, !hasModal);
            state.clipStack.End(*state.event);
            windowsDrawn = true;
        }
    }
    // Drawn after all behaviours and the other windows, so it lies on top.
    if (hasModal)
    {
        state.clipStack.Begin(*state.event);
        RepaintModalWindow(state);
        state.clipStack.End(*state.event);
    }
}
