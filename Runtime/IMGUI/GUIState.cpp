/*
 * Holds the GUI state of the displays and answers, for each control, which identifier it has and
 * which event it sees. A GUI call runs between BeginGUICall and EndGUICall; in between,
 * GetControlID walks the current list by hint, and the event-type functions filter the event by
 * enabled flag, clip and hot control. The display states share one identifier counter and one hot
 * control. A separate stack tells which display is being handled, so the states must be created
 * before its top can be resolved to one.
 */
#include "Runtime/IMGUI/GUIState.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Input/GUIControlNames.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
struct GUIStateTable
{
    GUISharedState* shared = nullptr;
    GUIDisplayState* displays[kGUIDisplayCount] = {};
};

GUIStateTable s_GUIStates;
float s_LastGUIInputTime[kGUIDisplayCount] = {};

// The displays of the events being handled, innermost last. Deeper nesting than the array holds keeps
// counting, so pushes and pops stay paired; the deepest stored display stands for the ones beyond.
constexpr int32_t kGUIDisplayStackCapacity = 32;
int32_t s_CurrentGUIDisplays[kGUIDisplayStackCapacity] = {};
int32_t s_CurrentGUIDisplayTop = -1;

bool IsGUIDisplayIndex(int32_t display)
{
    return display >= 0 && display < kGUIDisplayCount;
}

bool IsFocusableType(int32_t focusType)
{
    // Types 1, 3 and 4 pass; 0 and 2 do not.
    return (focusType & 1) != 0 || focusType > kGUIFocusPassive;
}

template <class T> void DeleteGUIOwned(T*& pointer)
{
    // The pointer is taken by reference and nulled, so a second delete through the same field does
    // nothing.
    if (pointer != nullptr)
        VantoDelete(pointer, kMemGUI);
    pointer = nullptr;
}

void ReplaceGUITooltip(UTF16String*& slot, const UTF16String* text)
{
    // The old copy is freed before the new one is made, so the text must not be the string this
    // slot already holds.
    DeleteGUIOwned(slot);
    if (text != nullptr)
        slot = VANTO_NEW(UTF16String, kMemGUI)(*text, kMemGUI);
}
} // namespace

GUIDisplayState::GUIDisplayState(int32_t display, GUISharedState& sharedState)
    : shared(&sharedState), event(VANTO_NEW(InputEvent, kMemGUI)(display)), displayIndex(display)
{
}

GUIDisplayState::~GUIDisplayState()
{
    // A borrowed event belongs to someone else and is left alone, as are the lent window list and
    // the identifier list.
    if (ownsEvent)
        VantoDelete(event, kMemGUI);
    DeleteGUIOwned(namedControls);
    DeleteGUIOwned(nextControlName);
    DeleteGUIOwned(mouseTooltip);
    DeleteGUIOwned(keyboardTooltip);
}

int32_t GUIDisplayState::GetControlID(int32_t hint, int32_t focusType, const Rectf* rect)
{
    // Outside a call there is no list to remember the identifier, so each request uses up a new
    // one, and a pending control name stays pending.
    if (idList == nullptr)
        return shared->nextUniqueId++;
    const bool focusable = IsFocusableType(focusType);
    int32_t id = -1;
    if (event->type != kGUIEventUsed)
    {
        ControlIdList& list = *idList;
        ControlIdRecord* record = nullptr;
        // The search only goes forward from the cursor, so controls sharing a hint get their
        // records in declaration order. With hints A, B, C stored, asking for A and then C moves
        // the cursor past B; a later request for B in the same event appends a new record.
        for (size_t i = list.cursor; i < list.records.size(); ++i)
        {
            if (list.records[i].hint != hint)
                continue;
            list.cursor = i + 1;
            // A record whose identifier is 0 ends the search but is not reused; a new record is
            // appended instead.
            if (list.records[i].id != 0)
                record = &list.records[i];
            break;
        }
        if (record == nullptr)
        {
            // An inserted control: it and every later one of this event append new records.
            ControlIdRecord added;
            added.hint = hint;
            added.id = shared->nextUniqueId++;
            added.focusable = focusable ? 1 : 0;
            list.records.push_back(added);
            list.cursor = list.records.size();
            record = &list.records.back();
        }
        id = record->id;

        // Collects the neighbours of the focused control. With controls 5, 6, 7 and
        // keyboardControl 6: 5 becomes first and previous, 6 moves the phase to kPhaseFocusedMet,
        // 7 becomes next and last. After that only the last one still changes.
        if (event->type == kGUIEventKeyDown && enabled != 0 && focusable)
        {
            if (list.phase == ControlIdList::kPhaseFocusedMet)
            {
                list.nextFocusable = id;
                list.phase = ControlIdList::kPhaseAfterFocused;
            }
            else if (list.phase == ControlIdList::kPhaseStart)
            {
                if (list.firstFocusable == -1)
                    list.firstFocusable = id;
                if (id == keyboardControl)
                {
                    list.phase = ControlIdList::kPhaseFocusedMet;
                    list.focusedFound = true;
                }
                else
                    list.previousFocusable = id;
            }
            list.lastFocusable = id;
        }
        // Layout events leave the stored rectangle as it was.
        if (rect != nullptr && focusable && event->type != kGUIEventLayout)
            record->rect = *rect;
    }
    if (focusType != kGUIFocusPassive && nextControlName != nullptr)
    {
        if (namedControls == nullptr)
            namedControls = VANTO_NEW(GUIControlNames, kMemGUI)();
        namedControls->SetControlName(nextControlName->c_str(), id, runningWindowID);
        DeleteGUIOwned(nextControlName);
    }
    return id;
}

