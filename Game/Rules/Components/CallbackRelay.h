#pragma once

// Two small pieces screens hand around: a scene component that relays one call to the callback it
// was given, and a record of one text.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class CallbackRelay : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CallbackRelay)
public:
    using Callback = void (*)(void* context);

    void SetCallback(Callback function, void* context)
    {
        m_Callback = function;
        m_Context = context;
    }
    // Runs the stored callback; nothing when none is set.
    void Invoke();

private:
    Callback m_Callback = nullptr;
    void* m_Context = nullptr;
};

class TextRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextRecord)
public:
    static TextRecord* New();

    scriptrt::String* text = nullptr; // empty at construction
};
} // namespace Game
