#pragma once

// Whether the pointer is over the item tree's view: set when it enters, cleared when it leaves. The
// window zooms only while it is set.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class PointerEventData;
} // namespace VantoEngine::UI

namespace Game
{
class PointerOverFlag : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PointerOverFlag)
public:
    bool over = false;

    bool Get() const { return over; }
    void Set(bool value) { over = value; }
    void OnPointerEnter(VantoEngine::UI::PointerEventData*) { over = true; }
    void OnPointerExit(VantoEngine::UI::PointerEventData*) { over = false; }
};
} // namespace Game