int32_t GUIDisplayState::GetTypeForControl(const InputEvent& current, int32_t id) const
{
    const int32_t type = current.type;
    // With nothing captured there is no control to favour, so the identifier plays no part.
    if (shared->hotControl == 0)
        return GetFilteredEventType(current);
    // Types from 7 up pass even when the GUI is disabled, because this test comes before the
    // enabled one.
    if (type >= kGUIEventRepaint)
        return type;
    if (enabled == 0)
        return kGUIEventIgnore;
    // With control 12 hot, a drag (3) reaches 12 wherever the mouse is, while control 9 gets it
    // only if the mouse is inside the top clip. Types 4 to 6 also reach the keyboard-focused
    // control.
    const bool reaches = clipStack.IsMouseInsideTopClip() || id == shared->hotControl ||
                         (type >= kGUIEventKeyDown && id == keyboardControl);
    return reaches ? type : kGUIEventIgnore;
}

int32_t GUIDisplayState::GetFilteredEventType(const InputEvent& current) const
{
    const int32_t type = current.type;
    if (enabled == 0)
        return type == kGUIEventRepaint || type == kGUIEventLayout || type == kGUIEventUsed ? type : kGUIEventIgnore;
    // Presses, releases and the further mouse events (9, 10, 16) that happen outside the innermost clip.
    const bool mouseButtonEvent =
        type == kGUIEventMouseDown || type == kGUIEventMouseUp || type == 9 || type == 10 || type == 16;
    // Moves, drags, keys and scrolling are not tested against the clip here.
    return mouseButtonEvent && !clipStack.IsMouseInsideTopClip() ? kGUIEventIgnore : type;
}

void GUIDisplayState::SetEvent(InputEvent* current)
{
    // Setting the same event again must not reach the delete below, which would free the record
    // that stays current.
    if (current == event)
        return;
    if (ownsEvent)
        VantoDelete(event, kMemGUI);
    ownsEvent = false;
    event = current;
}

void GUIDisplayState::SetMouseTooltip(const UTF16String* text)
{
    ReplaceGUITooltip(mouseTooltip, text);
}

void GUIDisplayState::SetKeyboardTooltip(const UTF16String* text)
{
    ReplaceGUITooltip(keyboardTooltip, text);
}

void GUIDisplayState::BeginGUICall(ControlIdList& list, int32_t owner)
{
    idList = &list;
    idListOwner = owner;
    color = backgroundColor = contentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    enabled = 1;
    changed = 0;
    depth = 1;
    list.Reset();
    ++callDepth;
}

void GUIDisplayState::EndGUICall()
{
    // A name no control took and the tooltips last for one call only; none carries over into the
    // next.
    DeleteGUIOwned(nextControlName);
    DeleteGUIOwned(mouseTooltip);
    DeleteGUIOwned(keyboardTooltip);
    idList = nullptr;
    idListOwner = 0;
    // Cleared only after idList is null, since idList may have been pointing at this copy.
    detachedIdList.records.clear();
    --callDepth;
}

