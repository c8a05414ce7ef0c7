#pragma once

// VantoEngine.UI.PointerInputModuleBase: the base of pointer-driven input modules. It keeps one pointer
// data per pointer id (a touch's finger id; -1, -2, -3 for the mouse buttons), refills it each frame
// from a touch or from the mouse (one raycast per pointer per frame; the three mouse buttons share the
// left button's), and runs the two steps every pointer module shares: the hover walk for the pointer's
// current hit, and the drag (begin-drag once the pointer moved the event system's threshold from where
// it was pressed, then drag every frame it moves; a press on one object that drags another ends the
// press). A locked cursor hovers and drags nothing.

#include <cstdint>

#include "ScriptingAPI/Input/Touch.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/EventSystem/InputModuleBase.h"
#include "UILibrary/EventSystem/MouseState.h"

namespace VantoEngine::UI
{
class PointerInputModuleBase : public InputModuleBase
{
    SCRIPTRT_MANAGED_CLASS(PointerInputModuleBase)
public:
    static constexpr int32_t kMouseLeftPointerId = -1;
    static constexpr int32_t kMouseRightPointerId = -2;
    static constexpr int32_t kMouseMiddlePointerId = -3;
    static constexpr int32_t kCursorLocked = 1;

    virtual MouseState* PrepareMouseState() { return PrepareMouseState(0); }
    // The id is not used.
    virtual MouseState* PrepareMouseState(int32_t id);
    virtual void ProcessPointerMove(PointerEventData* eventData);
    virtual void ProcessPointerDrag(PointerEventData* eventData);
    bool IsPointerOverObject(int32_t pointerId) override;
    scriptrt::String* ToString() override;

    // True when the data was made now; with create false a missing id gives none.
    bool FindOrCreatePointerData(int32_t id, PointerEventData** data, bool create);
    PointerEventData* LastPointerData(int32_t id);
    void ForgetPointerData(PointerEventData* eventData);
    // The touch's pointer data, reset and filled (pressed: first sight or the touch began; released:
    // it ended or was cancelled), with this frame's first hit.
    PointerEventData* PrepareTouchPointerData(Touch touch, bool* pressed, bool* released);
    static void CopyPointerState(PointerEventData* from, PointerEventData* to);
    FramePress FramePressOf(int32_t button);
    static bool DragThresholdReached(Vector2 pressPosition, Vector2 currentPosition, float threshold,
                                     bool useDragThreshold);
    // Exits for every pointer, no pointers, no selection.
    void ClearPointersAndSelection();
    // A press on something that would not take the selection clears it.
    void DeselectIfPressedElsewhere(GameObject* pressedObject, EventDataBase* eventData);
    // A press has found the object it goes to, before it counts as a click: a derived module may take the
    // click away (the data's click eligibility); the press still presses and may drag. `tapCount` is the
    // device's count of quick taps that the press completes. The base leaves every press as it is.
    virtual void FilterPress(PointerEventData* eventData, GameObject* pressed, int32_t tapCount);

    scriptrt::Dictionary<int32_t, PointerEventData*>* m_PointerData = nullptr;
    MouseState* m_MouseState = nullptr;

protected:
    // The engine's cursor is locked (then the mouse pointer is parked and nothing hovers or drags).
    virtual bool CursorLocked();
    scriptrt::Dictionary<int32_t, PointerEventData*>* PointerData();
    // The event system's hits for the data's position, the first one kept as its current hit.
    void RaycastInto(PointerEventData* eventData);
};
} // namespace VantoEngine::UI