void GUIDisplayState::DetachIdList(int32_t owner)
{
    // Owner 0 stands for no behaviour and never matches. A list that is already detached is not
    // copied onto itself.
    if (owner == 0 || owner != idListOwner || idList == nullptr || idList == &detachedIdList)
        return;
    // The whole list is copied, cursor and focus phase included, so later controls of the call go
    // on from the same place.
    detachedIdList = *idList;
    idList = &detachedIdList;
}

void GUIDisplayState::SetNextControlName(const char* name)
{
    DeleteGUIOwned(nextControlName);
    if (name != nullptr)
        nextControlName = VANTO_NEW(EngineString, kMemGUI)(name);
}

void CreateGUIStates()
{
    // A repeated call keeps the existing states; creating them again would lose the pointers to
    // the old ones.
    if (s_GUIStates.shared != nullptr)
        return;
    // The shared state comes first because each display state keeps a pointer to it;
    // DestroyGUIStates goes the other way round.
    s_GUIStates.shared = VANTO_NEW(GUISharedState, kMemGUI)();
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        s_GUIStates.displays[display] = VANTO_NEW(GUIDisplayState, kMemGUI)(display, *s_GUIStates.shared);
}

void DestroyGUIStates()
{
    for (GUIDisplayState*& state : s_GUIStates.displays)
        DeleteGUIOwned(state);
    DeleteGUIOwned(s_GUIStates.shared);
    s_CurrentGUIDisplayTop = -1;
    ReleaseTempGUIContent();
}

void ForgetGUIEvent(const InputEvent* event)
{
    // Owned events are skipped, since those are freed by the display state itself. Several
    // displays may borrow the same record, so the loop does not stop at the first match.
    for (GUIDisplayState* state : s_GUIStates.displays)
        if (state != nullptr && !state->ownsEvent && state->event == event)
        {
            state->event = VANTO_NEW(InputEvent, kMemGUI)(state->displayIndex);
            state->ownsEvent = true;
        }
}

GUISharedState* GetGUISharedState()
{
    return s_GUIStates.shared;
}

GUIDisplayState* GetGUIDisplayState(int32_t display)
{
    return IsGUIDisplayIndex(display) ? s_GUIStates.displays[display] : nullptr;
}

int32_t GetCurrentGUIDisplay()
{
    if (s_CurrentGUIDisplayTop < 0)
        return 0;
    // With 35 pushes the top is 34, and the answer is the display stored at index 31.
    return s_CurrentGUIDisplays[std::min(s_CurrentGUIDisplayTop, kGUIDisplayStackCapacity - 1)];
}

GUIDisplayState* GetCurrentGUIDisplayState()
{
    return GetGUIDisplayState(GetCurrentGUIDisplay());
}

float GetCurrentGUIPixelsPerPoint()
{
    const GUIDisplayState* state = GetCurrentGUIDisplayState();
    return state != nullptr ? state->pixelsPerPoint : 1.0f;
}

void PushCurrentGUIDisplay(int32_t display)
{
    // The top moves even when nothing is stored, so the matching pop brings it back to the right
    // entry.
    ++s_CurrentGUIDisplayTop;
    if (s_CurrentGUIDisplayTop < kGUIDisplayStackCapacity)
        s_CurrentGUIDisplays[s_CurrentGUIDisplayTop] = display;
}

void PopCurrentGUIDisplay()
{
    // A pop on an empty stack is ignored; otherwise the top would fall below -1 and the next push
    // would write at a negative index.
    if (s_CurrentGUIDisplayTop >= 0)
        --s_CurrentGUIDisplayTop;
}

void RecordGUIInputTime(const InputEvent& input)
{
    const bool press =
        input.type == kGUIEventMouseDown || input.type == kGUIEventMouseUp || input.type == kGUIEventKeyDown;
    // The display index is tested before it is used to index the array; other event types leave
    // the recorded time unchanged.
    if (!press || !IsGUIDisplayIndex(input.displayIndex))
        return;
    const TimeManager* time = GetTimeManagerPtr();
    s_LastGUIInputTime[input.displayIndex] = time != nullptr ? float(time->GetRealtimeSinceStartup()) : 0.0f;
}

float GetLastGUIInputTime(int32_t display)
{
    // 0 is also the answer for a display that has had no such input yet.
    return IsGUIDisplayIndex(display) ? s_LastGUIInputTime[display] : 0.0f;
}
